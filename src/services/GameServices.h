// The game-services client's start-up: registers this install as a new player once (the server numbers it)
// and, for a known player, starts the audience download at every launch. A single-instance component;
// the start-up sequence reaches it through GameServices::Instance().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/base/Event.h"

class GameServices : public Singleton<GameServices> {
 public:
  struct LeaderboardTypes {
    static constexpr const char* LifeTime = "lifetime";
    static constexpr const char* Periodically = "periodically";
    static constexpr const char* Monthly = "monthly";
  };

  // Once per launch: records the first open, then registers a new player or, for a known one, downloads
  // the audience data and marks the client initialised. Calls while initialised or initialising do nothing.
  void Initialize();
  // Asks for the advertising id, then registers this install; one registration at a time.
  void ReportNewPlayer();

  // The player is known to the server in this launch.
  static bool IsInitialized() { return Initialized(); }
  bool IsInitializing() const { return initializing; }
  // The client's salt, from the settings (no request signs with it yet).
  static std::string SALT();

  bool isReportingPlayer = false;
  bool isFirstOpen = false;

  // Referral state of the maker's referral feature; nothing in the game uses it yet.
  bool isReferralInfoFetched = false;
  int32_t unclaimedReferralCount = 0;
  int32_t referralEventId = -1;
  std::string appleStoreId;
  std::string referralDomain;
  std::string baseDomain;
  std::string iosMinimumVersion;
  std::string androidMinimumVersion;
  bool pendingDynamicLinkReward = false;
  bool claimingReferralReward = false;
  bool reportingReferral = false;
  Event<int32_t> UnclaimedReferralCountChanged;
  Event<bool> PendingDynamicLinkRewardChanged;

 private:
  // Sends the registration with the stored advertising id and handles its answer.
  void SendReport();
  void OnReportFinished(bool success, int32_t playerId, const std::string& deviceId, const std::string& name);

  // Whether the player is known in this launch: one flag per game context, whichever component asks.
  struct LaunchState {
    bool initialized = false;
  };
  static bool& Initialized();
  bool initializing = false;
  // Answers that arrive after this component is gone are dropped: they hold only a weak view of it.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
