// The game context: one object per type made on first use, destroyed newest first with the context, the
// newest context current, and the process's own context when none was built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/clock/CheatClock.h"
#include "platform/prefs/PrefStore.h"

namespace {
std::vector<std::string>* journal = nullptr;

struct Counter {
  int value = 0;
};
struct First {
  ~First() { journal->push_back("first"); }
};
// Made after First, since its constructor asks for it: it goes before First.
struct DependsOnFirst {
  DependsOnFirst() { GameContext::Current().Get<First>(); }
  ~DependsOnFirst() {
    journal->push_back("dependent");
    // Still there while the newer object goes.
    journal->push_back(GameContext::Current().Get<Counter>().value == 7 ? "counter kept" : "counter lost");
  }
};
}  // namespace

TEST(GameContextTest, OneObjectPerTypeAndContextDestroyedNewestFirst) {
  std::vector<std::string> log;
  journal = &log;
  {
    GameContext context;
    EXPECT_EQ(&GameContext::Current(), &context);
    GameContext::Current().Get<Counter>().value = 7;
    EXPECT_EQ(&context.Get<Counter>(), &GameContext::Current().Get<Counter>());
    context.Get<DependsOnFirst>();
    context.BeforeTeardown([&log] { log.push_back("stopped"); });
  }
  EXPECT_EQ(log, (std::vector<std::string>{"stopped", "dependent", "counter kept", "first"}));
  journal = nullptr;
}

TEST(GameContextTest, AFreshContextStartsFromScratchAndTheOuterOneComesBack) {
  GameContext outer;
  Random::Global().Seed(42);
  uint32_t outerNext = Random(42).NextU32();
  PlayerPrefs::SetInt("KEY", 3);
  {
    GameContext inner;
    EXPECT_EQ(&GameContext::Current(), &inner);
    EXPECT_EQ(Random::Global().NextU32(), Random(1).NextU32()) << "a fresh generator is seeded 1";
    EXPECT_FALSE(PlayerPrefs::HasKey("KEY"));
    PlayerPrefs::SetInt("KEY", 5);
  }
  EXPECT_EQ(&GameContext::Current(), &outer);
  EXPECT_EQ(Random::Global().NextU32(), outerNext);
  EXPECT_EQ(PlayerPrefs::GetInt("KEY"), 3);
}

TEST(GameContextTest, ContextsDestroyedOutOfTurnLeaveTheNewestLiveOneCurrent) {
  auto older = std::make_unique<GameContext>();
  auto newer = std::make_unique<GameContext>();
  older.reset();
  EXPECT_EQ(&GameContext::Current(), newer.get());
  GameContext* processOwn = nullptr;
  newer.reset();
  processOwn = &GameContext::Current();
  // With none built, the process's own context answers, the same one every time.
  EXPECT_EQ(&GameContext::Current(), processOwn);
  CheatClock& clock = CheatClock::Global();
  EXPECT_EQ(&CheatClock::Global(), &clock);
}
