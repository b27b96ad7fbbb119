// The one object through which the game asks for adverts. It chooses the order in which the network
// adapters are tried, gates interstitials (time since install, since the last interstitial, since the last
// rewarded video, return from pause, or the server's audience rules), keeps a single "request in progress"
// flag so only one advert request lives at a time, and hands every result back to its caller on the main
// thread 50 ms after the network reported it. A request made while another is in progress is dropped: its
// caller gets no callback at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/IAdsListener.h"
#include "core/Singleton.h"
#include "platform/time/Routine.h"
#include "services/AdsTypes.h"

class BaseAds;
class SDKDataAssets;

class AdsController : public UCExtension::Singleton<AdsController>, public IAdsListener {
 public:
  static constexpr const char* SOURCE = "AdsController";
  // Delay between a network's report and the delivery to the caller.
  static constexpr float DELIVERY_DELAY_SECONDS = 0.05f;

  // The single controller (null until one wakes).
  static AdsController* Instances() { return Ins(); }
  // The fields every controller shares, one set per game context.
  struct SharedState {
    // An advert request is in progress (also set while the app-open advert is on screen).
    bool isShowing = false;
    std::string currentInterPosition;
    std::string currentRewardPosition;
    // Tells the player that a rewarded video was asked for and none was ready; the screen layer sets it.
    std::function<void()> onNoRewardedVideo;
  };
  static SharedState& State();

  // --- authored fields ---
  SDKDataAssets* dataSettingId = nullptr;  // null: the SDKDataAssets settings asset
  GettingConfigMethod loadConfigMode = GettingConfigMethod::REMOTE_CONFIG;
  std::vector<BaseAds*> baseadsList;  // the adapters under the controller, in scene order (found at Awake when empty)
  bool ShowBannerAfterInit = false;

  // --- state ---
  std::vector<BaseAds*> adsNetworksList;           // adapters in use, in the order they are tried
  std::optional<AdsNetworksConfig> networkConfig;  // REMOTE_CONFIG mode only
  bool lastAdsShowingWasRewarded = false;
  bool justShowAReward = false;
  bool returnFromPauseGame = false;
  bool hasCallsdkInitialized = false;
  bool recallBanner = false;

  // --- requests from screens ---
  // `rewardedClosedAction(gotRewarded)` runs when the video closes; nothing runs when none could be shown.
  void ShowRewardedVideo(std::function<void(bool)> rewardedClosedAction, int32_t rewardedPositionId,
                         const std::string& rewaredPositionName);
  // As above; `rewardedShowFailedAction()` runs when no video could be shown.
  void ShowRewardedVideo(std::function<void()> rewardedShowFailedAction, std::function<void(bool)> rewardedClosedAction,
                         int32_t rewardedPositionId, const std::string& rewardedPositionName);
  // The caller's action runs whether the interstitial was shown or not (unless a request was in progress).
  void ShowInterstitial(std::function<void()> interstitialClosedAction, int32_t positionId);
  void ShowInterstitial(std::function<void()> interstitialShowFailedAction,
                        std::function<void()> interstitialClosedAction, int32_t positionType);
  // Asks the second adapter in use to show the app-open advert once one is available.
  void ShowOpenAds();
  bool IsInterstitialAvailable() const;
  bool IsRewardedVideoAvailable() const;

  // --- set-up and banner ---
  // Copies the settings asset into GameSDKSettings; the first time only, sets up the networks.
  void InitAllAdsNetwork();
  // Reads the network configuration (remote configuration or server) and orders the adapters.
  void ValidateNetworkConfig();
  // Chooses and orders the adapters named in `adMediation`, initialises them, registers them in AdLog.
  void GenerateAdsNetWorkOrders(const std::vector<std::string>& adMediation);
  // Every adapter in use has its SDK initialised (true for none).
  bool IsInitialized() const;
  bool CheckAllSdkInitalized() const { return IsInitialized(); }
  // Creates the first adapter's banner once every adapter in use is initialised.
  void InitBanner();
  void CallBanner(const std::string& source);
  void ShowBanner(bool visible);
  void TurnOffBanner();
  bool IsShowBanner() const;
  // The first adapter in use whose network is `source`, or null.
  BaseAds* GetBaseAdsInstance(const std::string& source) const;
  // Records now as the last interstitial / rewarded time (store or AudienceAdsManager, by mode).
  void SetLastTimeWatchInters();
  void SetLastTimeWatchRewarded();
  void SetupBeforeAds() { State().isShowing = true; }
  // A rewarded request found nothing to show: the player is told (onNoRewardedVideo).
  static void TellNoRewardedVideo();
  void SetupAfterAds() { State().isShowing = false; }

  // The interstitial gate (reachability, then the audience rules or the remote-configuration timers).
  bool CanShowInterstitial(int32_t positionId);
  bool CanShowInterFromFirstOpen();
  bool ShouldShowInterstitial();

  // Index of the adapter that last accepted a show request. Setting the current value moves to the next;
  // out-of-range values become 0.
  int32_t adsNetworkIndex() const { return networkIndex; }
  void SetAdsNetworkIndex(int32_t value);
  // Moves adsNetworkIndex by the configured rule (random or waterfall).
  void GetNewAdsIndex();

  // The application went to (true) or came back from (false) the background.
  void OnApplicationPause(bool paused);

  // The placement name reported with advert events: the current interstitial or rewarded placement, else
  // "others".
  static std::string getLogPositon(AdType adType);

  // --- timer tasks on `owner` (they stop with it) ---
  // Runs `action` after `timeDelay` seconds of game time.
  static RoutineHandle StartAction(Component& owner, std::function<void()> action, float timeDelay);
  // Runs `action` at the end of the current frame.
  static RoutineHandle StartActionAtEndOfFrame(Component& owner, std::function<void()> action);
  // Runs `action` in the first frame in which `condition()` holds.
  static RoutineHandle StartAction(Component& owner, std::function<void()> action, std::function<bool()> condition);
  // As StartAction with a delay; an empty action is allowed.
  static RoutineHandle DelayInvokeAction(Component& owner, std::function<void()> action, float timeDelay);

  // --- IAdsListener ---
  void OnInterstitialLoadFail(const std::string& source) override;
  void OnInterstitialSuccess(const std::string& source) override;
  void OnInterstitialFail(const std::string& source) override;
  void OnRewardedAdsLoadFail(const std::string& source) override;
  void OnRewardedAdsClose(const std::string& source, bool gotRewarded) override;
  void OnRewardedAdsFail(const std::string& source) override;
  void OnBannerLoadFail(const std::string& source) override;
  void OnAllSdkInitalized(const std::string& source) override;

  void ReadFields(const Fields& fields) override;

 protected:
  void SetUp() override;
  void OnDestroy() override;

 private:
  // Runs `action` on the main thread DELIVERY_DELAY_SECONDS (real time) from now.
  void InvokeEventLater(std::function<void()> action);
  SDKDataAssets& Settings() const;

  std::function<void()> onInterstitialClosed;
  std::function<void()> onInterstitialShowFailed;
  std::function<void(bool)> onRewardedClosed;
  std::function<void()> onRewaredShowFailed;
  int32_t networkIndex = 0;
  uint64_t appStateSubscription = 0;
};
