// The audience download against a real server on 127.0.0.1: the request for the stored player, and
// which answers change the interstitial rules.
#include "ads/AudienceManager.h"

#include <gtest/gtest.h>

#include "ads/AudienceAdsManager.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "services/GameServicesSettings.h"
#include "services/OrvanePrefs.h"
#include "services/RestClient.h"

namespace {

// Checks the path from a stored player id to the interstitial rules: one test lets the id trigger
// a real download over loopback, the other hands answers straight to the finish handler. Both read
// the result from AudienceAdsManager::Instance(). The body below carries an interval of 30 where a
// fresh launch has 25, so an applied answer can be told from an ignored one.
constexpr const char* kAudience =
    R"({"interstitials":[{"positionId":1,"name":"InGame","interval":30,"firstDelay":45,"rewardVideoInterval":10,)"
    R"("intervalInGame":90,"mediations":{"maxapplovin":1}}]})";

class AudienceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&store);
    AudienceManager::FollowPlayerIdentity();  // as the advert layer's start-up does
    // Has to come before a test stores a player id, because storing it starts the request to this
    // address.
    RestClient::SetBaseUrl(server.BaseUrl());
  }
  // Runs before the fixture's members are destroyed, so pending requests are cancelled while the
  // server and engine still exist.
  void TearDown() override { HttpClient::Global().CancelAll(); }

  GameContext context;
  Engine engine;
  MemoryPrefStore store;
  TestHttpServer server;
};

TEST_F(AudienceManagerTest, StoringAPlayerIdDownloadsThatPlayersAudience) {
  server.Respond(200, kAudience);
  OrvanePrefs::SetPlayerId(42);
  AudienceAdsManager& rules = AudienceAdsManager::Instance();
  ASSERT_TRUE(PumpFramesUntil(engine, [&] { return rules.loadInterstialDataDone; }));

  // Storing the id once must lead to one request, not a repeated download.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].target, "/v4/games/players/audiencewelfare?playerId=42");
  EXPECT_EQ(rules.timeInterval, 30);
  EXPECT_EQ(rules.firstDelay, 45);
  EXPECT_EQ(rules.timeIntervalInGame, 90);
  EXPECT_EQ(rules.GetPositionName(1), "InGame");
}

TEST_F(AudienceManagerTest, OnlyAParsable200AnswerChangesTheRules) {
  struct Case {
    const char* name;
    int64_t status;
    const char* body;
    bool applied;
  };
  std::vector<Case> cases{
      {"200 with rules", 200, kAudience, true},
      {"server error", 500, kAudience, false},
      {"no response", 0, "", false},
      {"200 that is not JSON", 200, "<html>", false},
      // Used to overflow the stack in the log's dump at every launch.
      {"200 nested 100,000 deep", 200, nullptr, false},
  };
  // Stands in for the null body in the table. Its brackets balance, so the depth is what is being
  // tested.
  const std::string deep = "{\"interstitials\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameContext launch;  // the rules as a fresh launch has them
    Console::Capture log;
    // Calling the handler directly allows status 0, which no HTTP server could send.
    AudienceManager::Instance().OnRequestAudienceDataFromServerFinish(c.status, "", c.body ? c.body : deep);
    AudienceAdsManager& rules = AudienceAdsManager::Instance();
    EXPECT_EQ(rules.loadInterstialDataDone, c.applied);
    EXPECT_EQ(rules.timeInterval, c.applied ? 30 : 25);
    EXPECT_TRUE(log.Contains("<color=cyan>----Load Audience " + std::to_string(c.status)));
    // The deep body has over 200,000 characters, so logging it whole would break this bound.
    for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 1000u) << "an answer is logged as a short prefix";
  }
}

}  // namespace
