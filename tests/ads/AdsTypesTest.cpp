// The "ads_config" record: its built-in JSON (the remote default), members read over the defaults, and
// texts that must fall back to the defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/AdsTypes.h"

namespace {

// Checks the advert configuration record by itself, with no engine or controller. ToJson writes
// the built-in defaults; FromJson fills the record passed to it, lays the given members over the
// defaults, and on failure returns false with an error text and a record reset to the defaults.
TEST(AdsNetworksConfigTest, BuiltInJsonListsTheMembersInOrderWithTheDefaults) {
  // ordered_json keeps the members as written; plain nlohmann::json sorts keys by name and would
  // hide their order.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(AdsNetworksConfig{}.ToJson());
  std::vector<std::string> members;
  for (auto& [key, value] : j.items()) members.push_back(key);
  EXPECT_EQ(members,
            (std::vector<std::string>{"indexType", "delayToFirstInter", "interInterval", "interDelayAfterRewarded",
                                      "positions", "adNetworks", "adsNetworksShowRate", "logNetwork"}));
  EXPECT_EQ(j["indexType"], 1);
  EXPECT_EQ(j["delayToFirstInter"], 60);
  EXPECT_EQ(j["adNetworks"], (std::vector<std::string>{"ironsource", "maxapplovin"}));
  EXPECT_EQ(j["adsNetworksShowRate"], (std::vector<double>{0.5, 0.5}));
}

TEST(AdsNetworksConfigTest, ReadsGivenMembersAndKeepsDefaultsForTheRest) {
  AdsNetworksConfig c;
  std::string error;
  ASSERT_TRUE(
      AdsNetworksConfig::FromJson(R"({"indexType":0,"interInterval":40,"adNetworks":["maxapplovin"]})", c, error));
  // The default is 1, so reading 0 here shows that the member was taken from the text.
  EXPECT_EQ(c.indexType, AdsNetworkIndexType::WATER_FALL);
  EXPECT_EQ(c.interInterval, 40);
  EXPECT_EQ(c.adNetworks, std::vector<std::string>{"maxapplovin"});
  EXPECT_EQ(c.delayToFirstInter, 60);
  EXPECT_EQ(c.interDelayAfterRewarded, 20);
}

TEST(AdsNetworksConfigTest, MalformedTextsFallBackToTheDefaults) {
  // Covers text that is not JSON, a wrong outer type, wrong member types, a fraction for a whole
  // number, and an index type outside the known values.
  const char* texts[] = {"",
                         "not json",
                         "[]",
                         R"({"interInterval":"25"})",
                         R"({"interInterval":2.5})",
                         R"({"adNetworks":[1,2]})",
                         R"({"indexType":7})",
                         R"({"adsNetworksShowRate":"half"})"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    AdsNetworksConfig c;
    // A value unlike the default 25 shows that a failed read resets the record and does not merely
    // leave it alone.
    c.interInterval = 99;
    std::string error;
    EXPECT_FALSE(AdsNetworksConfig::FromJson(text, c, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(c.interInterval, 25);
    EXPECT_EQ(c.adNetworks, AdsNetworksConfig{}.adNetworks);
  }
}

}  // namespace
