// The hero driven through the pointer: the input pause after a drop, refused drops, the slide through a sweep
// floor, cleared floors moving into his tower, the power setter with its floating number and delayed death,
// and the victory that follows the last goal.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/PlayerFloorController.h"
#include "battle/presentation/HealthTextController.h"
#include "battle/presentation/PlayerAnimationController.h"

using namespace battletest;
namespace fs = std::filesystem;

class HeroTest : public BattleFixture {
 protected:
  // The drop that the hero last accepted, as its fixed-step time.
  double LastDrop() const { return hero->lastTimePlayAnim; }
};

TEST_F(HeroTest, AfterADropTheFingerIsIgnoredForOneSeventyFiveSeconds) {
  Load(Level(10, {Tower({Floor({Enemy(1)}), Floor({Enemy(2)})})}));
  DropOn(0, 0);
  const double dropped = LastDrop();
  EXPECT_EQ(hero->standingFloor, FloorOf(0, 0));
  ASSERT_TRUE(RunUntil([this] { return hero->passingEntity == nullptr; }, 1.2f)) << "the first action must be over";
  Run(0.3f);
  ASSERT_LT(engine.time().fixedTime - dropped, 1.75);
  DragHeroTo(FloorOf(0, 1));
  EXPECT_EQ(LastDrop(), dropped);
  EXPECT_EQ(hero->standingFloor, FloorOf(0, 0));

  RunUntil([&] { return engine.time().fixedTime - dropped >= 1.75; }, 2);
  DragHeroTo(FloorOf(0, 1));
  EXPECT_GT(LastDrop(), dropped);
  EXPECT_EQ(hero->standingFloor, FloorOf(0, 1));
}

TEST_F(HeroTest, LockedEmptyAndMissedDropsPutTheHeroBack) {
  TowerBodyDataVorn locked = Floor({Enemy(1)});
  locked.IsLocked = true;
  Load(Level(10, {Tower({Floor({Enemy(1)}), locked, Floor({Enemy(1)})})}));
  DropOn(0, 0);
  ASSERT_TRUE(WaitForHero());
  ASSERT_FALSE(FloorOf(0, 0)->CanPass());
  EXPECT_TRUE(FloorOf(0, 0)->IsLocked);  // emptying locks it: it is highlighted no more
  const Vec3 standing = hero->transform().localPosition();
  const double dropped = LastDrop();

  // Held over floors: the open one lights up, the locked one does not.
  InputState& input = engine.input();
  input.QueuePointerDown(Screen(HeroGrabPoint()));
  engine.Tick(kDt);
  input.QueuePointerMove(Screen(FloorCentre(FloorOf(0, 2))));
  engine.Tick(kDt);
  EXPECT_TRUE(FloorOf(0, 2)->BodyChoose->activeSelf());
  input.QueuePointerMove(Screen(FloorCentre(FloorOf(0, 1))));
  engine.Tick(kDt);
  EXPECT_FALSE(FloorOf(0, 2)->BodyChoose->activeSelf());
  EXPECT_FALSE(FloorOf(0, 1)->BodyChoose->activeSelf());
  input.QueuePointerUp(Screen(FloorCentre(FloorOf(0, 1))));
  engine.Tick(kDt);

  const Vec2 sky = Screen({FloorCentre(FloorOf(0, 2)).x, 4, 0});
  for (Vec2 target : {Screen(FloorCentre(FloorOf(0, 1))), Screen(FloorCentre(FloorOf(0, 0))), sky}) {
    DragHero(target);
    EXPECT_EQ(LastDrop(), dropped);
    EXPECT_EQ(hero->standingFloor, FloorOf(0, 0));
    EXPECT_NEAR((hero->transform().localPosition() - standing).Length(), 0, 1e-4f);
  }
  EXPECT_EQ(hero->playerHP, 11);
}

