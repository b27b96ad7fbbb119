// The libcurl client against a real server on 127.0.0.1: completions on the frame start of the main
// thread, bodies and headers as given, and every way a request can end without an answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/base/GameContext.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/net/TestHttpServer.h"

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // Completions hold references to locals of the test body, which are gone by now, so whatever is
  // still in flight is dropped before the fixture's members are destroyed.
  void TearDown() override { client->CancelAll(); }

  // Sends and pumps frames until the completion ran.
  HttpResponse Roundtrip(HttpRequest request) {
    // Empty until the completion runs, which tells "no answer yet" apart from a response with
    // status 0. If pumping gives up, the test fails and the caller gets a default response.
    std::optional<HttpResponse> got;
    client->Send(std::move(request), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(PumpFramesUntil(engine, [&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
  }

  HttpRequest To(const std::string& path, const std::string& method = "GET") {
    HttpRequest r;
    r.method = method;
    r.url = server.BaseUrl() + path;
    return r;
  }

  // The declaration order matters: the context is built first, so it is current while the others
  // are made, and members are destroyed in reverse, so the client goes first and the context last.
  GameContext context;
  Engine engine;
  TestHttpServer server;
  std::unique_ptr<HttpClient> client = HttpClient::CreateCurlClient();
};

TEST_F(HttpClientTest, CompletesOnTheMainThreadAtAFrameStartNeverInsideSend) {
  server.Respond(200, R"({"ok":true})");
  bool done = false;
  std::thread::id completionThread;
  int framesStartedAtCompletion = -1;
  int framesStarted = 0;
  // Subscribed before the request is sent, so every frame start from here on is counted.
  engine.onFrameStart().Add([&] { ++framesStarted; });
  client->Send(To("/hello"), [&](const HttpResponse& r) {
    done = true;
    completionThread = std::this_thread::get_id();
    framesStartedAtCompletion = framesStarted;
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.body, R"({"ok":true})");
    EXPECT_EQ(r.error, "");
  });
  // However quickly the server answers, nothing may be delivered until a frame is pumped, so the
  // caller can finish its own set-up after Send returns.
  EXPECT_FALSE(done);
  EXPECT_EQ(client->InFlight(), 1u);
  ASSERT_TRUE(PumpFramesUntil(engine, [&] { return done; }));
  EXPECT_EQ(completionThread, std::this_thread::get_id());
  EXPECT_GE(framesStartedAtCompletion, 0);
  EXPECT_EQ(client->InFlight(), 0u);
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyExactlyAsGiven) {
  HttpRequest post = To("/items?x=1", "POST");
  post.headers = {{"X-Test", "yes"}, {"Content-Type", "application/json"}};
  post.body = R"({"a":1})";
  EXPECT_EQ(Roundtrip(post).statusCode, 200);

  // No headers are set on this request, so any content type the server sees would have been added
  // by the client.
  HttpRequest bare = To("/bare", "POST");
  bare.body = std::string(4096, 'b');  // large enough for libcurl to want "Expect: 100-continue"
  EXPECT_EQ(Roundtrip(bare).statusCode, 200);

  EXPECT_EQ(Roundtrip(To("/empty", "PUT")).statusCode, 200);

  // Each round trip ends before the next begins, so the server's list is in sending order and the
  // indexes below are dependable.
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/items?x=1");
  EXPECT_EQ(seen[0].body, R"({"a":1})");
  EXPECT_EQ(seen[0].Header("X-Test"), "yes");
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
  // No type of libcurl's own, no 100-continue round trip.
  EXPECT_EQ(seen[1].body.size(), 4096u);
  // libcurl labels a POST body as application/x-www-form-urlencoded by default, which would
  // misdescribe the body to the server.
  EXPECT_FALSE(seen[1].HasHeader("Content-Type"));
  EXPECT_FALSE(seen[1].HasHeader("Expect"));
  // An empty body is not sent at all.
  EXPECT_EQ(seen[2].method, "PUT");
  EXPECT_EQ(seen[2].body, "");
  EXPECT_FALSE(seen[2].HasHeader("Content-Type"));
}

// An empty error together with a non-zero status means the server did answer, so a 503 keeps its
// body for the caller to read.
TEST_F(HttpClientTest, AnHttpErrorStatusIsAResponseNotATransportFailure) {
  server.Respond(503, "busy");
  HttpResponse r = Roundtrip(To("/busy"));
  EXPECT_EQ(r.statusCode, 503);
  EXPECT_EQ(r.body, "busy");
  EXPECT_EQ(r.error, "");
}

// A 50 MB answer used to stay in memory whole (and be logged whole): past the request's limit the
// transfer stops and fails with an error that says so; an answer within the limit arrives intact.
TEST_F(HttpClientTest, AnAnswerPastTheLimitFailsAndKeepsNothing) {
  server.Respond(200, std::string(300000, 'x'));
  HttpRequest within = To("/big");
  // Exactly the size of the body, which shows that the limit is inclusive.
  within.maxResponseBytes = 300000;
  HttpResponse whole = Roundtrip(within);
  EXPECT_EQ(whole.statusCode, 200);
  EXPECT_EQ(whole.body.size(), 300000u);

  HttpRequest tight = To("/big");
  tight.maxResponseBytes = 1000;
  HttpResponse cut = Roundtrip(tight);
  // The server did send a 200, but a cut answer is reported like no answer at all: status 0, an
  // error and no partial body that could be mistaken for the whole.
  EXPECT_EQ(cut.statusCode, 0);
  EXPECT_EQ(cut.error, "The answer is larger than 1000 bytes");
  EXPECT_TRUE(cut.body.empty());
}

TEST_F(HttpClientTest, NoAnswerGivesStatusZeroAndTheTransportError) {
  struct Case {
    const char* name;
    std::function<HttpRequest()> make;
    // Only a fragment of the message, such as "onnect" or "ile", so the match does not depend on
    // whether the word starts with a capital.
    const char* errorContains;
  };
  int closedPort = ClosedLoopbackPort();
  // Far longer than the 0.2 second time-out of the slow row. The other rows never address this
  // server, so the delay does not hold them up.
  server.Delay(5);
  std::vector<Case> cases{
      {"server down",
       [&] {
         HttpRequest r;
         r.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
         return r;
       },
       "onnect"},
      {"answer slower than the time-out",
       [&] {
         HttpRequest r = To("/slow");
         r.timeoutSeconds = 0.2;
         return r;
       },
       "timed out"},
      {"no address", [] { return HttpRequest{}; }, "No address"},
      {"not an http address",
       [] {
         HttpRequest r;
         // libcurl can read local files through such addresses, so this row checks that a file
         // address ends as an error instead of returning the file's content.
         r.url = "file:///etc/hostname";
         return r;
       },
       "ile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResponse r = Roundtrip(c.make());
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << r.error;
  }
}

TEST_F(HttpClientTest, AnOfflineDeviceFailsAtOnceWithoutTouchingTheNetwork) {
  struct Case {
    const char* name;
    std::function<void()> goOffline;
  };
  std::vector<Case> cases{
      {"forced offline", [] { Reachability::SetForcedOffline(true); }},
      {"device reports no network", [] { Reachability::SetSource([] { return NetworkReachability::NotReachable; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.goOffline();
    EXPECT_FALSE(Reachability::IsReachable());
    HttpResponse r = Roundtrip(To("/x"));
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_NE(r.error.find("offline"), std::string::npos) << r.error;
    // Both settings are put back after each row, whichever one it changed. The checks above do not
    // leave the loop when they fail, so the offline state cannot leak into the next row or the
    // last request.
    Reachability::SetForcedOffline(false);
    Reachability::SetSource(nullptr);
  }
  // An error alone could also come from a failed attempt; the server's empty list shows that no
  // request reached it.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Roundtrip(To("/back")).statusCode, 200);
}

TEST_F(HttpClientTest, ACancelledRequestNeverCompletes) {
  // The delay keeps both requests unanswered while the first is cancelled.
  server.Delay(0.3);
  bool cancelledRan = false, otherRan = false;
  HttpRequestId id = client->Send(To("/a"), [&](const HttpResponse&) { cancelledRan = true; });
  client->Send(To("/b"), [&](const HttpResponse&) { otherRan = true; });
  client->Cancel(id);
  // The cancelled request leaves the count at once, without waiting for a frame.
  EXPECT_EQ(client->InFlight(), 1u);
  // The second request was sent later and waits just as long, so once it completes the first would
  // have had its chance too. The three extra frames give a late completion room to show itself.
  ASSERT_TRUE(PumpFramesUntil(engine, [&] { return otherRan; }));
  engine.RunFrames(3);
  EXPECT_FALSE(cancelledRan);
}

TEST_F(HttpClientTest, ACompletionMayStartTheNextRequest) {
  std::vector<int64_t> statuses;
  client->Send(To("/first"), [&](const HttpResponse& r) {
    statuses.push_back(r.statusCode);
    // This Send runs while the client is still delivering the first completion, so the client must
    // cope with its set of requests changing at that moment.
    client->Send(To("/second"), [&](const HttpResponse& r2) { statuses.push_back(r2.statusCode); });
  });
  ASSERT_TRUE(PumpFramesUntil(engine, [&] { return statuses.size() == 2; }));
  EXPECT_EQ(statuses, (std::vector<int64_t>{200, 200}));
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[1].target, "/second");
}

TEST(HttpClientEngineTest, FollowsANewEngineAfterTheOldOneIsGone) {
  TestHttpServer server;
  auto client = HttpClient::CreateCurlClient();
  HttpRequest request;
  request.url = server.BaseUrl() + "/x";
  // The client outlives each engine, which is destroyed at the end of its round. The second round
  // completes only if the client moves to the new engine's frames instead of staying tied to the
  // first.
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    Engine engine;
    bool done = false;
    client->Send(request, [&](const HttpResponse&) { done = true; });
    EXPECT_TRUE(PumpFramesUntil(engine, [&] { return done; }));
  }
}

}  // namespace
