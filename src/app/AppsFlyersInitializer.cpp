// The stand-alone attribution start-up.
#include "app/AppsFlyersInitializer.h"

#include "app/SDKInitializer.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/prefs/PrefStore.h"
#include "services/GameAnalytics.h"

void AppsFlyersInitializer::ReadFields(const Fields& fields) {
  devKey = fields.String("devKey", devKey);
  appID = fields.String("appID", appID);
  UWPAppID = fields.String("UWPAppID", UWPAppID);
  isDebug = fields.Bool("isDebug", isDebug);
  getConversionData = fields.Bool("getConversionData", getConversionData);
}

void AppsFlyersInitializer::Start() {
  Console::Log("AppsFlyer Init");
  AttributionService& af = AttributionService::Global();
  // The debug flag goes in before InitSDK, and StartSDK comes last, once the keys and the listener
  // are in place.
  af.SetIsDebug(isDebug);
  // With getConversionData false the service gets a null listener, so this call does not hook up
  // the callbacks below.
  af.InitSDK(devKey, appID, getConversionData ? this : nullptr);
  af.StartSDK();
}

// Start hands the global service a raw pointer to this component; withdrawing it here keeps a late
// callback from reaching a destroyed object.
void AppsFlyersInitializer::OnDestroy() { AttributionService::Global().ClearConversionListener(this); }

void AppsFlyersInitializer::onConversionDataSuccess(const std::string& conversionData) {
  AttributionService::Global().AFLog("didReceiveConversionData", conversionData);
  // An empty payload leaves before the flag is touched, so a later one with data can still be
  // sent.
  if (conversionData.empty()) return;
  AttributionData data = AttributionService::CallbackStringToDictionary(conversionData);
  std::vector<AnalyticsParameter> parameters = SDKInitializer::ToEventParameters(data, "conversionData");
  // Once per install: the flag is written before the event goes out.
  if (PlayerPrefs::GetInt(SDKInitializer::PREF_DEEPLINK_AF, 0) != 0) return;
  // The first non-empty payload finds 0, stores 1 and is sent; the next finds 1 and stops after
  // logging and parsing. The key belongs to SDKInitializer, so a nonzero value stored under it
  // elsewhere also holds this event back.
  PlayerPrefs::SetInt(SDKInitializer::PREF_DEEPLINK_AF, 1);
  GameAnalytics::LogEventFirebase("appsflyer_conversion_data", parameters);
}

void AppsFlyersInitializer::onConversionDataFail(const std::string& error) {
  AttributionService::Global().AFLog("didReceiveConversionDataWithError", error);
}

// Unlike the conversion data, this has no stored flag: each non-empty payload sends an event.
void AppsFlyersInitializer::onAppOpenAttribution(const std::string& attributionData) {
  AttributionService::Global().AFLog("onAppOpenAttribution", attributionData);
  if (attributionData.empty()) return;
  AttributionData data = AttributionService::CallbackStringToDictionary(attributionData);
  GameAnalytics::LogEventFirebase("appsflyer_attribution_data",
                                  SDKInitializer::ToEventParameters(data, "attributionData"));
}

void AppsFlyersInitializer::onAppOpenAttributionFailure(const std::string& error) {
  AttributionService::Global().AFLog("onAppOpenAttributionFailure", error);
}
