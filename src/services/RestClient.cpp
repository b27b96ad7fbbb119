// Requests to the game-services server over the platform's HTTP client, with the console trace the
// server team reads when a player reports a problem.
#include "services/RestClient.h"

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/OutsideInput.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"
#include "services/GameServicesSettings.h"

namespace {
// Turns a path, parameters and an optional JSON body into one HTTP request and reports its outcome
// through Finish. The GET and POST helpers both lead to SendRequest, which builds the address,
// adds the headers and either sends or fails early when no base address is set. The override and
// the warn-once flag live in the game context, so they are shared by all requests of that context.
constexpr const char* NO_SERVER_MESSAGE =
    "No game-services address is configured (\"baseUrl\" in settings/GameServicesSettings, or "
    "--game-services-url)";

bool IsUnreserved(unsigned char c) {
  // Spelled out as ASCII ranges so the result does not depend on the locale, as isalnum would.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

void Escape(std::string_view text, std::string& out) {
  static const char* hex = "0123456789ABCDEF";
  // The unsigned type keeps bytes above 127 from becoming negative, which would break the table
  // index below.
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // High half first, then low: byte 0xC3 gives 12 and 3, written "%C3". A multi-byte UTF-8
      // character becomes one such group per byte.
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
}

void Finish(const OnRequestFinished& onRequestFinished, int64_t status, const std::string& message,
            const std::string& data) {
  Console::LogDebug("http response code: " + std::to_string(status));
  Console::LogDebug("error message: " + message);
  Console::LogDebug("str response: " + LogPrefix(data));
  // An empty callback is allowed; the outcome is then only logged.
  if (onRequestFinished) onRequestFinished(status, message, data);
}
}  // namespace

void RestClient::SendPostRequest(std::string_view path, std::string_view sJson, OnRequestFinished onRequestFinished) {
  SendRequest("POST", path, {}, sJson, std::move(onRequestFinished));
}

void RestClient::SendGetRequest(std::string_view path, const QueryParams& queryParams,
                                OnRequestFinished onRequestFinished) {
  SendRequest("GET", path, queryParams, {}, std::move(onRequestFinished));
}

std::string RestClient::FormEncode(const QueryParams& queryParams) {
  std::string out;
  for (size_t i = 0; i < queryParams.size(); ++i) {
    if (i) out.push_back('&');
    Escape(queryParams[i].first, out);
    out.push_back('=');
    Escape(queryParams[i].second, out);
  }
  return out;
}

std::string RestClient::BuildUrl(std::string_view path, const QueryParams& queryParams) {
  std::string url = BaseUrl() + std::string(path);
  // Only the query is escaped here; the path must already be fit for an address.
  if (!queryParams.empty()) url += "?" + FormEncode(queryParams);
  return url;
}

RestClient::Shared& RestClient::State() { return GameContext::Current().Get<Shared>(); }

void RestClient::SetBaseUrl(std::string url) { State().baseUrlOverride = std::move(url); }
void RestClient::ClearBaseUrlOverride() { State().baseUrlOverride.reset(); }

std::string RestClient::BaseUrl() {
  const std::optional<std::string>& baseUrlOverride = State().baseUrlOverride;
  // An override that is set but empty still wins over the settings, which leaves no server
  // configured.
  std::string url = baseUrlOverride ? *baseUrlOverride : GameServicesSettings::Instance().baseUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

void RestClient::SendRequest(std::string_view method, std::string_view path, const QueryParams& queryParams,
                             std::string_view sJson, OnRequestFinished onRequestFinished) {
  const GameServicesSettings& settings = GameServicesSettings::Instance();
  HttpRequest request;
  request.method = std::string(method);
  request.url = BuildUrl(path, queryParams);
  request.connectTimeoutSeconds = settings.connectTimeoutSeconds;
  request.timeoutSeconds = settings.timeoutSeconds;
  request.maxResponseBytes = static_cast<size_t>(settings.maxResponseBytes);
  Console::LogDebug("rest request url: " + request.url);

  // A GET given a body drops it silently, and an empty POST goes out without a content type.
  if ((method == "POST" || method == "PUT") && !sJson.empty()) {
    Console::LogDebug("Post body: " + LogPrefix(sJson));
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = std::string(sJson);
  }
  request.headers.push_back({"pn", settings.packageName});
  request.headers.push_back({"p", "1"});
  for (const HttpHeader& h : request.headers) Console::LogDebug("Request Header " + h.value);

  // The base is tested rather than request.url, which is never empty when a path was given.
  if (BaseUrl().empty()) {
    // No server: fail without touching the network, on the next frame like any other answer.
    if (!State().warnedNoServer) {
      // The flag silences only the repeated warning; each request still fails with the same
      // message.
      State().warnedNoServer = true;
      Console::LogWarning(NO_SERVER_MESSAGE);
    }
    // Status 0 marks that no response arrived, so callers handle this like a transport failure.
    auto fail = [cb = std::move(onRequestFinished)] { Finish(cb, 0, NO_SERVER_MESSAGE, ""); };
    if (Engine* engine = Engine::Current()) {
      engine->PostToMainThread(std::move(fail));
    } else {
      // Without a running engine there is no next frame to wait for, so the callback runs before
      // SendRequest returns.
      fail();
    }
    return;
  }
  // The callback is moved into the handler because the answer may arrive after this function has
  // returned.
  HttpClient::Global().Send(std::move(request), [cb = std::move(onRequestFinished)](const HttpResponse& response) {
    Finish(cb, response.statusCode, response.error, response.body);
  });
}
