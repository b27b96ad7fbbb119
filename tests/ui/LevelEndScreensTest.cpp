// A level ends once, on the real win and lose screens: a win and a death close together end it with the
// first of the two only; a level left (home, replay) while its hero is dying or striking brings no end
// screen later; and a new level never plays under the last one's end screen.
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "progress/StaticDataManagerVorn.h"
#include "ui/GameplayUIControllerVorn.h"

namespace {
EntityDataVorn Enemy(int32_t power) {
  EntityDataVorn e;
  e.Type = EntityType::Enemy;
  e.InfluenceType = InfluenceType::None;
  e.Value = power;
  return e;
}
// A potion taking `value` off the hero's power.
EntityDataVorn Drain(int32_t value, bool goal) {
  EntityDataVorn e;
  e.Type = EntityType::Item;
  e.InfluenceType = InfluenceType::Subtract;
  e.Value = value;
  e.IsTarget = goal;
  return e;
}
InforMapVorn OneTower(int32_t hero, std::vector<std::vector<EntityDataVorn>> floors) {
  InforMapVorn level;
  level.playerStartHp = hero;
  TowerFloorDataVorn tower;
  for (auto& entities : floors) {
    TowerBodyDataVorn floor;
    floor.ListInforEntities = std::move(entities);
    tower.listTowerBody.push_back(std::move(floor));
  }
  level.listTowerFloor.push_back(std::move(tower));
  return level;
}

class LevelEndScreensTest : public screenstest::ScreensWorld {
 protected:
  // Starts the game with `level` as every level of the database (so a win has a next one) and plays level 1.
  void PlayLevel(const InforMapVorn& level) {
    StartGame(1);
    StaticDataManagerVorn::Ins()->MapData.listInforMap = {level, level, level};
    Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
    ASSERT_TRUE(WaitPlayable());
    coinsAtStart = Progress()->NumCoin();
  }
  // Lands the hero on floor `floor` of the first tower, as a drag does.
  void Drop(int floor) { Game()->Player()->DropFloor(Game()->entityFloors.at(0).at(static_cast<size_t>(floor))); }
  PlayerControllerVorn* Hero() { return Game()->Player(); }
  int32_t coinsAtStart = 0;
};
}  // namespace

TEST_F(LevelEndScreensTest, TheLastGoalTakingThePowerToZeroWinsAndTheHeroDoesNotDieAfterIt) {
  PlayLevel(OneTower(5, {{Drain(5, true)}}));
  Drop(0);
  ASSERT_EQ(Hero()->playerHP, 0);
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::Won);
  ASSERT_TRUE(WaitShown(UIConfigVorn::WinPopup, 5));
  Frames(60 * 4);  // long past the second in which a power of 0 kills
  EXPECT_TRUE(Hero()->isAlive);
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::Won);
  EXPECT_TRUE(Shown(UIConfigVorn::WinPopup));
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
  EXPECT_EQ(Progress()->CurLevel(), 2);
  EXPECT_EQ(Progress()->NumCoin() - coinsAtStart, 100);
}

TEST_F(LevelEndScreensTest, AGoalReachedAfterTheHerosDeathNeitherWinsNorPays) {
  PlayLevel(OneTower(5, {{Drain(8, false)}, {Enemy(1)}}));
  Drop(0);
  ASSERT_TRUE(RunUntil([this] { return !Hero()->isAlive; }, 2));
  ASSERT_EQ(Game()->Outcome(), LevelOutcome::Lost);
  // A strike that ends only now reaches the level's last goal.
  Game()->ReachGameTarget();
  ASSERT_TRUE(WaitShown(UIConfigVorn::LosePopup, 5));
  Frames(60 * 4);
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::Lost);
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  EXPECT_EQ(Progress()->CurLevel(), 1);
  EXPECT_EQ(Progress()->NumCoin(), coinsAtStart);
}

// Home is pressed in the second before the hero's death, or while his strike on the level's last goal is
// still under way: neither the death nor the kill may end the level left behind.
struct LeftCase {
  const char* what;
  InforMapVorn level;
};
class LevelLeftTest : public LevelEndScreensTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LevelLeftTest, HomeMidwayBringsNoEndScreenAndChangesNothingLater) {
  PlayLevel(GetParam().level);
  auto* hud = Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu);
  ASSERT_NE(hud, nullptr);
  Drop(0);
  Frames(20);  // a third of a second: the death or the kill is still to come
  ASSERT_TRUE(Hero()->isAlive);
  ASSERT_EQ(Game()->Outcome(), LevelOutcome::None);
  Tap(hud->HomeButton);
  CloseAdvert(true, 1);  // an interstitial may come first; home follows either way
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
  Frames(60 * 6);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::None);
  EXPECT_EQ(Progress()->CurLevel(), 1);
  EXPECT_EQ(Progress()->NumCoin(), coinsAtStart);
}

INSTANTIATE_TEST_SUITE_P(Midway, LevelLeftTest,
                         ::testing::Values(LeftCase{"dying", OneTower(5, {{Drain(8, false)}, {Enemy(1)}})},
                                           LeftCase{"striking", OneTower(10, {{Enemy(1)}})}),
                         [](const ::testing::TestParamInfo<LeftCase>& info) { return std::string(info.param.what); });

TEST_F(LevelEndScreensTest, ALevelReplayedWhileTheHeroIsDyingIsNotEndedByThatDeath) {
  PlayLevel(OneTower(5, {{Drain(8, false)}, {Enemy(1)}}));
  Drop(0);
  ASSERT_EQ(Hero()->playerHP, 0);
  // Replayed while the hero is still dying: the death would come while the curtain covers the screen.
  Frames(48);
  ASSERT_TRUE(Hero()->isAlive);
  Game()->LoadNewLevel();
  ASSERT_TRUE(WaitPlayable());
  Frames(60 * 6);  // past the lose screen that death would have brought
  EXPECT_TRUE(Hero()->isAlive);
  EXPECT_TRUE(Game()->IsPlayingGame);
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::None);
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
}

TEST_F(LevelEndScreensTest, AReplayPaidByAdvertWhileTheHeroIsDyingStartsClearOfTheLoseScreen) {
  PlayLevel(OneTower(5, {{Drain(8, false)}, {Enemy(1)}}));
  auto* hud = Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(RunUntil([] { return AdsController::Ins()->IsRewardedVideoAvailable(); }, 5));
  Drop(0);
  Frames(20);
  ASSERT_TRUE(Hero()->isAlive);
  Tap(hud->ReplayButton);
  // The level goes on behind the advert: the hero dies and the lose screen comes before it ends.
  ASSERT_TRUE(RunUntil([] { return AdOverlay::IsCardShown(); }, 2));
  ASSERT_TRUE(RunUntil([] { return Shown(UIConfigVorn::LosePopup); }, 5));
  ASSERT_TRUE(CloseAdvert(true));
  ASSERT_TRUE(WaitPlayable());
  Frames(60 * 6);
  EXPECT_TRUE(Hero()->isAlive);
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::None);
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
}
