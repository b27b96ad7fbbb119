// Input as a hurried finger gives it: events that arrive together within one frame, presses during
// animations, buttons pressed twice. Taps and drags go through the real pointer, hit test and hero.
#include <cmath>

#include "ScreensWorld.h"
#include "battle/FloorControllerVorn.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rewards/UpgradeWeaponUIControllerVorn.h"
#include "rewards/VHSGiftControllerVorn.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/LoseUIControllerVorn.h"

namespace {
class InputTimingTest : public screenstest::ScreensWorld {
 protected:
  static Vec2 ScreenOf(Vec3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
  }
  static Vec2 HeroPoint() {
    PlayerControllerVorn* hero = Game()->player;
    auto* touch = hero->gameObject()->GetComponent<BoxCollider2D>();
    return ScreenOf(touch ? hero->transform().TransformPoint(Vec3{touch->offset}) : hero->transform().position());
  }
  // Two quick taps on the spot where the button is, 150 ms apart as a quick double tap: the second lands
  // on whatever the first brought up there.
  void DoubleTap(const Button* button) {
    ASSERT_NE(button, nullptr);
    Rect r = button->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    for (int tap = 0; tap < 2; ++tap) {
      engine.input().QueuePointerDown(at);
      Frames(1);
      engine.input().QueuePointerUp(at);
      Frames(tap == 0 ? 8 : 2);
    }
  }
  static Vec2 FloorPoint(FloorControllerVorn* floor) {
    BoxCollider2D* touch = floor->colliderTower;
    return ScreenOf(touch ? touch->transform().TransformPoint(Vec3{touch->offset}) : floor->transform().position());
  }
};
}  // namespace

// A quick flick: the finger lands on the hero and is already moving when the frame reads it. The press
// belongs where the finger landed, so the hero is picked up and follows the finger to the floor.
TEST_F(InputTimingTest, AFlickThatMovesInThePressFrameStillCarriesTheHero) {
  StartGame(1);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(WaitPlayable());
  ASSERT_TRUE(RunUntil([] { return Game()->player->IsWaitingForInput(); }, 5));
  ASSERT_FALSE(Game()->entityFloors.empty());
  ASSERT_FALSE(Game()->entityFloors[0].empty());
  FloorControllerVorn* target = Game()->entityFloors[0][0];  // level 1's lowest floor: an enemy he beats
  const Vec2 from = HeroPoint();
  const Vec2 to = FloorPoint(target);
  const double before = Game()->player->lastTimePlayAnim;

  InputState& in = engine.input();
  in.QueuePointerDown(from);
  in.QueuePointerMove(from + (to - from) * 0.5f);  // same frame as the press, well off the hero
  Frames(1);
  for (int i = 5; i <= 8; ++i) {
    in.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 8));
    Frames(1);
  }
  // Held over the floor, he hangs under the finger rather than standing where he was.
  const Vec2 carried = HeroPoint();
  EXPECT_LT(std::fabs(carried.x - to.x), std::fabs(from.x - to.x) / 4) << "the hero did not follow the finger";
  in.QueuePointerUp(to);
  Frames(3);
  EXPECT_NE(Game()->player->lastTimePlayAnim, before) << "the hero was not dropped on the floor";
}

// The frame that reads a press, a move and a release together still sees a press and then a release: a
// tap whose release arrives with its press is a press where it landed, then a release where it ended.
TEST_F(InputTimingTest, APressMoveAndReleaseInOneFrameAreReadInTurn) {
  StartGame(1);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(WaitPlayable());
  InputState& in = engine.input();
  Vec2 at{10, 10};
  in.QueuePointerDown(at);
  in.QueuePointerMove(at + Vec2{3, 0});
  in.QueuePointerUp(at + Vec2{3, 0});
  engine.Tick(1 / 60.0f);
  EXPECT_TRUE(in.PointerDown());
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_FALSE(in.PointerUp());
  EXPECT_EQ(in.PointerPosition().x, at.x);
  engine.Tick(1 / 60.0f);
  EXPECT_FALSE(in.PointerDown());
  EXPECT_TRUE(in.PointerUp());
  EXPECT_EQ(in.PointerPosition().x, at.x + 3);
}

// "Get a weapon" and the tape screen's "Play a tape" stand on the same spot, as do both screens' back
// buttons: a double tap opens the next screen and no more, spending no tape and leaving no screen.
TEST_F(InputTimingTest, ADoubleTapOpensTheNextScreenAndPressesNothingOnIt) {
  StartGame();
  Progress()->SetNumVHS(1);
  auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
  ASSERT_NE(home, nullptr);
  Frames(90);  // the home screen's opening animation
  Tap(home->WeaponButton);
  Frames(40);
  auto* roster = Screen<UpgradeWeaponUIControllerVorn>(UIConfigVorn::WeaponUpgradePopup);
  ASSERT_NE(roster, nullptr);
  ASSERT_TRUE(Shown(UIConfigVorn::WeaponUpgradePopup));

  DoubleTap(roster->UnlockNewWeapon);
  auto* tapes = Screen<VHSGiftControllerVorn>(UIConfigVorn::VHSPopup);
  ASSERT_NE(tapes, nullptr);
  EXPECT_TRUE(Shown(UIConfigVorn::VHSPopup));
  EXPECT_FALSE(tapes->IsRolling()) << "the second tap played a tape";
  EXPECT_EQ(Progress()->NumVHS(), 1);

  Frames(40);
  DoubleTap(tapes->BackBtn);
  EXPECT_TRUE(Shown(UIConfigVorn::WeaponUpgradePopup)) << "the second tap left the roster too";
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));

  // A tap a moment later is taken as ever.
  Tap(roster->BackBtn);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
}

