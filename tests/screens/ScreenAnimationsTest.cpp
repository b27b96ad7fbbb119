// The screens' small animations: the pop-in of an opening screen (also through a screen that names it),
// the attention bounce that keeps going while the game is paused and rests at its target scale when
// stopped, and the rocking decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "screens/BaseUIControllerVorn.h"
#include "screens/JumpAndShakeAnimationController.h"
#include "screens/NotificationAnimController.h"
#include "screens/ScaleUpAnimationController.h"
#include "screens/ScreensRegistration.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class ScreenAnimationsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterScreenComponents(); }
  // Runs `seconds` of frames, tracking the largest and smallest x scale of `o`.
  void Run(float seconds, SceneObject* o = nullptr) {
    // The small margin absorbs rounding in the summed steps; without it 0.1 seconds could take a
    // seventh frame instead of six.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) {
      engine.Tick(kDt);
      if (o) {
        maxScale = std::max(maxScale, o->transform().localScale().x);
        minScale = std::min(minScale, o->transform().localScale().x);
      }
    }
  }
  Engine engine;
  // The extremes build up over several `Run` calls; a test that needs fresh ones resets them
  // first, as the pop-in test does.
  float maxScale = -1e9f, minScale = 1e9f;
};
}  // namespace

TEST_F(ScreenAnimationsTest, AScreenPopsInAtEveryOpeningWithASlightOvershoot) {
  auto tpl = Template::FromJson("PopScreen", nlohmann::json::parse(R"({
    "name": "PopScreen",
    "components": [{"type": "BaseUIControllerVorn", "scaleAnimation": "Panel"}],
    "children": [{"name": "Panel", "components": [{"type": "ScaleUpAnimationController"}]}]})"));
  ASSERT_TRUE(tpl);
  SceneObject* screenObj = tpl->Instantiate(nullptr);
  auto* screen = screenObj->GetComponent<BaseUIControllerVorn>();
  SceneObject* panel = screenObj->Find("Panel");
  // The first round goes through the screen's `Init`, which finds the child named in
  // `scaleAnimation`. The second calls the animation directly, which allows a callback to be
  // passed.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    bool finished = false;
    if (opening == 0) {
      screen->Init({});
    } else {
      panel->GetComponent<ScaleUpAnimationController>()->ScaleUp([&] { finished = true; });
    }
    // Checked before a frame has run: the panel must start at 0 at once, or it would flash at full
    // size.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    maxScale = -1e9f;
    Run(0.45f, panel);
    EXPECT_GT(maxScale, 1.02f) << "out-back passes the end before settling";
    EXPECT_FALSE(finished);
    // 0.45 seconds were not enough and 0.55 are, so the end falls between them.
    Run(0.1f, panel);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    if (opening == 1) {
      EXPECT_TRUE(finished);
    }
  }
}

TEST_F(ScreenAnimationsTest, TheBounceRunsWhilePausedAndStopsAtItsTargetScale) {
  SceneObject* badge = SceneObject::Create("Badge");
  badge->transform().SetLocalPosition({40, 20, 0});
  auto* bounce = badge->AddComponent<NotificationAnimController>();
  // Stops scaled time, so movement from here on comes from real time.
  engine.time().timeScale = 0;
  bounce->PlayEffect();
  EXPECT_FLOAT_EQ(badge->transform().localScale().x, 2.0f);  // starts squashed wide
  float highest = -1e9f, narrowest = 1e9f;
  // 45 frames are 0.75 seconds, long enough to include the top of the first hop.
  for (int i = 0; i < 45; ++i) {
    engine.Tick(kDt);
    highest = std::max(highest, badge->transform().localPosition().y);
    narrowest = std::min(narrowest, badge->transform().localScale().x);
  }
  // The hop is measured from the resting height of 20, so the badge must rise above 29.
  EXPECT_GT(highest, 20 + 9.0f) << "hopped its full height in real time";
  EXPECT_NEAR(narrowest, 1.0f, 0.02f) << "at its target scale at the top";
  Run(1.5f);  // into its second loop
  EXPECT_TRUE(bounce->IsPlaying());
  bounce->StopEffect();
  EXPECT_FALSE(bounce->IsPlaying());
  // The effect is stopped in mid-loop and no frame follows, so `StopEffect` itself must restore
  // scale and height.
  EXPECT_FLOAT_EQ(badge->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(badge->transform().localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(badge->transform().localPosition().y, 20.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(badge->transform().localPosition().y, 20.0f) << "nothing moves it after the stop";
}

TEST_F(ScreenAnimationsTest, TheRockSwaysBetweenItsStartingTiltAndBack) {
  SceneObject* deco = SceneObject::Create("Deco");
  auto* rock = deco->AddComponent<JumpAndShakeAnimationController>();
  rock->originalRotate = {0, 0, 10};
  rock->targetRotate = {0, 0, -10};
  rock->time = 0.5f;
  // The angles and the duration are set before this first frame, in which the sway starts.
  engine.Tick(kDt);
  EXPECT_TRUE(rock->IsPlaying());
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    engine.Tick(kDt);
    float z = deco->transform().localEulerAngles().z;
    lo = std::min(lo, z);
    hi = std::max(hi, z);
  }
  // The target works as an offset from the starting tilt: 10 + (-10) = 0. Taken as an absolute
  // angle it would swing down to -10 instead.
  EXPECT_NEAR(lo, 0.0f, 0.5f);
  EXPECT_NEAR(hi, 10.0f, 0.5f);
}
