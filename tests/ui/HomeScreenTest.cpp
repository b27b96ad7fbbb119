// The home screen in the whole game: the level strip drawn from the stored level, the opening slide-in and
// its restart, Play closing the screen behind the curtain, the side buttons (those over home and those that
// replace it), the virtual camera's zoom and the coin cheat.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "battle/CameraController.h"
#include "castle/ZoomCamera.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/TransitionGUI7.h"
#include "ui/HomeUIControllerVorn.h"

namespace {

using screenstest::ScreensWorld;

// What the opening animation moves, at one moment.
struct OpenPose {
  Vec2 left, right;
  float boxScaleX = 0;
  std::array<float, 5> iconScaleY{};
};

class HomeScreenTest : public ScreensWorld {
 protected:
  HomeUIControllerVorn* Home() { return Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu); }

  OpenPose Pose() {
    HomeUIControllerVorn* home = Home();
    OpenPose pose;
    pose.left = home->LeftButtonGroup->anchoredPosition();
    pose.right = home->RightButtonGroup->anchoredPosition();
    pose.boxScaleX = home->CurrentLevelBox->transform().localScale().x;
    for (size_t p = 0; p < pose.iconScaleY.size(); ++p)
      pose.iconScaleY[p] = home->TowerIcon[p]->transform().localScale().y;
    return pose;
  }
  // Reopens home and records the pose at the reopening and after each of `frames` frames.
  std::vector<OpenPose> ReopenAndRecord(int frames) {
    Manager()->OpenUI(UIConfigVorn::HomeMenu);
    std::vector<OpenPose> poses{Pose()};
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      poses.push_back(Pose());
    }
    return poses;
  }
  static void ExpectSamePose(const OpenPose& a, const OpenPose& b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(a.left.x, b.left.x, 1e-3f);
    EXPECT_NEAR(a.right.x, b.right.x, 1e-3f);
    EXPECT_NEAR(a.boxScaleX, b.boxScaleX, 1e-4f);
    for (size_t p = 0; p < a.iconScaleY.size(); ++p) EXPECT_NEAR(a.iconScaleY[p], b.iconScaleY[p], 1e-4f) << p;
  }
};

TEST_F(HomeScreenTest, StripShowsThePlaceInTheGroupOfFive) {
  const std::string k = "sprites/ui/common/";
  struct Case {
    int level;
    std::array<std::string, 5> sprites;
  };
  const Case cases[] = {
      {1,
       {k + "tower_big_current", k + "tower_small_waiting", k + "tower_small_waiting", k + "tower_small_waiting",
        k + "tower_big_waiting"}},
      {5,
       {k + "tower_big_passed", k + "tower_small_passed", k + "tower_small_passed", k + "tower_small_passed",
        k + "tower_big_current"}},
      {6,
       {k + "tower_big_current", k + "tower_small_waiting", k + "tower_small_waiting", k + "tower_small_waiting",
        k + "tower_big_waiting"}},
      {8,
       {k + "tower_big_passed", k + "tower_small_passed", k + "tower_small_current", k + "tower_small_waiting",
        k + "tower_big_waiting"}},
  };
  StartGame(cases[0].level);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Progress()->SetCurLevel(c.level);
    Manager()->OpenUI(UIConfigVorn::HomeMenu);
    HomeUIControllerVorn* home = Home();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->LevelText, nullptr);
    EXPECT_EQ(home->LevelText->text, "Level " + std::to_string(c.level));
    ASSERT_EQ(home->TowerIcon.size(), 5u);
    for (size_t p = 0; p < 5; ++p) {
      Image* icon = home->TowerIcon[p];
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->sprite(), c.sprites[p]) << "icon " << p;
      // Every icon takes its picture's own size, so a big tower never shows squeezed into a small slot.
      Vec2 native = icon->NativeSize();
      EXPECT_GT(native.x, 0) << "icon " << p;
      EXPECT_EQ(icon->gameObject()->GetComponent<RectTransform>()->sizeDelta, native) << "icon " << p;
    }
  }
}

