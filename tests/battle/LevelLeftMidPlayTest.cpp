// Leaving a level in the middle of play: whatever was still due in the abandoned level (the hero's death a
// second after his power ran out, his victory pose, the passes of a sweep floor) must not reach the next one.
#include <memory>
#include <vector>

#include "BattleFixture.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "screens/UIConfigVorn.h"

using namespace battletest;

namespace {
class CountingScreen : public BaseUIMenu {
 public:
  explicit CountingScreen(int* count) : opened(count) {}
  void Init(const UIParams&) override { ++*opened; }

 private:
  int* opened;
};
}  // namespace

class ReviewRegressionTest : public BattleFixture {};

TEST_F(ReviewRegressionTest, ADeathPendingWhenTheLevelIsReplayedDoesNotEndTheNewLevel) {
  int losses = 0;
  CanvasManager::RegisterStandIn(UIConfigVorn::LosePopup,
                                 [&losses] { return std::make_unique<CountingScreen>(&losses); });
  InforMapVorn level = Level(5, {Tower({Floor({Item(0, InfluenceType::Subtract, 8)}), Floor({Enemy(1)})})});
  Load(level);
  DropOn(0, 0);
  ASSERT_EQ(hero->playerHP, 0);
  // Replay while the hero is still dying: the death would come while the curtain covers the screen.
  Run(0.8f);
  ASSERT_TRUE(hero->isAlive);
  game->LoadNewLevel();
  ASSERT_TRUE(RunUntil([this] { return game->IsPlayingGame; }, 5));
  Run(4);
  EXPECT_TRUE(hero->isAlive);
  EXPECT_TRUE(game->IsPlayingGame);
  EXPECT_EQ(game->Outcome(), LevelOutcome::None);
  EXPECT_EQ(losses, 0);
}

TEST_F(ReviewRegressionTest, TheVictoryPoseOfALevelLeftAtOnceDoesNotPlayInTheNextLevel) {
  std::vector<InforMapVorn> levels(2, Level(10, {Tower({Floor({Enemy(3)})})}));
  Load(levels);
  DropOn(0, 0);
  ASSERT_TRUE(RunUntil([this] { return game->Outcome() == LevelOutcome::Won; }, 5));
  ASSERT_NE(hero->playerAnimationController, nullptr);
  game->LoadNewLevel();
  ASSERT_TRUE(RunUntil([this] { return game->IsPlayingGame; }, 5));
  Run(1.2f);
  EXPECT_NE(hero->playerAnimationController->currentState, CharacterAnimState::Win);
}

TEST_F(ReviewRegressionTest, AChestOfASweepFloorLeftBeforeItIsPassedPaysNothing) {
  TowerBodyDataVorn sweep = Floor({Enemy(100), Enemy(100), Enemy(100), Item(4, InfluenceType::None, 40)});
  sweep.AttackAll = true;
  Load(Level(10, {Tower({sweep, Floor({Enemy(1)})})}));
  ASSERT_TRUE(WaitForHero());
  const int32_t coins = progress->NumCoin();
  DragHeroTo(FloorOf(0, 0));
  // Replayed at once: the chest is passed last, after the curtain has covered the old level.
  game->LoadNewLevel();
  ASSERT_TRUE(RunUntil([this] { return game->IsPlayingGame; }, 5));
  Run(1);
  EXPECT_EQ(progress->NumCoin(), coins);
}
