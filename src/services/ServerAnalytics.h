// The maker's own analytics: whether the game-services client knows this player, and the record that
// describes the reporting user. Nothing is sent to the maker's server yet.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "platform/base/GameContext.h"

struct UserHeaderInfo {
  int32_t PLayerID = 0;
  int32_t SessionID = 0;
  int32_t EngageDay = 0;
  int32_t DayFromInstall = 0;
  int32_t Level = 0;
  std::string Source;
};

class ServerAnalytics : public Singleton<ServerAnalytics> {
 public:
  // The shared fields, one set per game context.
  struct SharedState {
    // The game-services client has a player id (set by the client).
    bool isGameServicesInitialized = false;
  };
  static SharedState& State() { return GameContext::Current().Get<SharedState>(); }
};
