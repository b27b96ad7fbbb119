// The PlayerPrefs facade: forwards to the store installed in the current game context, or to that context's
// own in-memory one.
#include "platform/base/GameContext.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

namespace {
struct ContextStore {
  PrefStore* installed = nullptr;
  MemoryPrefStore fallback;
};
}  // namespace

void PlayerPrefs::SetStore(PrefStore* store) { GameContext::Current().Get<ContextStore>().installed = store; }

PrefStore& PlayerPrefs::Store() {
  ContextStore& c = GameContext::Current().Get<ContextStore>();
  return c.installed ? *c.installed : c.fallback;
}
