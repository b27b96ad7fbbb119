// The one facade through which the game reports what happens to the analytics and attribution services:
// the level funnel with its first-start and first-pass flags, tutorial steps, button presses, advert
// requests, impressions and revenue (with the revenue-threshold event), and attribution data. Every event
// sent through LogEventFirebase carries a trailing "test" = "True" parameter. Analytics events logged before
// the analytics service is ready are held and sent, in call order, the moment it is. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "services/AdsTypes.h"

// One event parameter: a name and a text, 64-bit integer or double value.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, int32_t v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  bool operator==(const AnalyticsParameter& o) const = default;
};

enum class GAMEPLAY_STATE : int32_t { WIN = 0, LOSE = 1, START_LEVEL = 2, SKIP = 3 };
enum class CURRENCY : int32_t { COIN = 0 };
enum class CURRENCY_REFERRENCE : int32_t { NONE = 0, SPEND = 1, WIN = 2, SHOP = 3, IAP = 4 };

class GameAnalytics {
 public:
  static constexpr const char* PARAMS_REVENUE = "ad_revenue";
  static constexpr const char* PREFS_REVENUE = "roas_ad_word_by_threshold";

  // --- readiness ---
  static bool isFirebaseInitialized();
  // Stores the flag; setting it true sends every held event in call order and empties the list.
  static void SetFirebaseInitialized(bool value);
  // Sends held while the analytics service is not ready.
  static size_t HeldCount();

  // The revenue-threshold event name: "ad_impression_" + the remote "palvoran_for_event" (or, while remote
  // configuration is not ready, the game-name setting), fixed at the facade's first use: its first report
  // or readiness change, whichever comes first.
  static const std::string& FIREBASE_EVENT_REVENUE_P_USER();
  // The game-name setting the event name falls back to (set by the start-up component).
  static void SetGameNameSetting(const std::string& name);

  // Where advert events say the advert stood ("position"): the advert layer installs its own source.
  static void SetAdPositionSource(std::function<std::string(AdType)> source);

  // --- core sends ---
  // Sends the event with `parameters` followed by "test" = "True", at once or when the service is ready.
  static void LogEventFirebase(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters = {});
  // Sends the event with no parameters at all, at once or when the service is ready.
  static void LogFirebaseDirectly(const std::string& name);
  // Sends an attribution event at once (the attribution service queues its own).
  static void LogEventAppsFlyer(const std::string& eventName, const std::map<std::string, std::string>& parameters);
  // Accepted and dropped: no user property reaches any service.
  static void LogFirebaseUserProperty(const std::string& userProperty, const std::string& value);
  // Sets both services' user id to the player id known at the moment of sending (`uid` is not used).
  static void SetUserID(const std::string& uid);

  // --- reports ---
  static void LogGamePlayData(int32_t level, GAMEPLAY_STATE gameState);
  static void LogBackGamePlay(int32_t currentLevel);
  static void LogLevelUp(int32_t Level);
  static void LogRateUs5Stars();
  static void LogRateUsShow();
  static void LogTutorialBegin();
  // Also sends the attribution event "af_tutorial_completion".
  static void LogTutorialComplete();
  static void LogFail(int32_t level, int32_t loseCount);
  static void LogEventButton(const std::string& nameScreen, const std::string& nameButton);
  // "ads_info" with the request stage, the advert's position and whether the device is online.
  static void LogAdEvent(AdType adType, AdRequestType adRequestType, const std::string& source);
  // "ads_impression" for a paid impression, then the revenue threshold (`impression` is not used).
  static void LogAdRevenue(const std::string& adId, const std::string& sourcrMediation, const std::string& adNetwork,
                           AdType adType, AdRequestType impression, double adRevenue, const std::string& placement,
                           const std::string& country, const std::string& currency);
  // Adds the revenue to the stored total; once the total is strictly above the remote "kpi_threshold" it is
  // reported (analytics and attribution) and starts again from 0.
  static void LogRoasAd(double ad_revenue, const std::string& currency);
};
