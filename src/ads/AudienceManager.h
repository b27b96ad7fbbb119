// Downloads the player's audience data (the interstitial rules) from the game-services server and hands
// it to AudienceAdsManager. Only a 200 answer changes anything; failures keep the rules in place.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"

class AudienceManager : public SingletonAsset<AudienceManager> {
 public:
  // GET "/v4/games/players/audiencewelfare?playerId=<the stored player id>".
  void LoadAudienceDataFromServer();
  void OnRequestAudienceDataFromServerFinish(int64_t statusCode, const std::string& message,
                                             const std::string& responseStr);
  // Parses a response body and applies its "interstitials"; unparsable text is logged and ignored.
  void LoadAudienceData(const std::string& json);
  // Downloads the audience each time the player's id becomes known (OrvanePrefs::OnPlayerKnown). Subscribes
  // once per game context; the advert layer's registration and the asset's creation both call it.
  static void FollowPlayerIdentity();

 protected:
  void OnCreate() override { FollowPlayerIdentity(); }
};
