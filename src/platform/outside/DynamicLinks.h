// The dynamic-link service: links that opened the game, as a notification on the main thread. Locally a
// test or a tool raises them.
#pragma once

#include <string>

#include "platform/base/Event.h"

struct DynamicLink {
  std::string url;  // the link's full text
};

class DynamicLinks {
 public:
  // The service of the current game context.
  static DynamicLinks& Global();

  Event<const DynamicLink&>& linkReceived() { return received; }
  // Raises the notification now (main thread).
  void RaiseLink(const std::string& url) { received.Invoke(DynamicLink{url}); }

 private:
  Event<const DynamicLink&> received;
};
