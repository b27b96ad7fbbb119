#include "platform/base/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

void PersistentStorageChanged() {
  // The page's script owns the write-out (it knows whether one is already running); a page without it
  // (a bare test harness) simply keeps the data in memory.
  EM_ASM({
    if (Module.spireboundPersist) Module.spireboundPersist();
  });
}
#else
void PersistentStorageChanged() {}
#endif
