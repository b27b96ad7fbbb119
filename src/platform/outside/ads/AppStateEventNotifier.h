// Notifications of the application going to the background and coming back, as advert SDKs offer them
// (the app-open advert is shown on return). The window backend raises them; tests raise them directly.
#pragma once

#include "platform/base/Event.h"

enum class AppState { Background, Foreground };

class AppStateEventNotifier {
 public:
  // Subscribers hear every change, in the order they subscribed.
  static Event<AppState>& AppStateChanged();
  // Reports a change; repeating the current state is ignored.
  static void Raise(AppState state);
  static AppState Current();
};
