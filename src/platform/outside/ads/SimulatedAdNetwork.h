// A simulated advert network that really works inside the game: it initialises after a set latency, fills
// loads at a set rate after a set latency, shows adverts as cards drawn by the game itself (AdOverlay) with
// a countdown and a close button, grants a rewarded advert's reward only when it was watched to the end, and
// pays a set revenue per impression. Every knob is a setting (AdNetworkSimSettings), read from the settings
// asset or set by a test, so each path of the code that uses a network can be scripted. Time is the engine's
// real (unscaled) time; randomness comes from the network's own seeded generator, so adverts never disturb
// the game's generator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Random.h"
#include "platform/outside/ads/AdNetworkSdk.h"

// What happens to a rewarded advert the network shows on its own (autoClose).
enum class RewardBehaviour { WatchToEnd, CloseEarly };

struct AdFormatSimSettings {
  float fillRate = 1;            // chance in [0, 1] that a load fills
  float loadLatencySeconds = 1;  // from Load to loaded / failed
  float showFailRate = 0;        // chance in [0, 1] that showing a loaded advert fails
  float durationSeconds = 5;     // the card's countdown
  double revenue = 0.002;        // USD paid per impression
};

struct AdNetworkSimSettings {
  std::string name = "Ad Network";  // drawn on the network's cards
  float initLatencySeconds = 0.2f;
  bool initFails = false;
  std::vector<std::pair<std::string, bool>> adapters;  // mediated adapters reported at initialisation
  AdFormatSimSettings interstitial;
  AdFormatSimSettings rewarded{1, 1, 0, 10, 0.01};
  AdFormatSimSettings appOpen{1, 1, 0, 4, 0.003};
  AdFormatSimSettings banner{1, 1, 0, 0, 0.0005};
  // When set, a card closes by itself: at the end of its countdown (WatchToEnd) or after
  // closeEarlyAfterSeconds (CloseEarly, which grants no reward). Headless runs need it; a player taps close.
  bool autoClose = false;
  RewardBehaviour rewardBehaviour = RewardBehaviour::WatchToEnd;
  float closeEarlyAfterSeconds = 1;
  uint64_t seed = 1;

  AdFormatSimSettings& For(AdFormat format);
  const AdFormatSimSettings& For(AdFormat format) const;

  // Reads a JSON object over `base`: "name", "initLatencySeconds", "initFails", "adapters" (an object of
  // name → ready), "autoClose", "rewardBehaviour" ("watchToEnd" / "closeEarly"), "closeEarlyAfterSeconds",
  // "seed"; "fillRate", "loadLatencySeconds", "showFailRate", "durationSeconds", "revenue" at the top level
  // apply to every format, and the same members inside "interstitial", "rewarded", "appOpen", "banner"
  // override them for one format. Wrong types and out-of-range numbers are logged and keep the base value.
  // `source` names the settings in error lines.
  static AdNetworkSimSettings FromJson(const nlohmann::json& j, AdNetworkSimSettings base,
                                       const std::string& source = "advert network settings");
};

class SimulatedAdNetwork : public AdNetworkSdk, public std::enable_shared_from_this<SimulatedAdNetwork> {
 public:
  explicit SimulatedAdNetwork(AdNetworkSimSettings settings);
  ~SimulatedAdNetwork() override;

  // --- AdNetworkSdk ---
  std::string Name() const override { return config.name; }
  void Initialize(const std::string& sdkKey, std::function<void(const AdNetworkInitStatus&)> onInitialized) override;
  bool IsInitialized() const override { return initialized; }
  void SetUserId(const std::string& userId) override { user = userId; }
  std::string UserId() const override { return user; }
  std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<FullScreenAd> CreateRewarded(const std::string& adUnitId) override;
  std::shared_ptr<FullScreenAd> CreateAppOpen(const std::string& adUnitId, ScreenOrientation orientation) override;
  std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, BannerPosition position) override;

  // --- settings (tests script every path through these) ---
  AdNetworkSimSettings& Settings() { return config; }
  const AdNetworkSimSettings& Settings() const { return config; }
  // Replaces the settings; the generator restarts from the new seed.
  void SetSettings(AdNetworkSimSettings settings);
  void SetFillRate(AdFormat format, float rate) { config.For(format).fillRate = rate; }
  void SetLoadLatency(AdFormat format, float seconds) { config.For(format).loadLatencySeconds = seconds; }
  void SetShowFailRate(AdFormat format, float rate) { config.For(format).showFailRate = rate; }
  void SetDuration(AdFormat format, float seconds) { config.For(format).durationSeconds = seconds; }
  void SetRevenue(AdFormat format, double usd) { config.For(format).revenue = usd; }
  void SetAutoClose(bool on) { config.autoClose = on; }
  void SetRewardBehaviour(RewardBehaviour behaviour) { config.rewardBehaviour = behaviour; }
  void SetInitFails(bool fails) { config.initFails = fails; }
  void SetInitLatency(float seconds) { config.initLatencySeconds = seconds; }

  // --- what it did (tests and the debug overlay) ---
  const std::string& SdkKey() const { return key; }
  int LoadRequests(AdFormat format) const { return loadRequests[static_cast<int>(format)]; }
  int Impressions(AdFormat format) const { return impressions[static_cast<int>(format)]; }

  // --- driving ---
  // The real-time clock the network measures latency against (the attached engine's unscaled time).
  void SetClock(std::function<double()> nowSeconds);
  // Raises every event whose time has come; the frame loop calls it once per frame.
  void Poll();
  // Work due `delaySeconds` from now, run by a later Poll (never inline).
  void Schedule(float delaySeconds, std::function<void()> work);
  double Now() const;
  // Draws the fill / failure roll for a chance in [0, 1].
  bool Roll(float chance);
  // Counts one displayed advert.
  void CountImpression(AdFormat format) { ++impressions[static_cast<int>(format)]; }
  void CountLoad(AdFormat format) { ++loadRequests[static_cast<int>(format)]; }

 private:
  struct Pending {
    double due;
    uint64_t sequence;
    std::function<void()> work;
  };

  AdNetworkSimSettings config;
  Random rng;
  std::function<double()> clock;
  std::vector<Pending> pending;
  uint64_t nextSequence = 0;
  bool initialized = false;
  bool initializing = false;
  AdNetworkInitStatus status;
  std::vector<std::function<void(const AdNetworkInitStatus&)>> initWaiters;
  std::string key;
  std::string user;
  int loadRequests[4] = {0, 0, 0, 0};
  int impressions[4] = {0, 0, 0, 0};
};
