// Records of the game-services vocabulary that the game does not send yet (sign-in, referral links,
// server events), kept so that the JSON member names stay in one place.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

struct AuthInfoBody {
  std::string authSource;
  std::string authId;
  std::string authToken;
  std::string name;
  int32_t playerId = -1;
  std::string deviceId;
  std::string advertisingId;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AuthInfoBody, authSource, authId, authToken, name, playerId, deviceId,
                                                advertisingId)

struct DynamicLinkInfo {
  int32_t referralPlayerId = -1;
  int32_t referralEventId = -1;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DynamicLinkInfo, referralPlayerId, referralEventId)

struct GameEvent {
  std::string EventName;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameEvent, EventName)
