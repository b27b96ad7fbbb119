// The local push-messaging service.
#include "platform/outside/PushMessaging.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/scene/Engine.h"

// Passes registration tokens and messages from whoever raises them to their subscribers, one
// instance per game context. The first token subscription picks the configured token, or a random
// one, so Configure has to run before it to affect that token.
void PushMessaging::Settings::Read(const Fields& f) { f.Read("token", token); }

PushMessaging& PushMessaging::Global() { return GameContext::Current().Get<PushMessaging>(); }

void PushMessaging::Configure(const Settings& s) { config = s; }

Event<const std::string&>::Id PushMessaging::AddTokenReceived(Event<const std::string&>::Handler handler) {
  // Added before the token is raised: without an engine the raise happens inside this call, and
  // the new handler must already be listening.
  auto id = tokenReceived.Add(std::move(handler));
  if (!tokenRequested) {
    tokenRequested = true;
    // Registration ends a frame later, as with a real service; an app without engine gets it at once.
    std::string token = config.token.empty() ? OutsideServices::RandomHex(40) : config.token;
    if (Engine* engine = Engine::Current())
      engine->PostToMainThread([this, token] { RaiseTokenReceived(token); });
    else
      RaiseTokenReceived(token);
  }
  return id;
}

void PushMessaging::RaiseTokenReceived(const std::string& token) {
  // Stored before the handlers run, so one that calls Token() sees the new token.
  lastToken = token;
  tokenReceived.Invoke(token);
}

void PushMessaging::RaiseMessageReceived(const PushMessage& m) { message.Invoke(m); }
