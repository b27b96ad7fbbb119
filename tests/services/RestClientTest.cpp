// The game-services REST client against a real server on 127.0.0.1: the exact request line, the headers
// on every request, when a body is sent, and what the callback hears when no answer comes.
#include "services/RestClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "services/GameServicesSettings.h"

namespace {

// Sends requests through the REST client's static functions and compares what the loopback server
// recorded with what the callback received. The fixture points the client at its own server before
// a test and cancels open requests after it. Run turns the asynchronous call into a plain return
// value by pumping the engine until the callback has stored an Answer. The base URL override and
// the settings are shared by the whole process, so tests that change them depend on the order of
// those calls.
struct Answer {
  // Differs from 0, the status of a request that got no answer, so a callback that never ran can
  // be told apart.
  int64_t status = -1;
  std::string message;
  std::string data;
};

class RestClientTest : public ::testing::Test {
 protected:
  void SetUp() override { RestClient::SetBaseUrl(server.BaseUrl()); }
  // Runs before the fixture's members are destroyed, so open requests are cancelled while the
  // server and engine still exist.
  void TearDown() override { HttpClient::Global().CancelAll(); }

  // Runs the request and pumps frames until the callback ran.
  Answer Run(const std::function<void(OnRequestFinished)>& send) {
    std::optional<Answer> got;
    send([&](int64_t status, const std::string& message, const std::string& data) {
      got = Answer{status, message, data};
    });
    EXPECT_TRUE(PumpFramesUntil(engine, [&] { return got.has_value(); }));
    // If the wait gave up, the default Answer with status -1 comes back instead of an access to an
    // empty optional.
    return got.value_or(Answer{});
  }

  // Members are destroyed in reverse order: the server first, then the engine, and the context
  // last.
  GameContext context;
  Engine engine;
  TestHttpServer server;
};

TEST(RestClientUrlTest, FormEncodesTheQueryAndAddsNoQuestionMarkWhenEmpty) {
  // The trailing slash is dropped, because the path brings its own: the result has "/v4/x", not
  // "//v4/x".
  RestClient::SetBaseUrl("https://games.example/");
  struct Case {
    QueryParams query;
    std::string url;
  };
  // Parameters keep the order given, so b stays ahead of a. A space becomes "+", reserved
  // characters are percent-encoded, and "ü" is encoded as its two UTF-8 bytes, C3 and BC. The
  // marks "-_.~" pass unchanged.
  std::vector<Case> cases{
      {{}, "https://games.example/v4/x"},
      {{{"playerId", "42"}}, "https://games.example/v4/x?playerId=42"},
      {{{"b", "2"}, {"a", "1"}}, "https://games.example/v4/x?b=2&a=1"},
      {{{"name", "Ann Lee"}, {"q", "a&b=c/d?"}}, "https://games.example/v4/x?name=Ann+Lee&q=a%26b%3Dc%2Fd%3F"},
      {{{"city", "Zürich"}, {"k", "-_.~"}}, "https://games.example/v4/x?city=Z%C3%BCrich&k=-_.~"},
      {{{"empty", ""}}, "https://games.example/v4/x?empty="},
  };
  for (const Case& c : cases) EXPECT_EQ(RestClient::BuildUrl("/v4/x", c.query), c.url);
  // The override is static and would otherwise stay in force for whatever test runs next in this
  // process.
  RestClient::ClearBaseUrlOverride();
}

TEST_F(RestClientTest, SendsTheExactUrlAndTheClientHeadersOnEveryRequest) {
  Console::Capture log;
  Run([](OnRequestFinished cb) { RestClient::SendGetRequest("/v4/games/players/audiencewelfare", {}, cb); });
  Run([](OnRequestFinished cb) {
    RestClient::SendGetRequest("/v4/games/players/audiencewelfare", {{"playerId", "7"}, {"tag", "a b"}}, cb);
  });
  Run([](OnRequestFinished cb) { RestClient::SendPostRequest("/v3/games/players", "", cb); });
  Run([](OnRequestFinished cb) { RestClient::SendPostRequest("/v3/games/players", R"({"a":1})", cb); });

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].target, "/v4/games/players/audiencewelfare");
  EXPECT_EQ(seen[1].target, "/v4/games/players/audiencewelfare?playerId=7&tag=a+b");
  EXPECT_EQ(seen[2].method, "POST");
  // Covers GET and POST, with and without query or body, so the headers cannot depend on the kind
  // of request.
  for (const RecordedRequest& r : seen) {
    EXPECT_EQ(r.Header("pn"), GameServicesSettings::Instance().packageName) << r.target;
    EXPECT_EQ(r.Header("p"), "1") << r.target;
  }
  EXPECT_TRUE(log.Contains("rest request url: " + server.BaseUrl() + "/v4/games/players/audiencewelfare?playerId=7"));
}