TEST_F(HeroTest, ASweepFloorPassesItsEntitiesAtTenthsOfASecondWithoutApplyingThem) {
  EntityDataVorn small = Item(4, InfluenceType::None, 10);
  EntityDataVorn big = Item(4, InfluenceType::None, 40);
  TowerBodyDataVorn sweep = Floor({small, Enemy(100), big});
  sweep.AttackAll = true;
  Load(Level(10, {Tower({sweep, Floor({Enemy(1)})})}));
  ASSERT_TRUE(WaitForHero());
  const int32_t coins = progress->NumCoin();
  const int32_t goals = game->GoalsLeft()[0];
  DragHeroTo(FloorOf(0, 0));
  // The release is handled in the last frame of the drag; the passes count from there.
  std::vector<int32_t> seen;
  for (float t : {0.05f, 0.1f, 0.1f, 0.1f}) {
    Run(t);
    seen.push_back(progress->NumCoin() - coins);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 10, 10, 50}));
  EXPECT_EQ(hero->playerHP, 10);
  EXPECT_TRUE(hero->isAlive);
  EXPECT_FALSE(FloorOf(0, 0)->CanPass());
  // Nothing on a sweep floor is hit, so nothing there reaches a goal.
  Run(2);
  EXPECT_EQ(game->GoalsLeft()[0], goals);
  EXPECT_EQ(progress->NumCoin() - coins, 50);
}

TEST_F(HeroTest, ClearedFloorsDropIntoTheHeroTowerOneAtATime) {
  Load(Level(10, {Tower({Floor({Enemy(1)}), Floor({Enemy(2)}), Floor({Enemy(3)}), Floor({Enemy(50)})})}));
  FloorControllerVorn* f0 = FloorOf(0, 0);
  FloorControllerVorn* f1 = FloorOf(0, 1);
  FloorControllerVorn* f2 = FloorOf(0, 2);
  FloorControllerVorn* f3 = FloorOf(0, 3);
  DropOn(0, 0);
  ASSERT_TRUE(WaitForHero());
  EXPECT_TRUE(game->HeroTowerFloors().empty());

  // Leaving the cleared floor removes it in the same frame as the next floor's first hit.
  DropOn(0, 1);
  EXPECT_FALSE(f0->IsActivated);
  EXPECT_EQ(game->HeroTowerFloors().size(), 1u);
  EXPECT_EQ(hero->playerHP, 13);
  Run(0.6f);
  Vec3 e = SceneAt("World/EnemyTowerRoot")->transform().position();
  EXPECT_NEAR(f0->transform().localScale().x, 0, 1e-4f);
  EXPECT_NEAR(f1->transform().position().y, e.y, 1e-3f);
  EXPECT_NEAR(f2->transform().position().y, e.y + 2.075f, 1e-3f);
  EXPECT_NEAR(f3->transform().position().y, e.y + 2 * 2.075f, 1e-3f);

  DropOn(0, 2);
  Run(0.6f);
  EXPECT_EQ(game->HeroTowerFloors().size(), 2u);
  EXPECT_NEAR(f2->transform().position().y, e.y, 1e-3f);
  EXPECT_NEAR(f3->transform().position().y, e.y + 2.075f, 1e-3f);
  for (size_t k = 0; k < game->HeroTowerFloors().size(); ++k) {
    Vec3 at = game->HeroTowerFloors()[k]->transform().position();
    EXPECT_NEAR(at.y, game->GetPlayerFloorPosition(static_cast<int>(k)).y, 1e-3f) << "hero floor " << k;
    EXPECT_NEAR(game->HeroTowerFloors()[k]->transform().localScale().x, 1, 1e-4f);
  }
  EXPECT_NEAR(SceneAt("World/PlayerTowerBase/PlayerFirstFloor")->transform().position().y,
              game->GetPlayerFloorPosition(2).y, 1e-3f);
}