TEST_F(HomeScreenTest, ReopeningMidAnimationRestartsFromTheStartAndEndsAtRestWithoutAJump) {
  StartGame(3);
  Frames(90);
  const int frames = 75;  // the last strip icon has grown 1 s after the opening
  std::vector<OpenPose> clean = ReopenAndRecord(frames);
  const OpenPose& start = clean.front();
  EXPECT_EQ(start.left, Vec2(-147, 0));
  EXPECT_EQ(start.right, Vec2(147, 0));
  EXPECT_EQ(start.boxScaleX, 0);
  for (float s : start.iconScaleY) EXPECT_EQ(s, 0);
  const OpenPose& rest = clean.back();
  EXPECT_EQ(rest.left, Vec2(0, 0));
  EXPECT_EQ(rest.right, Vec2(0, 0));
  EXPECT_EQ(rest.boxScaleX, 1);
  for (float s : rest.iconScaleY) EXPECT_EQ(s, 1);

  // Interrupted a third of the way in (the columns overshooting, icons half grown), the new opening must
  // move exactly as a clean one: nothing left over from the first run fights it or snaps at its end.
  Manager()->OpenUI(UIConfigVorn::HomeMenu);
  Frames(20);
  TweenRef interrupted = Home()->openTween;
  ASSERT_TRUE(interrupted.IsValid());
  std::vector<OpenPose> restarted = ReopenAndRecord(frames);
  EXPECT_FALSE(interrupted.IsValid()) << "the interrupted animation still runs";
  ASSERT_EQ(restarted.size(), clean.size());
  for (size_t f = 0; f < clean.size() && !HasFailure(); ++f)
    ExpectSamePose(restarted[f], clean[f], "frame " + std::to_string(f));
}

TEST_F(HomeScreenTest, PlayLoadsTheLevelAndClosesHomeBehindTheCurtain) {
  StartGame(2);
  HomeUIControllerVorn* home = Home();
  ASSERT_NE(home, nullptr);
  Tap(home->PlayButton);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu)) << "home went before the curtain covered it";
  ASSERT_TRUE(RunUntil([] { return !Shown(UIConfigVorn::HomeMenu); }, 3));
  TransitionGUI7* curtain = TransitionGUI7::Instance();
  ASSERT_NE(curtain, nullptr);
  EXPECT_NEAR(curtain->CurtainAlpha(), 1, 1e-3f) << "home closed while the player could see it go";
  EXPECT_TRUE(WaitPlayable());
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
}

TEST_F(HomeScreenTest, ButtonsThatOpenOverHomeKeepIt) {
  StartGame();
  HomeUIControllerVorn* home = Home();
  ASSERT_NE(home, nullptr);
  struct Case {
    Button* button;
    const std::string& target;
  };
  for (const Case& c :
       {Case{home->SettingButton, UIConfigVorn::SettingPopup}, Case{home->DailyGiftButton, UIConfigVorn::DailyPopup},
        Case{home->AchievementButton, UIConfigVorn::AchievementPopup}}) {
    SCOPED_TRACE(c.target);
    Tap(c.button);
    EXPECT_TRUE(Shown(c.target));
    EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
    Manager()->CloseUI(c.target);
    Frames(2);
  }
}

TEST_F(HomeScreenTest, ReplacingButtonWithNoScreenToOpenBringsHomeBack) {
  StartGame();
  HomeUIControllerVorn* home = Home();
  ASSERT_NE(home, nullptr);
  struct Case {
    Button* button;
    const std::string& target;
  };
  for (const Case& c :
       {Case{home->VHSButton, UIConfigVorn::VHSPopup}, Case{home->WeaponButton, UIConfigVorn::WeaponUpgradePopup},
        Case{home->SkinButton, UIConfigVorn::SkinPopup}}) {
    SCOPED_TRACE(c.target);
    // Once that screen is built there is nothing to fall back from.
    if (engine.assets().Exists(Manager()->UIPath + c.target, "json")) continue;
    Console::Capture capture;
    Tap(c.button);
    EXPECT_TRUE(capture.Contains("Cannot open UI " + c.target));
    EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu)) << "the player was left on an empty screen";
    // Back by a fresh opening: the slide-in starts over.
    EXPECT_TRUE(home->openTween.IsValid());
    EXPECT_LT(home->LeftButtonGroup->anchoredPosition().x, -60);
    Frames(70);
  }
}

