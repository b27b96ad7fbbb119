// The PlayerPrefs facade: forwards to the store the engine installed, or to a process-wide in-memory one.
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

namespace {
PrefStore* currentStore = nullptr;

PrefStore& FallbackStore() {
  static MemoryPrefStore store;
  return store;
}
}  // namespace

void PlayerPrefs::SetStore(PrefStore* store) { currentStore = store; }

PrefStore& PlayerPrefs::Store() { return currentStore ? *currentStore : FallbackStore(); }
