// The push-messaging service: the registration token of this install and the messages it receives, as
// notifications on the main thread. Locally nothing arrives from outside: a test or a tool raises them. The
// token (from the "push" settings section, member "token"; empty: a generated one) is raised at the next
// frame after the first token subscriber is added, as a real service does once it has registered.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Event.h"

struct PushMessage {
  std::string from;
  std::string messageId;
  std::map<std::string, std::string> data;
};

class Fields;
class PushMessaging {
 public:
  struct Settings {
    std::string token;  // empty: a generated token
    void Read(const Fields& f);
  };

  // The service of the current game context.
  static PushMessaging& Global();

  void Configure(const Settings& s);
  Settings settings() const { return config; }
  // Subscribes to the token; the first subscription makes the service raise its token at the next frame.
  Event<const std::string&>::Id AddTokenReceived(Event<const std::string&>::Handler handler);
  void RemoveTokenReceived(Event<const std::string&>::Id id) { tokenReceived.Remove(id); }
  Event<const PushMessage&>& messageReceived() { return message; }

  // Raises the notifications now (main thread).
  void RaiseTokenReceived(const std::string& token);
  void RaiseMessageReceived(const PushMessage& m);

  // The token raised last; empty before.
  const std::string& Token() const { return lastToken; }

 private:
  Settings config;
  Event<const std::string&> tokenReceived;
  Event<const PushMessage&> message;
  std::string lastToken;
  bool tokenRequested = false;
};
