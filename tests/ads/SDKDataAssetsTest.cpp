// The outside services' settings: the shipped asset, its copy into the shared settings, bad members.
#include "ads/SDKDataAssets.h"
#include "platform/assets/Fields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AudienceAdsManager.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"

namespace {

// Follows the outside services' settings from JSON into SDKDataAssets and on to the shared
// GameSDKSettings::State(). A default-built SDKDataAssets holds the built-in values, reading JSON
// replaces the members it can, and ParseData copies the result into the shared state. The fixture
// gives each test its own context and engine. The last test stands outside it and checks the
// shipped interstitial defaults instead.
class SDKDataAssetsTest : public ::testing::Test {
 protected:
  GameContext context;
  Engine engine;
};

TEST_F(SDKDataAssetsTest, ParseDataCopiesTheSharedValuesAndLeavesTheOtherPlatformsOut) {
  SDKDataAssets assets;
  assets.policyUrl = "https://p.example";
  assets.MaxSdkKey = "K";
  assets.MAXBannerAdUnitId = "banner";
  assets.OpenAdUnitId = "open";
  // Differs from the plain banner id, so copying the wrong one would show in the check of
  // MAXBannerAdUnitId.
  assets.MAXBannerAdUnitIdiOS = "ios-banner";
  assets.ParseData();
  EXPECT_EQ(GameSDKSettings::State().policyUrl, "https://p.example");
  EXPECT_EQ(GameSDKSettings::State().MaxSdkKey, "K");
  EXPECT_EQ(GameSDKSettings::State().MAXBannerAdUnitId, "banner");
  EXPECT_EQ(GameSDKSettings::State().OpenAdUnitId, "open");
  // Never assigned above, so the built-in value must come through the copy.
  EXPECT_EQ(GameSDKSettings::State().appsflyerKey, SDKDataDefaults::appsflyerKey);
}

TEST_F(SDKDataAssetsTest, TheShippedAssetMatchesTheBuiltInValuesAndTheirForms) {
  // The shared settings are used before the asset is copied: the two must not disagree.
  const SDKDataAssets& shipped = SDKDataAssets::Instance();
  shipped.ParseData();
  SDKDataAssets builtIn;
  EXPECT_EQ(shipped.appsflyerKey, builtIn.appsflyerKey);
  EXPECT_EQ(shipped.appleAppId, builtIn.appleAppId);
  EXPECT_EQ(shipped.MaxSdkKey, builtIn.MaxSdkKey);
  EXPECT_EQ(shipped.MAXInterstitialAdUnitId, builtIn.MAXInterstitialAdUnitId);
  EXPECT_EQ(shipped.OpenAdUnitId, builtIn.OpenAdUnitId);
  EXPECT_EQ(shipped.policyUrl, builtIn.policyUrl);
  // The comparisons above would pass if both sides held the same mistake; the lengths also catch a
  // value cut short in both.
  EXPECT_EQ(shipped.appsflyerKey.size(), 22u);
  EXPECT_EQ(shipped.appleAppId.size(), 10u);
  EXPECT_EQ(shipped.MaxSdkKey.size(), 86u);
  for (const std::string& unit :
       {shipped.MAXRewardedAdUnitId, shipped.MAXInterstitialAdUnitId, shipped.MAXBannerAdUnitId}) {
    EXPECT_EQ(unit.size(), 16u);
    // The search finds nothing only when every character is in the set, so an uppercase digit or a
    // stray space fails.
    EXPECT_EQ(unit.find_first_not_of("0123456789abcdef"), std::string::npos) << unit;
  }
}

TEST_F(SDKDataAssetsTest, AMemberOfTheWrongTypeIsLoggedAndKeepsItsValue) {
  struct Probe : SDKDataAssets {
    void Load(const nlohmann::json& j) { Read(Fields(j, "settings/SDKDataAssets")); }
  } probe;
  Console::Capture log;
  // A number where a string is expected, next to a valid member that must still be read.
  probe.Load(nlohmann::json{{"appleAppId", 1234567890}, {"MaxSdkKey", "abc"}});
  EXPECT_EQ(probe.appleAppId, SDKDataDefaults::appleAppId);
  EXPECT_EQ(probe.MaxSdkKey, "abc");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "appleAppId"));
}

TEST(AudienceAdsManagerAssetTest, TheShippedDefaultTableHoldsTheGameAndPausePlacements) {
  GameContext context;
  Engine engine;
  AudienceAdsManager& rules = AudienceAdsManager::Instance();
  EXPECT_EQ(rules.GetPositionName(1), "InGame");
  // No server data has been loaded, so the answer comes from the default table.
  EXPECT_TRUE(rules.CheckCanShowPauseAds());
  // The audience download tests expect this same 25 after an ignored answer.
  EXPECT_EQ(rules.timeInterval, 25);
  EXPECT_EQ(rules.firstDelay, 60);
}

}  // namespace
