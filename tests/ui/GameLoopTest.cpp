// The road of a level through the real screens: home → Play → the level → the win screen → the next level,
// and back home from the gameplay screen; a lost level's lose screen replays it. Taps go through the real
// pointer and hit test, adverts through the simulated network.
#include "ScreensWorld.h"
#include "platform/ui/Text.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/LoseUIControllerVorn.h"
#include "ui/WinUIControllerVorn.h"

namespace {
class GameLoopTest : public screenstest::ScreensWorld {};
}  // namespace

TEST_F(GameLoopTest, PlayWinNoThanksThenTheNextLevelThenHome) {
  StartGame(1);
  auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
  ASSERT_NE(home, nullptr);
  // One hero on screen: the big figure on the home view, the level's hero in the level.
  ASSERT_NE(Game()->ScreenFigure(), nullptr);
  SceneObject* hero = Game()->Player()->gameObject();
  EXPECT_TRUE(Game()->ScreenFigure()->activeInHierarchy());
  EXPECT_FALSE(hero->activeInHierarchy());
  Frames(90);  // the opening animation
  Tap(home->PlayButton);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_FALSE(Game()->ScreenFigure()->activeInHierarchy());
  EXPECT_TRUE(hero->activeInHierarchy());

  ASSERT_TRUE(WinLevel());
  ASSERT_TRUE(WaitShown(UIConfigVorn::WinPopup));
  EXPECT_FALSE(Shown(UIConfigVorn::GameplayMenu));
  auto* win = Screen<WinUIControllerVorn>(UIConfigVorn::WinPopup);
  ASSERT_TRUE(WaitTappable(win->NoThankButton));
  Tap(win->NoThankButton);

  // Level 2 is built behind the curtain and played; the win screen went with the curtain.
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(Progress()->CurLevel(), 2);
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  auto* hud = Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu);
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_EQ(hud->LevelText->text, "Level 2");

  Tap(hud->HomeButton);
  CloseAdvert(true, 1);  // an interstitial may come first; home follows either way
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_EQ(home->LevelText->text, "Level 2");
  EXPECT_TRUE(Game()->ScreenFigure()->activeInHierarchy());
  EXPECT_FALSE(hero->activeInHierarchy());
}

TEST_F(GameLoopTest, ALostLevelIsReplayedFromTheLoseScreen) {
  StartGame(4);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(LoseLevel());
  ASSERT_TRUE(WaitShown(UIConfigVorn::LosePopup));
  auto* lose = Screen<LoseUIControllerVorn>(UIConfigVorn::LosePopup);
  ASSERT_TRUE(WaitTappable(lose->NoThankButton));
  Tap(lose->NoThankButton);
  ASSERT_TRUE(WaitTappable(lose->ReplayButton, 1));
  Advance(30);  // let the replay's interstitial be due
  Tap(lose->ReplayButton);
  CloseAdvert(true, 1);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(Progress()->CurLevel(), 4);
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
}

TEST_F(GameLoopTest, TheCastleRequestClosesHomeOnlyWhenItIsUp) {
  StartGame(1);
  Game()->SelectBuildCastleGame();
  Frames(2);
  EXPECT_TRUE(Shown(UIConfigVorn::CastlePopup));
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
  Game()->SelectNormalGame();
  Frames(2);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::CastlePopup));
  // From a screen other than home (the win screen's princess path) there is no home to close.
  Manager()->CloseUI(UIConfigVorn::HomeMenu);
  Console::Capture capture;
  Game()->SelectBuildCastleGame();
  Frames(2);
  EXPECT_TRUE(Shown(UIConfigVorn::CastlePopup));
  EXPECT_FALSE(capture.Contains("No Opened UI Name"));
  EXPECT_FALSE(capture.Contains("The castle mode cannot open"));
}
