// Application background / foreground notifications.
#include "platform/outside/ads/AppStateEventNotifier.h"

#include "platform/base/GameContext.h"

namespace {
struct NotifierState {
  Event<AppState> changed;
  AppState current = AppState::Foreground;
};
NotifierState& S() { return GameContext::Current().Get<NotifierState>(); }
}  // namespace

Event<AppState>& AppStateEventNotifier::AppStateChanged() { return S().changed; }

void AppStateEventNotifier::Raise(AppState state) {
  if (S().current == state) return;
  S().current = state;
  S().changed.Invoke(state);
}

AppState AppStateEventNotifier::Current() { return S().current; }
