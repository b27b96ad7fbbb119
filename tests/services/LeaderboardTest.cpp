// Leaderboard records from the server's JSON, and the periodic leaderboard's info request against a real
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <optional>

#include "platform/base/GameContext.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "services/LeaderboardFetchPeriodicallyInfoTask.h"
#include "services/RestClient.h"
#include "util/JsonHelper.h"

namespace {

// The first test turns JSON text straight into records and needs neither server nor engine. The
// second points the REST client at a loopback server, lets the task send one request per case and
// pumps engine frames until one of the task's two callbacks has run. The base URL has to be set
// before the task sends.
TEST(LeaderboardDataTest, ReadsRecordsByMemberNameWithDefaultsForTheRest) {
  auto items = JsonHelper::FromJson<LeaderboardItem>(
      R"([{"playerId":4,"name":"Ann","score":9000000000,"rank":1,"clazz":2,"metadata":{"skin":3}},)"
      R"({"playerId":"five","countryCode":"VN"}])");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].playerId, 4);
  // 9000000000 is beyond the 32-bit range, so the score has to pass through parsing in a 64-bit
  // type.
  EXPECT_EQ(items[0].score, 9000000000);
  EXPECT_EQ(items[0].clazz, 2);
  EXPECT_EQ(items[0].metadata["skin"], 3);
  EXPECT_EQ(items[1].playerId, 0);  // wrong type: default
  // An absent clazz stays empty, which keeps it distinct from a clazz of 0.
  EXPECT_FALSE(items[1].clazz.has_value());
  EXPECT_EQ(items[1].countryCode, "VN");

  auto response = nlohmann::json::parse(R"({"status":"ongoing","items":[{"rank":3}]})").get<LeaderboardResponse>();
  EXPECT_EQ(response.status, "ongoing");
  ASSERT_EQ(response.items.size(), 1u);
  EXPECT_EQ(response.items[0].rank, 3);

  EXPECT_TRUE(JsonHelper::FromJson<LeaderboardItem>("not json").empty());
}

TEST(LeaderboardFetchTest, FetchInfoReportsSuccessOnlyForAReadable200) {
  GameContext context;
  Engine engine;
  TestHttpServer server;
  RestClient::SetBaseUrl(server.BaseUrl());
  struct Case {
    const char* name;
    int status;
    const char* body;
    bool succeeds;
    std::optional<int32_t> remain;
  };
  std::vector<Case> cases{
      {"info", 200, R"({"remainSeconds":120})", true, 120},
      {"no period running", 200, "{}", true, std::nullopt},
      {"not found", 404, R"({"error":"x"})", false, std::nullopt},
      {"200 that is not the record", 200, "[]", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Respond(c.status, c.body);
    // Stays empty until a callback runs, so the pump can tell "no answer yet" from a reported
    // failure.
    std::optional<bool> succeeded;
    std::optional<int32_t> remain;
    // Both callbacks write to this iteration's locals by reference, so the wait below must finish
    // before the iteration ends.
    LeaderboardFetchPeriodicallyInfoTask task(
        17, [&](const std::string&) { succeeded = false; },
        [&](const PeriodicallyLeaderboardInfo& info) {
          succeeded = true;
          remain = info.remainSeconds;
        });
    task.FetchInfo();
    ASSERT_TRUE(PumpFramesUntil(engine, [&] { return succeeded.has_value(); }));
    EXPECT_EQ(*succeeded, c.succeeds);
    EXPECT_EQ(remain, c.remain);
  }
  // The 17 given to the task becomes the path segment after "leaderboards".
  EXPECT_EQ(server.Requests().front().target, "/v3/games/leaderboards/17/scopes/periodically/info");
}

}  // namespace
