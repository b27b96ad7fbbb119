// The cheat-resistant clock, driven by scripted wall and monotonic clocks: it follows the wall clock forward,
// never answers earlier than before (in one run or after a restart), and saves its trusted time sparingly.
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Console.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {
// Counts the writes the clock makes.
class CountingStore : public MemoryPrefStore {
 public:
  void SetString(std::string_view key, std::string_view value) override {
    ++writes;
    MemoryPrefStore::SetString(key, value);
  }
  int writes = 0;
};

const DateTime T0 = DateTime::FromParts(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc);

class CheatClockTest : public ::testing::Test {
 protected:
  // A clock as one run of the game would make it, reading its sources from this fixture.
  std::unique_ptr<CheatClock> MakeClock(PrefStore* s) {
    return std::make_unique<CheatClock>(
        s, [this] { return wall; }, [this] { return mono; });
  }
  static double SecondsAfterT0(DateTime t) { return DateTime::SecondsBetween(t, T0); }

  CountingStore store;
  DateTime wall = T0;
  double mono = 100;
};

TEST_F(CheatClockTest, FollowsTheWallClockForwardAndNeverRunsBackInOneRun) {
  struct Step {
    double wallOffset;  // seconds from T0
    double mono;
    double expected;  // seconds from T0
  };
  const double day = 86400;
  const Step steps[] = {
      {0, 100, 0},      // first reading trusts the wall clock
      {10, 110, 10},    // normal running
      {-day, 115, 15},  // set back a day: last trusted + elapsed real time
      {-day, 120, 20},
      {18, 121, 21},            // put back, but still behind the real time elapsed
      {30, 122, 30},            // ahead of it again: followed
      {3 * day, 123, 3 * day},  // a forward jump is followed
      {40, 124, 3 * day + 1},   // going back after a forward jump does not undo it
      {40, 120, 3 * day + 1},   // a monotonic source stepping back never makes time go back
  };
  auto clock = MakeClock(&store);
  for (const Step& s : steps) {
    wall = T0.AddSeconds(s.wallOffset);
    mono = s.mono;
    EXPECT_DOUBLE_EQ(SecondsAfterT0(clock->UtcNow()), s.expected) << "wall " << s.wallOffset << " mono " << s.mono;
  }
}

TEST_F(CheatClockTest, ANewRunAfterTheClockWasSetBackAnswersAtLeastTheStoredTime) {
  {
    auto first = MakeClock(&store);
    first->UtcNow();
    wall = T0.AddSeconds(60);
    mono += 60;
    first->Persist();
  }
  // Next run: a new process (monotonic time restarts) with the device clock two days earlier.
  wall = T0.AddDays(-2);
  mono = 3;
  auto second = MakeClock(&store);
  EXPECT_DOUBLE_EQ(SecondsAfterT0(second->UtcNow()), 60);
  mono += 30;
  EXPECT_DOUBLE_EQ(SecondsAfterT0(second->UtcNow()), 90);

  // The stored time also guards a clock whose sources are the defaults.
  CheatClock system(&store);
  EXPECT_GE(system.UtcNow(), T0.AddSeconds(90));
}

TEST_F(CheatClockTest, ANewRunFollowsAWallClockPastTheStoredTime) {
  MakeClock(&store)->Persist();
  wall = T0.AddHours(5);
  mono = 1;
  EXPECT_DOUBLE_EQ(SecondsAfterT0(MakeClock(&store)->UtcNow()), 5 * 3600);
}

TEST_F(CheatClockTest, SavesTheTrustedTimeAtMostEveryFiveSecondsAndOnPersist) {
  auto clock = MakeClock(&store);
  for (int i = 0; i <= 1000; ++i) {  // ten seconds of frames
    mono = 100 + i * 0.01;
    wall = T0.AddSeconds(i * 0.01);
    clock->Now();
  }
  EXPECT_GE(store.writes, 2);
  EXPECT_LE(store.writes, 3);

  wall = T0.AddSeconds(12);
  mono = 112;
  int before = store.writes;
  clock->Persist();
  EXPECT_EQ(store.writes, before + 1);
  EXPECT_EQ(store.GetString(CheatClock::StoreKey), std::to_string(T0.AddSeconds(12).Ticks()));
}

TEST_F(CheatClockTest, NowIsLocalAndNamesTheSameInstantAsUtcNow) {
  auto clock = MakeClock(nullptr);
  DateTime utc = clock->UtcNow();
  DateTime local = clock->Now();
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(utc, T0);
}

TEST_F(CheatClockTest, UnreadableStoredTimeIsIgnoredWithAnError) {
  for (const char* text : {"soon", "-5", "12abc", "99999999999999999999", "3155378976000000000"}) {
    store.SetString(CheatClock::StoreKey, text);
    Console::Capture capture;
    EXPECT_EQ(MakeClock(&store)->UtcNow(), T0) << text;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, text)) << text;
  }
}

TEST_F(CheatClockTest, GlobalAnswersTheInstalledClockOrTheContextsOwn) {
  GameContext context;
  CheatClock& fallback = CheatClock::Global();
  EXPECT_EQ(&fallback, &CheatClock::Global());
  DateTime before = DateTime::SystemUtcNow();
  EXPECT_GE(fallback.UtcNow(), before);

  auto installed = MakeClock(nullptr);
  CheatClock::SetGlobal(installed.get());
  EXPECT_EQ(&CheatClock::Global(), installed.get());
  EXPECT_EQ(CheatClock::Global().UtcNow(), T0);
  CheatClock::SetGlobal(nullptr);
  EXPECT_EQ(&CheatClock::Global(), &fallback);
}
}  // namespace
