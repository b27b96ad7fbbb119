// The local analytics service: its start on each configured path, answered off the main thread, and the
// events and user ids it writes to analytics.jsonl.
#include "platform/outside/LocalAnalyticsService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "OutsideServicesFixture.h"

namespace {

// The tests configure the local analytics service, let its worker thread answer dependency checks,
// and log events that they read back both from memory and from the data folder. The service comes
// from Local(), looked up after the base class has built its game context and before SetUp has
// chosen the folder. Answers arrive on another thread, so the tests wait by polling atomics or by
// sleeping. Event calls are checked straight after they return, with no wait in between.
class LocalAnalyticsServiceTest : public OutsideServicesFixture {
 protected:
  LocalAnalyticsService& service = *LocalAnalyticsService::Local();
};

// Runs the check and, when it asks for one, the repair and the second check, as the game does.
struct StartResult {
  // Both results begin at a status that no case expects, so an answer that never arrived cannot
  // pass for a right one.
  DependencyStatus first = DependencyStatus::UnavailableOther;
  DependencyStatus afterRepair = DependencyStatus::UnavailableOther;
  bool repairAsked = false;
  std::thread::id answeredOn;
};

TEST_F(LocalAnalyticsServiceTest, StartAnswersAsConfiguredOnAWorkerThread) {
  struct Case {
    LocalAnalyticsService::StartMode mode;
    DependencyStatus first, afterRepair;
  };
  const Case cases[] = {
      {LocalAnalyticsService::StartMode::Available, DependencyStatus::Available, DependencyStatus::Available},
      {LocalAnalyticsService::StartMode::NeedsRepair, DependencyStatus::UnavailableMissing,
       DependencyStatus::Available},
      {LocalAnalyticsService::StartMode::RepairFails, DependencyStatus::UnavailableMissing,
       DependencyStatus::UnavailableMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The cases share one service, so the state left by the previous case is dropped before the
    // new settings go in.
    service.Reset();
    LocalAnalyticsService::Settings s;
    s.start = c.mode;
    s.checkLatencySeconds = s.repairLatencySeconds = 0;
    service.Configure(s);

    // The callbacks write r from the worker thread. Setting done last, as an atomic, makes the
    // other fields visible to the test thread once it reads true.
    std::atomic<bool> done{false};
    StartResult r;
    // The three calls are nested because each one may start only after the answer before it. The
    // repair also runs in the Available case, where it must leave the status as it was.
    service.CheckDependencies([&](DependencyStatus first) {
      r.first = first;
      r.answeredOn = std::this_thread::get_id();
      service.FixDependencies([&] {
        service.CheckDependencies([&](DependencyStatus again) {
          r.afterRepair = again;
          done = true;
        });
      });
    });
    // Waits at least one second in total (10000 steps of 100 microseconds) before the assertion
    // gives up.
    for (int i = 0; i < 10000 && !done; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_TRUE(done);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.afterRepair, c.afterRepair);
    EXPECT_NE(r.answeredOn, std::this_thread::get_id());
    // The instance has a name exactly when the last check succeeded, so RepairFails must leave it
    // empty.
    EXPECT_EQ(service.DefaultInstanceName().empty(), c.afterRepair != DependencyStatus::Available);
  }
}

TEST_F(LocalAnalyticsServiceTest, HeldAnswersWaitAndShutdownDropsThem) {
  LocalAnalyticsService::Settings s;
  s.checkLatencySeconds = 0;
  service.Configure(s);
  // The hold is set before the check is asked for, since with zero latency the answer could
  // otherwise get out first.
  service.HoldCompletions(true);
  std::atomic<int> answers{0};
  service.CheckDependencies([&](DependencyStatus) { ++answers; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(service.PendingCompletions(), 1u);
  // Shutdown has to come before the hold is lifted. In the other order the waiting answer would be
  // free to run and the count could reach 1.
  service.Shutdown();
  service.HoldCompletions(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(service.PendingCompletions(), 0u);
}

TEST_F(LocalAnalyticsServiceTest, EventsAndUserIdsAreAppendedAsJsonLinesInOrder) {
  service.LogEvent("stage_start", {{"level", int64_t{3}}, {"test", std::string("True")}});
  service.SetUserId("17");
  service.LogEvent("ads_impression", {{"ad_revenue", 0.25}});

  auto lines = Lines(LocalAnalyticsService::FileName);
  ASSERT_EQ(lines.size(), 3u);
  // ordered_json keeps the members as they stand in the file, while plain json would sort them by
  // key and hide a wrong order.
  auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["event"], "stage_start");
  EXPECT_EQ(first["params"].dump(), R"({"level":3,"test":"True"})");  // parameter order kept
  EXPECT_EQ(nlohmann::json::parse(lines[1])["userId"], "17");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["ad_revenue"], 0.25);
  // The user id takes a line in the file but is no event: three lines, two names.
  EXPECT_EQ(service.EventNames(), (std::vector<std::string>{"stage_start", "ads_impression"}));

  // Without a data folder the events are kept in memory only.
  OutsideServices::SetDataFolder("");
  service.LogEvent("memory_only", {});
  // Lines reads through the fixture's own path, which SetDataFolder does not change, so it still
  // finds the three earlier lines.
  EXPECT_EQ(Lines(LocalAnalyticsService::FileName).size(), 3u);
  EXPECT_EQ(service.EventNames().back(), "memory_only");
}

// A long session neither grows memory without end (about 5 KB a level used to stay for good) nor fills
// the disk: memory keeps the latest records, the file is rotated at its limit.
TEST_F(LocalAnalyticsServiceTest, MemoryKeepsTheLatestEventsAndTheFileIsRotatedAtItsLimit) {
  const std::string padding(60000, 'p');
  // With 25 events more than memory keeps, e0 to e24 must drop out and e25 becomes the oldest.
  const size_t count = OutsideServices::RecordsKeptInMemory + 25;
  // The first 80 events carry 60000 characters apiece, about 4.8 MB together, to drive the file to
  // its limit. The rest are small.
  for (size_t i = 0; i < count; ++i)
    service.LogEvent("e" + std::to_string(i), {{"pad", i < 80 ? padding : std::string()}});
  const auto names = service.EventNames();
  ASSERT_EQ(names.size(), OutsideServices::RecordsKeptInMemory);
  EXPECT_EQ(names.front(), "e25");
  EXPECT_EQ(names.back(), "e" + std::to_string(count - 1));

  const auto file = folder / LocalAnalyticsService::FileName;
  const auto rotated = folder / (std::string(LocalAnalyticsService::FileName) + ".1");
  ASSERT_TRUE(std::filesystem::exists(rotated));
  EXPECT_LE(std::filesystem::file_size(file), OutsideServices::LineFileLimitBytes);
  // The rotated file has to fit the limit as well, so rotation must happen before the line that
  // would cross it is written.
  EXPECT_LE(std::filesystem::file_size(rotated), OutsideServices::LineFileLimitBytes);
  auto lines = Lines(LocalAnalyticsService::FileName);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "e" + std::to_string(count - 1)) << "the latest line";
}

}  // namespace
