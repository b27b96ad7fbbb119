// The local game-services server: registration kept in its SQLite file across restarts, the audience
// file answered as written, refusals of malformed requests, and the executable's command line.
#include "GameServicesDevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

// Runs the development server inside the test process on a free port and talks to it over real
// HTTP, then once more as a separate executable. Start opens the database in the test's own
// folder, so a second server started after the first has stopped finds the same players. Register
// posts a player and returns the parsed answer. These two headers go with requests that are meant
// to pass the server's header check; one case leaves them out to be refused.
const httplib::Headers kClientHeaders{{"pn", "com.spirebound.game"}, {"p", "1"}};

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("game-services-dev-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string File(const std::string& name) const { return (folder / name).string(); }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // following request reads it.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }

  // Starts a server on a free port over the test's database; fails the test when it cannot.
  std::unique_ptr<GameServicesDevServer> Start(const std::string& audience = "") {
    auto server = std::make_unique<GameServicesDevServer>();
    std::string error;
    // Port 0 asks for any free port; callers read the actual one from Port().
    EXPECT_TRUE(server->Start({File("players.sqlite"), audience, 0}, error)) << error;
    return server;
  }
  static nlohmann::json Register(int port, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post("/v3/games/players", kClientHeaders, body, "application/json");
    EXPECT_TRUE(res);
    // Without an answer there is no body to read, so the caller gets a JSON null.
    if (!res) return nullptr;
    EXPECT_EQ(res->status, 200) << res->body;
    // The last argument turns parse exceptions off: an unreadable body gives a discarded value
    // instead of ending the test with a throw.
    return nlohmann::json::parse(res->body, nullptr, false);
  }

  fs::path folder;
};

TEST_F(DevServerTest, RegistrationsAreNumberedAndKeptAcrossRestarts) {
  auto server = Start();
  // A null name counts as no name, so the server builds "Player1" from the new id. The dIdentifier
  // sent comes back as deviceId.
  nlohmann::json first = Register(server->Port(), R"({"name":null,"dIdentifier":"abc","afid":"default"})");
  nlohmann::json second = Register(server->Port(), R"({"name":"Ann"})");
  EXPECT_EQ(first["playerId"], 1);
  EXPECT_EQ(first["deviceId"], "abc");
  EXPECT_EQ(first["name"], "Player1");
  EXPECT_EQ(second["playerId"], 2);
  EXPECT_EQ(second["name"], "Ann");
  // No identifier was sent, so the server has to supply a non-empty one itself.
  EXPECT_TRUE(second["deviceId"].is_string() && !second["deviceId"].get<std::string>().empty());
  server->Stop();

  auto restarted = Start();
  EXPECT_EQ(restarted->PlayerCount(), 2);
  // Numbering goes on from the two stored players rather than starting again at 1.
  EXPECT_EQ(Register(restarted->Port(), "{}")["playerId"], 3);
}

TEST_F(DevServerTest, AnswersTheAudienceFileAsWrittenToKnownPlayersOnly) {
  const std::string audience = R"({"interstitials":[{"positionId":7,"name":"X","interval":5}]})";
  Write("audience.json", audience);
  auto server = Start(File("audience.json"));
  Register(server->Port(), "{}");
  httplib::Client client("127.0.0.1", server->Port());

  auto res = client.Get("/v4/games/players/audiencewelfare?playerId=1", kClientHeaders);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // Compared as text, not as parsed JSON, so key order and spacing have to survive too.
  EXPECT_EQ(res->body, audience);

  Write("audience.json", R"({"interstitials":[]})");  // edited while running: the next answer follows
  res = client.Get("/v4/games/players/audiencewelfare?playerId=1", kClientHeaders);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, R"({"interstitials":[]})");
}

TEST_F(DevServerTest, RefusesMalformedRequests) {
  auto server = Start();
  Register(server->Port(), "{}");
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    const char* name;
    std::function<httplib::Result()> send;
    int status;
  };
  auto post = [&](const std::string& body) {
    // The body is captured by copy because the request is sent later, when the argument no longer
    // exists.
    return [&client, body] { return client.Post("/v3/games/players", kClientHeaders, body, "application/json"); };
  };
  auto audience = [&](const std::string& query) {
    return [&client, query] { return client.Get("/v4/games/players/audiencewelfare" + query, kClientHeaders); };
  };
  // "1x" must be refused as a whole: reading only its leading digit would find player 1, who is
  // registered, and answer 200. Player 99 is well formed but unknown, hence 404 rather than 400.
  std::vector<Case> cases{
      {"array body", post("[1]"), 400},
      {"number body", post("5"), 400},
      {"not JSON", post("{oops"), 400},
      {"empty body", post(""), 400},
      {"no client headers", [&] { return client.Post("/v3/games/players", "{}", "application/json"); }, 400},
      {"no player id", audience(""), 400},
      {"player id not a number", audience("?playerId=1x"), 400},
      {"unknown player", audience("?playerId=99"), 404},
      {"unknown path", [&] { return client.Get("/v9/nothing", kClientHeaders); }, 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = c.send();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_TRUE(nlohmann::json::parse(res->body, nullptr, false).contains("error")) << res->body;
  }
  // Only the registration made at the start counts; no refused request left a row behind.
  EXPECT_EQ(server->PlayerCount(), 1);
}

TEST_F(DevServerTest, DoesNotStartOnAnUnusableAudienceFileOrDatabase) {
  // Valid JSON, but an array where an object is needed.
  Write("list.json", "[1,2]");
  struct Case {
    const char* name;
    GameServicesDevServer::Options options;
  };
  std::vector<Case> cases{
      {"audience not an object", {File("a.sqlite"), File("list.json"), 0}},
      {"audience missing", {File("b.sqlite"), File("none.json"), 0}},
      {"database in a missing folder", {File("no/such/dir/c.sqlite"), "", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameServicesDevServer server;
    std::string error;
    EXPECT_FALSE(server.Start(c.options, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(DevServerTest, TheExecutablePrintsItsFreePortAndStopsOnSigterm) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child's standard output becomes the pipe. execl returns only on failure, and _exit then
  // leaves without running the test framework's clean-up in the copied process.
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    std::string db = File("exe.sqlite");
    ::execl(GAME_SERVICES_DEV_EXE, GAME_SERVICES_DEV_EXE, "--port", "0", "--db", db.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent has closed its own write end, so if the child dies early fgets sees the end of the
  // stream instead of waiting for ever.
  FILE* stream = ::fdopen(out[0], "r");
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
  std::string text(line);
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  int port = std::stoi(text.substr(prefix.size()));
  EXPECT_GT(port, 0);

  EXPECT_EQ(Register(port, "{}")["playerId"], 1);

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // True only for a normal exit. A process killed by SIGTERM's default action would fail here, so
  // the executable has to handle the signal.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Closed only after the child is gone, so a late message from it never meets a pipe without a
  // reader.
  std::fclose(stream);
}

}  // namespace
