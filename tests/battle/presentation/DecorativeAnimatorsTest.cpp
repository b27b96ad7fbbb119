// The looping decorations: where each motion is at known times, and the pulse that keeps beating in real
// time and stops on request.
#include <gtest/gtest.h>

#include "battle/presentation/RotateAnimController.h"
#include "battle/presentation/ScaleAnimController.h"
#include "battle/presentation/TeleportGateController.h"
#include "battle/presentation/UpDownAnimationController.h"
#include "platform/scene/Engine.h"

namespace {

// Steps of 0.01 s let the frame counts be read as hundredths of a second. Every test sets its
// component's fields, runs one frame to get the motion going, and then compares the transform with
// the value worked out for the time that has passed.
constexpr float kDt = 0.01f;

TEST(DecorativeAnimators, TheBobSwingsBetweenAboveAndBelowItsPlace) {
  Engine engine;
  SceneObject* o = SceneObject::Create("Gem");
  o->transform().SetLocalPosition({1, 2, 0});
  auto* bob = o->AddComponent<UpDownAnimationController>();
  bob->distance = 0.5f;
  bob->timeDo = 1;
  // One frame is enough to be at 2 + 0.5, so the bob begins at its top.
  engine.RunFrames(1, kDt);
  EXPECT_NEAR(o->transform().localPosition().y, 2.5f, 0.02f);
  struct Case {
    int frames;
    float y;
  } cases[] = {{100, 1.5f}, {100, 2.5f}, {50, 2.0f}};
  // The frames add up: 1 s down to 2 - 0.5, 1 s back up, then half a sweep to the middle.
  for (const Case& c : cases) {
    engine.RunFrames(c.frames, kDt);
    EXPECT_NEAR(o->transform().localPosition().y, c.y, 0.03f);
  }
  EXPECT_EQ(o->transform().localPosition().x, 1);
}

TEST(DecorativeAnimators, TurnsKeepAddingTheirAngle) {
  Engine engine;
  SceneObject* coin = SceneObject::Create("Coin");
  auto* turn = coin->AddComponent<RotateAnimController>();
  turn->targetRotate = {0, 0, 90};
  turn->time = 1;
  SceneObject* gate = SceneObject::Create("Gate");
  auto* teleport = gate->AddComponent<TeleportGateController>();
  teleport->spin1 = SceneObject::Create("Ring", gate);
  teleport->spin1->transform().SetLocalEulerAngles({0, 0, 30});
  engine.RunFrames(1, kDt);
  // With the first frame this makes 2.01 s at 90 degrees per second, or 180.9.
  engine.RunFrames(200, kDt);
  EXPECT_NEAR(coin->transform().eulerAngles().z, 180, 2);
  engine.RunFrames(100, kDt);
  EXPECT_NEAR(coin->transform().eulerAngles().z, 270, 2);
  // The ring turns backwards from 30, a full circle every 1.5 s: 30 - 722.4 = -692.4. The angle is
  // read without being wrapped into one circle.
  EXPECT_NEAR(teleport->spin1->transform().localEulerAngles().z, 30 - 360 * 3.01f / 1.5f, 3);
}

TEST(DecorativeAnimators, ThePulseBeatsInRealTimeAndStopsAtItsOriginalScale) {
  Engine engine;
  SceneObject* o = SceneObject::Create("Button");
  o->transform().SetLocalScale({2, 2, 1});
  auto* pulse = o->AddComponent<ScaleAnimController>();
  pulse->scale = {3, 3, 1};
  engine.time().timeScale = 0;  // a paused game
  engine.RunFrames(1, kDt);
  EXPECT_TRUE(pulse->IsPlaying());
  engine.RunFrames(70, kDt);  // 0.7 s: at the big scale
  EXPECT_NEAR(o->transform().localScale().x, 3, 0.05f);
  engine.RunFrames(40, kDt);  // 0.4 s more: back to the original
  EXPECT_NEAR(o->transform().localScale().x, 2, 0.05f);
  engine.RunFrames(35, kDt);
  // No frame runs before the checks, so StopAnim itself has to restore the exact scale.
  pulse->StopAnim();
  EXPECT_FALSE(pulse->IsPlaying());
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 1));
  engine.RunFrames(20, kDt);
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 1));
}

}  // namespace
