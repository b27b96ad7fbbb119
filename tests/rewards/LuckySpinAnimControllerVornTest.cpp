// The prize wheel's turns: the angle of each spin, where each sector comes to rest, and the animation
// turning the wheel by that angle and back before reporting the end.
#include "rewards/LuckySpinAnimControllerVorn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {
// Angle in [0, 360).
float Wrap(float degrees) {
  // fmod keeps the sign of its first argument: -129.1 stays negative and needs the added 360 to
  // become 230.9.
  const float w = std::fmod(degrees, 360.0f);
  return w < 0 ? w + 360.0f : w;
}
}  // namespace

TEST(LuckySpinAnim, TurnsOfASequenceOfSpins) {
  Engine engine;
  auto* anim = SceneObject::Create("Wheel")->AddComponent<LuckySpinAnimControllerVorn>();
  struct Case {
    int32_t index;
    float turn;
  };
  // A turn is twelve full rounds plus 14, plus the previous sector's angle, minus the new one's,
  // at 45 degrees a sector. The first row gives 4320 + 14 + 0 - 90 + 5.9 = 4249.9.
  const Case spins[] = {
      {2, 12 * 360 + 14 + 0 - 90 + 5.9f},  // only the first spin adds delta
      {5, 12 * 360 + 14 + 90 - 225},
      {5, 12 * 360 + 14 + 225 - 225},
      {0, 12 * 360 + 14 + 225 - 0},
  };
  // The cases must run in order on one component, because each turn depends on the sector before
  // it.
  for (const Case& s : spins) EXPECT_FLOAT_EQ(anim->NextTurn(s.index), s.turn) << "sector " << s.index;
  EXPECT_EQ(anim->timeSpin, 4);
}

TEST(LuckySpinAnim, EachSectorComesToRestAtItsOwnPlace) {
  Engine engine;
  auto* anim = SceneObject::Create("Wheel")->AddComponent<LuckySpinAnimControllerVorn>();
  float rotation = 0;
  for (int32_t index : {3, 3, 7, 0, 6, 1, 3}) {
    // With the 14 taken off again, the previous angles cancel out over the sequence, leaving 5.9 -
    // 45 * index plus full rounds. Sector 3 therefore rests at 230.9 whatever came before it.
    rotation += anim->NextTurn(index) - anim->additionAngle;  // the main turn, then the bounce back
    EXPECT_NEAR(Wrap(rotation), Wrap(5.9f - 45.0f * static_cast<float>(index)), 1e-2f) << "sector " << index;
  }
}

TEST(LuckySpinAnim, SectorSizeIsInWholeDegrees) {
  Engine engine;
  auto* anim = SceneObject::Create("Wheel")->AddComponent<LuckySpinAnimControllerVorn>();
  anim->itemcount = 7;  // 51.43 degrees, taken as 51
  anim->delta = 0;
  EXPECT_EQ(anim->SectorAngle(), 51);
  EXPECT_FLOAT_EQ(anim->NextTurn(3), 12 * 360 + 14 - 153);
}

TEST(LuckySpinAnim, TheWheelTurnsAndSettlesBeforeTheEndIsReported) {
  Engine engine;
  SceneObject* wheel = SceneObject::Create("Spiner");
  auto* anim = SceneObject::Create("Wheel")->AddComponent<LuckySpinAnimControllerVorn>();
  anim->Spiner = wheel;
  anim->spinTime = 1;
  anim->spinTime2 = 0.5f;
  int finished = 0;
  bool overshot = false;
  anim->PlaySpinAnim(2, [&] { ++finished; });
  ASSERT_TRUE(engine.RunUntil(
      [&] {
        // The main turn ends near 4249.9 and the rest angle is 4235.9. The overshoot exists only
        // during the motion, so it is looked for on each poll, one degree past rest to allow for
        // rounding.
        overshot = overshot || wheel->transform().localEulerAngles().z > 4249.9f - 14 + 1;
        return finished > 0;
      },
      600));
  // Extra frames would reveal a second callback or a wheel still moving.
  engine.RunFrames(30);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(overshot) << "the main turn goes past the rest angle";
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 4249.9f - 14, 1e-2f);
}

TEST(LuckySpinAnim, WithoutAWheelTheEndStillArrives) {
  Engine engine;
  auto* anim = SceneObject::Create("Wheel")->AddComponent<LuckySpinAnimControllerVorn>();
  int finished = 0;
  anim->PlaySpinAnim(1, [&] { ++finished; });
  // No frame has run, so the callback must come from within PlaySpinAnim itself.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(anim->timeSpin, 1);
}