// Skip, Replay and x2 Power pressed in the moment between the last drop and the level's end, the advert
// watched to its end after the level was won: the reward is dropped. It must not skip the level after the
// one just won, start that level under the win screen, or double a power that no longer plays. (A skip or
// replay paid for while the hero was dying still acts on the lost level: the lose screen tests hold it.)
enum class LateAction { Skip, Replay, X2 };
class LateRewardTest : public InputTimingTest, public ::testing::WithParamInterface<LateAction> {};

TEST_P(LateRewardTest, ARewardThatArrivesAfterTheWinChangesNothing) {
  SceneObject::DontDestroyOnLoad(controllerObject);  // the advert controller outlives the scene change
  StartGame(2);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(WaitPlayable());
  ASSERT_TRUE(WaitRewarded());
  auto* hud = Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu);
  ASSERT_NE(hud, nullptr);
  Button* button = GetParam() == LateAction::Skip     ? hud->SkipButton
                   : GetParam() == LateAction::Replay ? hud->ReplayButton
                                                      : hud->X2PowerButton;
  Tap(button);
  ASSERT_TRUE(RunUntil([] { return AdOverlay::IsCardShown(); }, 5));
  Game()->Win();  // the last goal falls while the advert plays
  const int power = Game()->player->PlayerHP();
  auto loads = [this] {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == "load_new_level";
    return n;
  };
  const int loadsBefore = loads();
  ASSERT_TRUE(CloseAdvert(true, 15));
  Frames(240);
  EXPECT_EQ(Progress()->CurLevel(), 3) << "the win moves on one level, no more";
  EXPECT_TRUE(Shown(UIConfigVorn::WinPopup));
  EXPECT_EQ(loads(), loadsBefore) << "a level was loaded under the win screen";
  EXPECT_EQ(Game()->player->PlayerHP(), power);
}

INSTANTIATE_TEST_SUITE_P(Actions, LateRewardTest,
                         ::testing::Values(LateAction::Skip, LateAction::Replay, LateAction::X2));

// The lose screen's Replay comes up where Skip stood when the skip offer runs out: a tap meant for Skip
// that lands just after must not replay the level (behind an interstitial); a tap a moment later does.
TEST_F(InputTimingTest, ATapJustAsTheSkipOfferRunsOutDoesNotReplay) {
  StartGame(4);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(LoseLevel());
  ASSERT_TRUE(WaitShown(UIConfigVorn::LosePopup));
  auto* lose = Screen<LoseUIControllerVorn>(UIConfigVorn::LosePopup);
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(RunUntil([lose] { return screenstest::ShownNow(lose->ReplayButton); }, 6));
  auto loads = [this] {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == "load_new_level";
    return n;
  };
  const int before = loads();
  Rect r = lose->ReplayButton->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
  engine.input().QueuePointerDown(at);
  Frames(1);
  engine.input().QueuePointerUp(at);
  Frames(2);
  CloseAdvert(true, 1);
  Frames(120);
  EXPECT_TRUE(Shown(UIConfigVorn::LosePopup)) << "the tap meant for Skip replayed the level";
  EXPECT_EQ(loads(), before);

  Tap(lose->ReplayButton);
  CloseAdvert(true, 1);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(loads(), before + 1);
  EXPECT_EQ(Progress()->CurLevel(), 4);
}

// A finger that presses a button and slides off it lets the press go: released over a floor, it sends the
// hero nowhere (and the button does nothing). A tap on the floor itself still moves him there.
TEST_F(InputTimingTest, APressSlidOffAButtonOntoAFloorDropsNoHero) {
  StartGame(1);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(WaitPlayable());
  ASSERT_TRUE(RunUntil([] { return Game()->player->IsWaitingForInput(); }, 5));
  auto* hud = Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu);
  ASSERT_NE(hud, nullptr);
  ASSERT_FALSE(Game()->entityFloors.empty());
  const Vec2 floor = FloorPoint(Game()->entityFloors[0][0]);
  Rect r = hud->HomeButton->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 home{r.x + r.w / 2, r.y + r.h / 2};
  const double before = Game()->player->lastTimePlayAnim;

  InputState& in = engine.input();
  in.QueuePointerDown(home);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    in.QueuePointerMove(home + (floor - home) * (static_cast<float>(i) / 6));
    Frames(1);
  }
  in.QueuePointerUp(floor);
  Frames(3);
  EXPECT_EQ(Game()->player->lastTimePlayAnim, before) << "the hero was dropped by a cancelled button press";
  Frames(60);
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));

  in.QueuePointerDown(floor);
  Frames(1);
  in.QueuePointerUp(floor);
  Frames(3);
  EXPECT_NE(Game()->player->lastTimePlayAnim, before) << "a tap on the floor no longer moves the hero";
}
