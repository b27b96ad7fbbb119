// The analytics facade: held sends, the level funnel, advert reports and the revenue threshold.
#include "services/GameAnalytics.h"

#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/net/Reachability.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/outside/AttributionService.h"
#include "services/OrvanePrefs.h"
#include "services/RemoteConfigManager.h"
#include "util/Prefs.h"

namespace {
// The facade's state, one per game context.
struct FacadeState {
  bool firebaseReady = false;
  // Sends waiting for readiness, in the order they were reported.
  std::vector<std::function<void()>> onFinishFirebaseInit;
  std::string gameNameSetting;
  // Empty until the first use; after that the name stays the same for the life of this state.
  std::optional<std::string> revenueEventName;
  std::function<std::string(AdType)> adPositionSource;
};
FacadeState& State() { return GameContext::Current().Get<FacadeState>(); }

// The threshold event's name is fixed by the facade's first use (any report, or the readiness flag), from
// what the remote configuration says then: the game-name setting itself while it is not ready yet. Giving
// the facade that setting is not a use.
FacadeState& Used() {
  FacadeState& s = State();
  // Later changes to the game name or the remote configuration therefore do not alter the event's
  // name. With the game name "abc" it is "ad_impression_abc".
  if (!s.revenueEventName) {
    std::string game = RemoteConfigManager::State().isFirebaseInitialized
                           ? RemoteConfigManager::GetString(StringConstants::RC_GAME_NAME, s.gameNameSetting)
                           : s.gameNameSetting;
    s.revenueEventName = "ad_impression_" + game;
  }
  return s;
}

// Runs the send now when the analytics service is ready, else holds it until it is.
void SendOrHold(std::function<void()> send) {
  FacadeState& s = Used();
  if (s.firebaseReady)
    send();
  else
    s.onFinishFirebaseInit.push_back(std::move(send));
}

// Gives the shortest decimal text that reads back as exactly the same double, so that a stored
// total loses nothing between runs. 1234.5 fails at precision 1, where "1e+03" reads back as 1000,
// and succeeds at precision 5. The classic locale keeps the decimal point a point on every device.
std::string NumberText(double d) {
  for (int precision = 1; precision <= 17; ++precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << d;
    std::istringstream back(out.str());
    back.imbue(std::locale::classic());
    double read = 0;
    back >> read;
    // Seventeen significant digits identify any finite double, so the last round returns its text
    // without a check. Infinity and NaN end here as well if their text does not read back as
    // equal.
    if (precision == 17 || (!back.fail() && read == d)) return out.str();
  }
  return {};
}

// A stored decimal text as a number; false when it is not one.
bool ParseNumber(const std::string& text, double& out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> out;
  if (in.fail()) return false;
  in >> std::ws;
  // Only white space may follow the number: "12.5 " is accepted, while "12.5x" stops before the
  // end and is refused.
  return in.eof();
}

// Level 3 with "first_pass" gives "stage_3_first_pass". The same text serves as the preference key
// and as the event name, so changing it would also forget the flags already stored.
std::string StageKey(int32_t level, const char* what) { return "stage_" + std::to_string(level) + "_" + what; }

// First-pass report shared by a win and a skip: one flag per level, written before the event goes out.
void LogFirstPass(int32_t level, int32_t limit, const char* typePass) {
  // The limit is exclusive: with 10, level 9 is reported and level 10 is not.
  if (level >= limit) return;
  std::string key = StageKey(level, "first_pass");
  // Whichever comes first, win or skip, sets the flag and decides `type_pass`; the other is then
  // never reported for that level.
  if (SDKPrefs::GetInt(key, 0) == 1) return;
  SDKPrefs::SetInt(key, 1);
  GameAnalytics::LogEventFirebase(key, {AnalyticsParameter("type_pass", typePass)});
}

int32_t CheckingLevelLimit() {
  double limit = RemoteConfigManager::GetDouble(StringConstants::RC_CHECKING_LEVEL_AMOUNT);
  // NaN and values beyond the int32 range are handled before the cast, which would be undefined
  // for them. NaN gives 0, so no level from 0 upwards gets a first-time report; 10.9 gives 10.
  if (std::isnan(limit)) return 0;
  if (limit >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (limit <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(limit);  // toward zero
}
// The placement an advert event is reported under; "others" until the advert layer says where adverts are.
std::string AdPosition(AdType type) {
  const auto& source = State().adPositionSource;
  return source ? source(type) : "others";
}
}  // namespace

void GameAnalytics::SetAdPositionSource(std::function<std::string(AdType)> source) {
  State().adPositionSource = std::move(source);
}

// Even this query counts as a use and fixes the revenue event's name.
bool GameAnalytics::isFirebaseInitialized() { return Used().firebaseReady; }

void GameAnalytics::SetFirebaseInitialized(bool value) {
  // The flag is raised before the queue is emptied, so a report made by one of the held sends goes
  // out directly instead of being queued again.
  Used().firebaseReady = value;
  if (!value) return;
  std::vector<std::function<void()>> held;
  // Swapped out first, so that nothing done by a send can change the list being walked. Held sends
  // run in the order they came.
  held.swap(State().onFinishFirebaseInit);
  for (auto& send : held) send();
}

size_t GameAnalytics::HeldCount() { return State().onFinishFirebaseInit.size(); }

// Has an effect on the event's name only when called before the facade's first use.
void GameAnalytics::SetGameNameSetting(const std::string& name) { State().gameNameSetting = name; }

const std::string& GameAnalytics::FIREBASE_EVENT_REVENUE_P_USER() { return *Used().revenueEventName; }

void GameAnalytics::LogEventFirebase(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
  std::vector<AnalyticsEventParameter> full;
  full.reserve(parameters.size() + 1);
  // The parameters are copied, since a held send may run long after the caller's list is gone.
  for (const auto& p : parameters) full.push_back({p.name, p.value});
  full.push_back({"test", std::string("True")});
  SendOrHold([eventName, full = std::move(full)] { AnalyticsService::Global().LogEvent(eventName, full); });
}

void GameAnalytics::LogFirebaseDirectly(const std::string& name) {
  // Goes out with no parameters at all, without the "test" entry that LogEventFirebase appends.
  SendOrHold([name] { AnalyticsService::Global().LogEvent(name, {}); });
}

void GameAnalytics::LogEventAppsFlyer(const std::string& eventName,
                                      const std::map<std::string, std::string>& parameters) {
  // Attribution events are not held: they are passed on at once, whatever the analytics readiness.
  // The call here only fixes the revenue event's name.
  Used();
  AttributionService::Global().SendEvent(eventName, parameters);
}

void GameAnalytics::LogFirebaseUserProperty(const std::string&, const std::string&) {
  Used();
  // User properties are deliberately not forwarded: the reports rely on events only.
}

void GameAnalytics::SetUserID(const std::string&) {
  // The argument is ignored. The player id is read when the send runs, so a held call reports the
  // id as it is at that later moment, and both services receive the same text.
  SendOrHold([] {
    std::string id = std::to_string(OrvanePrefs::PlayerId());
    AnalyticsService::Global().SetUserId(id);
    AttributionService::Global().SetCustomerUserId(id);
  });
}

void GameAnalytics::LogGamePlayData(int32_t level, GAMEPLAY_STATE gameState) {
  Used();
  // Read again for each report, so a newly fetched limit applies from the next one.
  int32_t limit = CheckingLevelLimit();
  switch (gameState) {
    case GAMEPLAY_STATE::START_LEVEL: {
      std::string key = StageKey(level, "first_start");
      // The first start of a level sends its own event ahead of the regular "stage_start"; later
      // starts send only the latter. The flag is stored before the send, so a repeated start
      // cannot report it twice.
      if (level < limit && SDKPrefs::GetInt(key, 0) != 1) {
        SDKPrefs::SetInt(key, 1);
        LogFirebaseDirectly(key);
        Console::LogDebug(key);
      }
      LogEventFirebase("stage_start", {AnalyticsParameter("level", level)});
      break;
    }
    case GAMEPLAY_STATE::WIN:
      LogFirstPass(level, limit, "Win");
      LogEventFirebase("stage_end", {AnalyticsParameter("type_pass", "Win"), AnalyticsParameter("level", level)});
      LogEventAppsFlyer("af_level_achieved", {{"af_level", std::to_string(level)}});
      break;
    case GAMEPLAY_STATE::LOSE:
      // A loss leaves the first-pass flag alone, so a later win can still be the first pass.
      LogEventFirebase("stage_end", {AnalyticsParameter("type_pass", "Lose"), AnalyticsParameter("level", level)});
      break;
    case GAMEPLAY_STATE::SKIP:
      LogFirstPass(level, limit, "Skip");
      LogEventFirebase("stage_end", {AnalyticsParameter("type_pass", "Skip"), AnalyticsParameter("level", level)});
      break;
  }
}

void GameAnalytics::LogBackGamePlay(int32_t currentLevel) {
  LogEventFirebase("back_to_menu", {AnalyticsParameter("level", currentLevel)});
}

void GameAnalytics::LogLevelUp(int32_t Level) { LogEventFirebase("level_up", {AnalyticsParameter("level", Level)}); }

void GameAnalytics::LogRateUs5Stars() { LogEventFirebase("rate_us_5star"); }

void GameAnalytics::LogRateUsShow() { LogEventFirebase("rate_us_show"); }

void GameAnalytics::LogTutorialBegin() { LogEventFirebase("tutorial_begin"); }

void GameAnalytics::LogTutorialComplete() {
  LogEventFirebase("tutorial_complete");
  LogEventAppsFlyer("af_tutorial_completion", {});
}

void GameAnalytics::LogFail(int32_t level, int32_t loseCount) {
  // The level is part of the event's name, as in "stage_4_fail_before_first_pass", and the
  // parameter carries only the number of losses.
  LogEventFirebase("stage_" + std::to_string(level) + "_fail_before_first_pass",
                   {AnalyticsParameter("fail_time(s)", loseCount)});
}

void GameAnalytics::LogEventButton(const std::string& nameScreen, const std::string& nameButton) {
  LogEventFirebase("button_click", {AnalyticsParameter("button_pos", nameScreen + "_" + nameButton)});
}

void GameAnalytics::LogAdEvent(AdType adType, AdRequestType adRequestType, const std::string& source) {
  // Joins the two names: an interstitial that failed to load gives "inter_loadfail".
  std::string requestType = std::string(AdTypeName(adType)) + "_" + AdRequestTypeName(adRequestType);
  LogEventFirebase("ads_info", {AnalyticsParameter("ad_request_type", requestType),
                                AnalyticsParameter("position", AdPosition(adType)),
                                AnalyticsParameter("internet_enable", Reachability::IsReachable() ? "True" : "False")});
  Console::LogDebug("orvane_log_ads " + source + "ads_info");
}

void GameAnalytics::LogAdRevenue(const std::string& adId, const std::string& sourcrMediation,
                                 const std::string& adNetwork, AdType adType, AdRequestType, double adRevenue,
                                 const std::string& placement, const std::string& country,
                                 const std::string& currency) {
  // The request stage is accepted but not reported; its parameter has no name.
  LogEventFirebase("ads_impression",
                   {AnalyticsParameter("ad_id", adId), AnalyticsParameter("mediation", sourcrMediation),
                    AnalyticsParameter("ad_network", adNetwork), AnalyticsParameter("ad_type", AdTypeName(adType)),
                    AnalyticsParameter(PARAMS_REVENUE, adRevenue), AnalyticsParameter("placement", placement),
                    AnalyticsParameter("country", country), AnalyticsParameter("currency", currency),
                    AnalyticsParameter("position", AdPosition(adType))});
  // The same amount then counts toward the user's running total.
  LogRoasAd(adRevenue, currency);
}

void GameAnalytics::LogRoasAd(double ad_revenue, const std::string& currency) {
  Used();
  // A non-finite amount would poison the stored total for good: every later sum would fail to read back.
  if (!std::isfinite(ad_revenue)) {
    Console::LogError("LogRoasAd: revenue " + NumberText(ad_revenue) + " is not a finite number; ignored");
    return;
  }
  double stored = 0;
  // An empty text means nothing has been stored yet and counts as 0. Unreadable text is left as it
  // is, and this amount is not added.
  std::string text = SDKPrefs::GetString(PREFS_REVENUE, "");
  if (!text.empty() && !ParseNumber(text, stored)) {
    Console::LogError("LogRoasAd: the stored revenue \"" + text + "\" is not a number");
    return;
  }
  double total = stored + ad_revenue;
  double kpi = RemoteConfigManager::GetDouble(StringConstants::RC_KPI_PER_USER);
  Console::LogDebug("Total Revenue " + NumberText(total) + " kpi " + NumberText(kpi));
  // Strictly greater. With a threshold of 0.5 and 0.25 stored, a revenue of 0.125 gives 0.375,
  // which is only saved; a further 0.25 gives 0.625, which is reported in full.
  if (total > kpi) {
    const std::string& name = FIREBASE_EVENT_REVENUE_P_USER();
    LogEventFirebase(name, {AnalyticsParameter(AnalyticsService::ParameterValue, total),
                            AnalyticsParameter(AnalyticsService::ParameterCurrency, currency)});
    LogEventAppsFlyer(name, {{"ad_revenue", NumberText(total)}, {"ad_currency", currency}});
    // Counting restarts from zero, and the part above the threshold is not carried over, having
    // been included in the report.
    total = 0;
  }
  // Reached with or without a report, so the stored text is either the grown total or "0".
  SDKPrefs::SetString(PREFS_REVENUE, NumberText(total));
}