TEST_F(HomeScreenTest, OpeningZoomsTheVirtualCameraIn) {
  StartGame();
  ZoomCamera* zoom = ZoomCamera::Ins();
  ASSERT_NE(zoom, nullptr);
  Camera* camera = zoom->VirtualCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera, Camera::main()) << "the zoom drives another camera than the one that draws the level";
  zoom->ZoomOutCamera();
  EXPECT_EQ(camera->orthographicSize, 10);
  Manager()->OpenUI(UIConfigVorn::HomeMenu);
  EXPECT_EQ(camera->orthographicSize, 7);
}

TEST_F(HomeScreenTest, AddGoldAddsAThousandCoins) {
  StartGame();
  Progress()->SetNumCoin(250);
  Home()->AddGold();
  EXPECT_EQ(Progress()->NumCoin(), 1250);
}

}  // namespace

// Home reached from a lost level shows nothing of it: no floors or figures left, the camera back where the
// first home had it, and the home figure standing on the top of the hero's tower, not beside it.
TEST_F(HomeScreenTest, HomeAfterALevelShowsACleanSceneWithTheHeroOnHisTower) {
  StartGame(4);
  GameControllerVorn* game = Game();
  const Vec3 homeCamera = game->cameraController->transform().position();
  Tap(Home()->PlayButton);
  ASSERT_TRUE(WaitPlayable());
  ASSERT_FALSE(game->GoalsLeft().empty());
  game->Lose();
  ASSERT_TRUE(WaitShown(UIConfigVorn::LosePopup));
  Manager()->CloseUI(UIConfigVorn::LosePopup);
  Manager()->OpenUI(UIConfigVorn::HomeMenu);
  Frames(1);

  EXPECT_TRUE(game->GoalsLeft().empty());
  EXPECT_EQ(game->Boss(), nullptr);
  const Vec3 camera = game->cameraController->transform().position();
  EXPECT_NEAR(camera.x, homeCamera.x, 1e-3f);
  EXPECT_NEAR(camera.y, homeCamera.y, 1e-3f);
  const SceneObject* figure = game->ScreenFigure();
  ASSERT_NE(figure, nullptr);
  EXPECT_TRUE(figure->activeInHierarchy());
  SceneObject* top = game->HeroTowerTop();
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(figure->transform().position().x, top->transform().position().x, 1e-3f) << "beside his tower";
  EXPECT_GT(figure->transform().position().y, top->transform().position().y) << "inside his tower";
}

namespace {

// A tap on a home button is reported as "button_click" with the screen and the button, before what the
// button does is reported.
TEST_F(HomeScreenTest, TapsOnItsButtonsAreReportedBeforeWhatTheyDo) {
  StartGame();
  HomeUIControllerVorn* home = Home();
  ASSERT_NE(home, nullptr);
  analytics->events.clear();
  Tap(home->SettingButton);
  Manager()->CloseUI(UIConfigVorn::SettingPopup);
  Frames(2);
  Tap(home->PlayButton);
  ASSERT_TRUE(WaitPlayable());

  std::vector<std::string> seen;  // the clicks by position, and the level start
  for (const AnalyticsEvent& e : analytics->events) {
    if (e.name == "stage_start") seen.push_back("stage_start");
    if (e.name != "button_click") continue;
    ASSERT_EQ(e.parameters.size(), 2u);
    EXPECT_EQ(e.parameters[0].name, "button_pos");
    seen.push_back(std::get<std::string>(e.parameters[0].value));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Home_Settings", "Home_Play", "stage_start"}));
}

}  // namespace
