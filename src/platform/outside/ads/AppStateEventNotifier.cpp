// Application background / foreground notifications.
#include "platform/outside/ads/AppStateEventNotifier.h"

#include "platform/base/GameContext.h"

namespace {
// Keeps the application state of the current GameContext, starting in the foreground, and
// announces a reported state to subscribers only when it differs from the stored one.
struct NotifierState {
  Event<AppState> changed;
  AppState current = AppState::Foreground;
};
NotifierState& Notifier() { return GameContext::Current().Get<NotifierState>(); }
}  // namespace

Event<AppState>& AppStateEventNotifier::AppStateChanged() { return Notifier().changed; }

void AppStateEventNotifier::Raise(AppState state) {
  if (Notifier().current == state) return;
  // Stored before the event is raised, so a handler that reads Current sees the new state.
  Notifier().current = state;
  Notifier().changed.Invoke(state);
}

AppState AppStateEventNotifier::Current() { return Notifier().current; }
