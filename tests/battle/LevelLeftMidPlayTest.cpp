// Leaving a level in the middle of play: whatever was still due in the abandoned level (his victory pose, the
// passes of a sweep floor) must not reach the next one. The hero's death still due is left to the screen
// tests (LevelEndScreensTest), where the real lose screen would show it.
#include <vector>

#include "BattleFixture.h"
#include "battle/presentation/PlayerAnimationController.h"

using namespace battletest;

class LevelLeftMidPlayTest : public BattleFixture {};

TEST_F(LevelLeftMidPlayTest, TheVictoryPoseOfALevelLeftAtOnceDoesNotPlayInTheNextLevel) {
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

TEST_F(LevelLeftMidPlayTest, AChestOfASweepFloorLeftBeforeItIsPassedPaysNothing) {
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