TEST_F(HeroTest, APowerBelowZeroShowsTheRealChangeCountsDownAndKillsOneSecondLater) {
  fs::path dir = fs::temp_directory_path() / "spirebound-hero-test";
  fs::create_directories(dir / "test");
  std::ofstream(dir / "test" / "HealthNumber.json")
      << R"({"name": "HealthNumber", "components": [{"type": "HealthTextController"}, {"type": "TextRenderer"}]})";
  engine.assets().AddRoot(dir.string());
  hero->healthTextTemplate = "test/HealthNumber";

  Load(Level(5, {Tower({Floor({Item(0, InfluenceType::Subtract, 8)}), Floor({Enemy(1)})})}));
  DropOn(0, 0);
  std::vector<HealthTextController*> numbers;
  engine.FindObjectsOfType(numbers);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->text()->text, "-8");
  EXPECT_EQ(hero->playerHP, 0);

  Run(0.25f);
  int shown = std::stoi(hero->playerHPText->text);
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 5);
  Run(0.3f);
  EXPECT_EQ(hero->playerHPText->text, "0");
  Run(0.35f);
  EXPECT_TRUE(hero->isAlive);
  Run(0.15f);
  EXPECT_FALSE(hero->isAlive);
  EXPECT_FALSE(hero->playerHPText->gameObject()->activeSelf());
  EXPECT_FALSE(game->IsPlayingGame);
  EXPECT_EQ(game->Outcome(), LevelOutcome::Lost);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST_F(HeroTest, TheActionAfterTheLastGoalStartsTheVictory) {
  Load(Level(10, {Tower({Floor({Enemy(3)})})}));
  DropOn(0, 0);
  ASSERT_TRUE(RunUntil([this] { return game->Outcome() == LevelOutcome::Won; }, 5));
  // The kill that won is counted when the hero's attack ends; he then celebrates a second later.
  EXPECT_EQ(hero->playerHP, 13);
  ASSERT_NE(hero->playerAnimationController, nullptr) << "the hero figure is missing";
  EXPECT_NE(hero->playerAnimationController->currentState, CharacterAnimState::Win);
  Run(1.1f);
  EXPECT_EQ(hero->playerAnimationController->currentState, CharacterAnimState::Win);
}

// The pointer is read every frame it is held; that reading is a debug line, printed only with --verbose.
TEST_F(HeroTest, AHeldPointerPrintsNoLineAFrameUnlessVerbose) {
  Load(Level(10, {Tower({Floor({Enemy(1)}), Floor({Enemy(2)})})}));
  ASSERT_TRUE(WaitForHero());
  const bool verbose = Console::Verbose();
  Console::SetEcho(true);
  const int frames = 120;
  auto holdOverFloor = [&] {
    InputState& input = engine.input();
    input.QueuePointerDown(Screen(FloorCentre(FloorOf(0, 1))));
    engine.Tick(kDt);
    engine.RunFrames(frames);
    input.QueuePointerUp(Screen(HeroGrabPoint()) + Vec2{2000, 0});  // let go far from every floor
    engine.Tick(kDt);
  };
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };

  Console::SetVerbose(false);
  Console::Capture quiet;
  testing::internal::CaptureStderr();
  holdOverFloor();
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(printed, "Mouse Positon"), 0) << printed.substr(0, 400);
  // The line is still logged as written, at debug level.
  EXPECT_GE(quiet.Count("Mouse Positon "), frames);
  EXPECT_TRUE(quiet.Contains(LogLevel::Debug, "Mouse Positon "));
  EXPECT_FALSE(quiet.Contains(LogLevel::Info, "Mouse Positon"));

  ASSERT_TRUE(WaitForHero());
  Console::SetVerbose(true);
  testing::internal::CaptureStderr();
  holdOverFloor();
  printed = testing::internal::GetCapturedStderr();
  Console::SetVerbose(verbose);
  EXPECT_GE(count(printed, "[debug] Mouse Positon "), frames);
}
