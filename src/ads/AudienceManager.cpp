// The audience download: one GET for the stored player, applied only on a 200 answer.
#include "ads/AudienceManager.h"

#include <nlohmann/json.hpp>

#include "ads/AudienceAdsManager.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/OutsideInput.h"
#include "services/OrvanePrefs.h"
#include "services/RestAPIConstant.h"
#include "services/RestClient.h"

namespace {
struct Following {
  bool subscribed = false;
};
}  // namespace

void AudienceManager::FollowPlayerIdentity() {
  bool& subscribed = GameContext::Current().Get<Following>().subscribed;
  if (subscribed) return;
  subscribed = true;
  OrvanePrefs::OnPlayerKnown().Add([] { AudienceManager::Instance().LoadAudienceDataFromServer(); });
}

void AudienceManager::LoadAudienceDataFromServer() {
  QueryParams query{{RestAPIConstant::PARAM_PLAYER_ID, std::to_string(OrvanePrefs::PlayerId())}};
  // The answer is routed through Instance(): the asset may have been reloaded while the request ran.
  RestClient::SendGetRequest(RestAPIConstant::API_AUDIENCE, query,
                             [](int64_t status, const std::string& message, const std::string& data) {
                               AudienceManager::Instance().OnRequestAudienceDataFromServerFinish(status, message, data);
                             });
}

void AudienceManager::OnRequestAudienceDataFromServerFinish(int64_t statusCode, const std::string& message,
                                                            const std::string& responseStr) {
  Console::Log("<color=cyan>----Load Audience " + std::to_string(statusCode) + " " + message + " " +
               LogPrefix(responseStr) + "</color>");
  if (statusCode == 200) LoadAudienceData(responseStr);
}

void AudienceManager::LoadAudienceData(const std::string& json) {
  nlohmann::json parsed;
  std::string error;
  if (!ParseOutsideJson(json, parsed, error)) {
    Console::LogError("LoadAudienceData: the audience data is " + error + ": " + LogPrefix(json));
    return;
  }
  // Text that is JSON but not an object has no "interstitials": it reads as an absent list.
  nlohmann::json interstitials;
  if (parsed.is_object()) {
    auto it = parsed.find("interstitials");
    if (it != parsed.end()) interstitials = *it;
  }
  Console::LogDebug("<color=cyan>" + LogPrefix(DumpOutside(interstitials)) + "</color>");
  AudienceAdsManager::Instance().LoadInterstitialData(interstitials);
}