TEST_F(RestClientTest, ContentTypeAndBodyOnlyForANonEmptyPostOrPutBody) {
  struct Case {
    const char* method;
    const char* json;
    bool sendsBody;
  };
  std::vector<Case> cases{
      {"POST", R"({"name":"x"})", true},
      {"PUT", R"({"n":1})", true},
      {"POST", "", false},
      {"GET", R"({"ignored":true})", false},
      {"DELETE", R"({"ignored":true})", false},
  };
  for (const Case& c : cases) {
    Run([&](OnRequestFinished cb) { RestClient::SendRequest(c.method, "/v1/thing", {}, c.json, cb); });
  }
  // Run waits for one answer before the next request goes out, so entry i in the server's record
  // belongs to case i.
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].method) + " " + cases[i].json);
    EXPECT_EQ(seen[i].method, cases[i].method);
    EXPECT_EQ(seen[i].HasHeader("Content-Type"), cases[i].sendsBody);
    if (cases[i].sendsBody) {
      EXPECT_EQ(seen[i].Header("Content-Type"), "application/json");
      EXPECT_EQ(seen[i].body, cases[i].json);
    } else {
      EXPECT_EQ(seen[i].body, "");
    }
  }
}

TEST_F(RestClientTest, HttpStatusesReachTheCallbackWithAnEmptyMessage) {
  for (int status : {200, 404, 500}) {
    // The status is repeated in the body, as in {"s":404}, which proves that the body belongs to
    // this answer. An error status still counts as an answer, so the message stays empty.
    server.Respond(status, R"({"s":)" + std::to_string(status) + "}");
    Answer a = Run([](OnRequestFinished cb) { RestClient::SendGetRequest("/v4/x", {}, cb); });
    EXPECT_EQ(a.status, status);
    EXPECT_EQ(a.message, "");
    EXPECT_EQ(a.data, R"({"s":)" + std::to_string(status) + "}");
  }
}

TEST_F(RestClientTest, NoAnswerGivesStatusZeroWithTheTransportError) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* messageContains;
  };
  // The first fragment leaves out the initial letter and so matches both "Connect" and "connect".
  std::vector<Case> cases{
      {"server down", [] { RestClient::SetBaseUrl("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())); },
       "onnect"},
      {"answer slower than the time-out",
       [&] {
         // The answer takes 5 seconds against a limit of 0.2, so the time-out must come first.
         // Both values stay set for the last case, which contacts no server.
         server.Delay(5);
         GameServicesSettings::Instance().timeoutSeconds = 0.2;
       },
       "timed out"},
      {"no server configured", [] { RestClient::SetBaseUrl(""); }, "No game-services address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    Answer a = Run([](OnRequestFinished cb) { RestClient::SendPostRequest("/v3/games/players", "{}", cb); });
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.message.find(c.messageContains), std::string::npos) << a.message;
    // The first and last cases replace the address, so it is put back after each case.
    RestClient::SetBaseUrl(server.BaseUrl());
  }
}

TEST_F(RestClientTest, WithoutAServerTheFailureComesOnTheNextFrameNotInsideTheCall) {
  RestClient::SetBaseUrl("");
  bool called = false;
  RestClient::SendGetRequest("/v4/x", {{"playerId", "1"}},
                             [&](int64_t, const std::string&, const std::string&) { called = true; });
  // Callers may rely on the call returning before their callback runs, even when the failure is
  // known at once.
  EXPECT_FALSE(called);
  engine.RunFrames(1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RestClientTest, TheSettingsAddressIsUsedUnlessOverridden) {
  // SetUp installed an override, which would hide the settings' address.
  RestClient::ClearBaseUrlOverride();
  GameServicesSettings::Instance().baseUrl = server.BaseUrl() + "/";
  EXPECT_EQ(RestClient::BaseUrl(), server.BaseUrl());
  Answer a = Run([](OnRequestFinished cb) { RestClient::SendGetRequest("/v4/x", {}, cb); });
  EXPECT_EQ(a.status, 200);
  // The settings still hold the server's address here, so this shows that the override takes
  // precedence.
  RestClient::SetBaseUrl("http://127.0.0.1:1");
  EXPECT_EQ(RestClient::BaseUrl(), "http://127.0.0.1:1");
}

}  // namespace
