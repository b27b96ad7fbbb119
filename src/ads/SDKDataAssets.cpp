// Reading the outside services' settings asset and copying it into GameSDKSettings.
#include "ads/SDKDataAssets.h"

#include <nlohmann/json.hpp>

#include "platform/base/Console.h"

namespace {
// A member that is present but not text is a mistake in the file: say so and keep the value.
void ReadText(const nlohmann::json& j, const char* key, std::string& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string()) {
    field = it->get<std::string>();
  } else {
    Console::LogError(std::string("SDKDataAssets: \"") + key + "\" is not a text");
  }
}
}  // namespace

void SDKDataAssets::Read(const nlohmann::json& j) {
  ReadText(j, "policyUrl", policyUrl);
  ReadText(j, "termOfUseUrl", termOfUseUrl);
  ReadText(j, "appsflyerKey", appsflyerKey);
  ReadText(j, "appleAppId", appleAppId);
  ReadText(j, "MaxSdkKey", MaxSdkKey);
  ReadText(j, "MAXRewardedAdUnitId", MAXRewardedAdUnitId);
  ReadText(j, "MAXInterstitialAdUnitId", MAXInterstitialAdUnitId);
  ReadText(j, "MAXBannerAdUnitId", MAXBannerAdUnitId);
  ReadText(j, "AdsManagerKey", AdsManagerKey);
  ReadText(j, "RewardedAdUnitId", RewardedAdUnitId);
  ReadText(j, "InterstitialAdUnitId", InterstitialAdUnitId);
  ReadText(j, "BannerAdUnitId", BannerAdUnitId);
  ReadText(j, "OpenAdUnitId", OpenAdUnitId);
  ReadText(j, "MaxSdkKeyiOS", MaxSdkKeyiOS);
  ReadText(j, "MAXRewardedAdUnitIdiOS", MAXRewardedAdUnitIdiOS);
  ReadText(j, "MAXInterstitialAdUnitIdiOS", MAXInterstitialAdUnitIdiOS);
  ReadText(j, "MAXBannerAdUnitIdiOS", MAXBannerAdUnitIdiOS);
}

void SDKDataAssets::ParseData() const {
  GameSDKSettings::State().policyUrl = policyUrl;
  GameSDKSettings::State().termOfUseUrl = termOfUseUrl;
  GameSDKSettings::State().appsflyerKey = appsflyerKey;
  GameSDKSettings::State().appleAppId = appleAppId;
  GameSDKSettings::State().MaxSdkKey = MaxSdkKey;
  GameSDKSettings::State().MAXRewardedAdUnitId = MAXRewardedAdUnitId;
  GameSDKSettings::State().MAXInterstitialAdUnitId = MAXInterstitialAdUnitId;
  GameSDKSettings::State().MAXBannerAdUnitId = MAXBannerAdUnitId;
  GameSDKSettings::State().AdsManagerKey = AdsManagerKey;
  GameSDKSettings::State().RewardedAdUnitId = RewardedAdUnitId;
  GameSDKSettings::State().InterstitialAdUnitId = InterstitialAdUnitId;
  GameSDKSettings::State().BannerAdUnitId = BannerAdUnitId;
  GameSDKSettings::State().OpenAdUnitId = OpenAdUnitId;
}
