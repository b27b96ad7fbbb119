// The HTTP client of a game context, whichever back end this build has (libcurl on the desktop, fetch in
// the browser: each defines CreateCurlClient).
#include "platform/net/HttpClient.h"

#include "platform/base/GameContext.h"

namespace {
// The client of a game context: the one set, else the built-in one made on first use.
struct ContextClient {
  HttpClient* installed = nullptr;
  std::unique_ptr<HttpClient> builtIn;
};
}  // namespace

HttpClient& HttpClient::Global() {
  ContextClient& c = GameContext::Current().Get<ContextClient>();
  if (c.installed) return *c.installed;
  if (!c.builtIn) c.builtIn = CreateCurlClient();
  return *c.builtIn;
}

void HttpClient::SetGlobal(HttpClient* client) { GameContext::Current().Get<ContextClient>().installed = client; }
