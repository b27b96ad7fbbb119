// The autoplay bot and the level-to-level shell on the real gameplay scene: the bot drags the hero through
// pointer input along the checker's winning drops, reports each level, moves on after a win, counts a level
// that cannot be won as lost, and asks to quit with a failing status.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/App.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameplayScene.h"
#include "battle/BattleDataRegistration.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/presentation/PresentationRegistration.h"
#include "core/AudioRegistration.h"
#include "core/PoolObjectsController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/LevelData.h"
#include "screens/CanvasManager.h"
#include "screens/TransitionGUI7.h"

namespace fs = std::filesystem;

namespace {
EntityDataVorn Fighter(int32_t power) {
  EntityDataVorn e;
  e.InfluenceType = InfluenceType::None;
  e.Value = power;
  return e;
}
TowerBodyDataVorn Floor(std::vector<EntityDataVorn> entities) {
  TowerBodyDataVorn f;
  f.ListInforEntities = std::move(entities);
  return f;
}
}  // namespace

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&store);
    Random::Global().Seed(99);
    echo = Console::Echo();
    Console::SetEcho(false);
    RegisterAllComponents();
    Template::ClearCache();

    // Levels 1 and 3 are won in two drops over two towers; level 2 cannot be won at all.
    InforMapVorn first;
    first.playerStartHp = 5;
    first.listTowerFloor = {TowerFloorDataVorn{{Floor({Fighter(2)}), Floor({Fighter(4)})}},
                            TowerFloorDataVorn{{Floor({Fighter(10)})}}};
    InforMapVorn hopeless;
    hopeless.playerStartHp = 1;
    hopeless.listTowerFloor = {TowerFloorDataVorn{{Floor({Fighter(5)})}}};
    // One folder per process: CTest runs the cases of this file side by side.
    dir = fs::temp_directory_path() / ("spirebound-autoplay-test-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "MapTowers_Old.json") << ToJson(MapTowersVorn{{first, hopeless, first}}).dump();
    std::vector<std::string> roots = engine.assets().Roots();
    roots.insert(roots.begin(), dir.string());
    engine.assets().SetRoots(roots);
  }
  void TearDown() override {
    Console::SetEcho(echo);
    Template::ClearCache();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Loads the gameplay scene at level 1 with a bot for `levels` levels whose result lines go to `lines`.
  AutoplayBot* StartBot(int levels) {
    RegisterGameplayScene(engine);
    GameOptions options;
    options.level = 1;
    options.autoplay = levels;
    SetGameOptions(options);
    engine.LoadSceneNow("GameplayScene");
    AutoplayBot* bot = engine.FindObjectOfType<AutoplayBot>();
    if (bot) bot->report = [this](const std::string& line) { lines.push_back(line); };
    return bot;
  }

  std::vector<std::string> lines;
  GameContext context;
  bool echo = true;
  fs::path dir;
  MemoryPrefStore store;
  Engine engine;
};

TEST_F(AutoplayTest, PlaysLevelAfterLevelThroughThePointerAndFailsOnALostLevel) {
  AutoplayBot* bot = StartBot(2);
  ASSERT_NE(bot, nullptr);
  int32_t coinsAtStart = -1;
  int drops = 0;
  auto dropCounter = PlayerControllerVorn::OnFirstMove().Add([&drops] { ++drops; });

  ASSERT_TRUE(engine.RunUntil(
      [&] {
        if (coinsAtStart < 0 && DynamicDataManagerVorn::Ins() && DynamicDataManagerVorn::Ins()->IsDataLoaded)
          coinsAtStart = DynamicDataManagerVorn::Ins()->NumCoin();
        return engine.QuitRequested();
      },
      60 * 120))
      << "the bot never finished";
  PlayerControllerVorn::OnFirstMove().Remove(dropCounter);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("level 1 (Normal): won, ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" s game time, power 21"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("level 2 (Normal): lost", 0), 0u) << lines[1];
  // Every winning step was a real drop; the hopeless level got none.
  EXPECT_EQ(drops, 3);
  EXPECT_EQ(bot->LevelsPlayed(), 2);
  EXPECT_EQ(bot->ExitCode(), 1);
  EXPECT_EQ(GameplayExitCode(), 1);
  EXPECT_EQ(DynamicDataManagerVorn::Ins()->NumCoin() - coinsAtStart, 100);
}

// A level that cannot be won is left behind (through its Skip when an advert can pay for it, here without
// an advert system directly) and the run goes on to the next level.
TEST_F(AutoplayTest, ALevelThatCannotBeWonIsLeftAndTheRunGoesOn) {
  AutoplayBot* bot = StartBot(3);
  ASSERT_NE(bot, nullptr);
  ASSERT_TRUE(engine.RunUntil([&] { return engine.QuitRequested(); }, 60 * 180)) << "the bot never finished";
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("level 2 (Normal): lost (no winning drops)", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("level 3 (Normal): won", 0), 0u) << lines[2];
  EXPECT_EQ(bot->ExitCode(), 1);
}

// The offers over a level are answered as a player who can or cannot pay would: with no advert system the
// bonus level is skipped (reported, not counted), the challenge is taken with the coins of the first win,
// and the weapon offers are declined.
TEST_F(AutoplayTest, ABonusLevelWithoutAnAdvertIsSkippedAndAChallengeIsPaidFor) {
  InforMapVorn won;
  won.playerStartHp = 5;
  won.listTowerFloor = {TowerFloorDataVorn{{Floor({Fighter(2)})}}};
  InforMapVorn bonus = won;
  bonus.MapType = MapType::Bonus;
  InforMapVorn hard = won;
  hard.MapType = MapType::Hard;
  std::ofstream(dir / "data" / "MapTowers_Old.json") << ToJson(MapTowersVorn{{won, bonus, hard, won}}).dump();

  AutoplayBot* bot = StartBot(3);
  ASSERT_NE(bot, nullptr);
  int32_t coinsAfterFirst = -1, tapesBefore = -1;
  ASSERT_TRUE(engine.RunUntil(
      [&] {
        DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
        if (progress && tapesBefore < 0 && progress->IsDataLoaded) tapesBefore = progress->NumVHS();
        if (progress && coinsAfterFirst < 0 && lines.size() == 1) coinsAfterFirst = progress->NumCoin();
        return engine.QuitRequested();
      },
      60 * 180))
      << "the bot never finished";
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "level 2 (Bonus): skipped (no advert to play the bonus level with), not counted");
  EXPECT_EQ(lines[2].rfind("level 3 (Hard): won", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("level 4 (Normal): won", 0), 0u) << lines[3];
  EXPECT_EQ(bot->LevelsPlayed(), 3);
  EXPECT_EQ(bot->ExitCode(), 0);
  // The fee went, the Hard prize and the Normal level's coins came, and the accepted challenge paid a tape.
  ASSERT_GE(coinsAfterFirst, 100);
  EXPECT_EQ(DynamicDataManagerVorn::Ins()->NumCoin(), coinsAfterFirst - 100 + 200 + 100);
  EXPECT_EQ(DynamicDataManagerVorn::Ins()->NumVHS() - tapesBefore, 1);
}
