// A skin card of the shop.
#include "rewards/SkinItemControllerVorn.h"

#include "platform/base/Console.h"

// Only logs: the pay type picks the pair of messages, affordability the one within it.
void SkinItemControllerVorn::LogCoinCheck(bool coinType, bool affordable) {
  if (coinType)
    Console::LogDebug(affordable ? "Check coin 1" : "Check coin 3");
  else
    Console::LogDebug(affordable ? "Check coin 2" : "Check coin 4");
}
