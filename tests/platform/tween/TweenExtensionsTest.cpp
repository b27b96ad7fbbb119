// Object and value tweens on a real engine: spaces, jumps, punches, shakes, rotations, delayed calls, and
// tweens whose object is destroyed under them.
#include "platform/base/GameContext.h"
#include "platform/tween/TweenExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenManager.h"

namespace {

// Members are built in the order they are declared, so the context and the engine exist before obj
// is created; obj has to stay last. The tests advance the engine in frames of 1/60 s, so 30 frames
// are half a second, then compare transforms with positions worked out by hand.
class TweenExtensionsTest : public ::testing::Test {
 protected:
  void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
  }

  GameContext context;
  Engine engine;
  SceneObject* obj = SceneObject::Create("Mover");
};

TEST_F(TweenExtensionsTest, WorldAndLocalMovesGoWhereTheySayUnderAParent) {
  struct Case {
    const char* name;
    bool world;
  };
  // Both cases aim at the same spot: world x 12 under a parent at 10 is local x 2. The halfway
  // check can therefore expect the same local position from either call.
  for (Case c : {Case{"world", true}, Case{"local", false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    SceneObject* child = SceneObject::Create("Child", parent);
    if (c.world)
      DOMove(child, Vec3{12, 4, 0}, 1).SetEase(Ease::Linear);
    else
      DOLocalMove(child->transform(), Vec3{2, 4, 0}, 1).SetEase(Ease::Linear);
    engine.RunFrames(30);
    ExpectNear(child->transform().localPosition(), {1, 2, 0});
    engine.RunFrames(30);
    ExpectNear(child->transform().position(), {12, 4, 0});
    SceneObject::DestroyImmediate(parent);
  }
}

TEST_F(TweenExtensionsTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
  obj->transform().SetPosition({3, 0, 1});
  DOMoveY(obj, 5, 1).SetEase(Ease::Linear);
  // This move waits out its delay while y is still moving, and reads its start only afterwards. It
  // then goes from 7 to 4 in 2 s, so 60 frames later it is at 5.5.
  DOLocalMoveX(obj, 4, 2).SetEase(Ease::Linear).SetDelay(1);
  engine.RunFrames(30);
  // The current y is written back unchanged, so only x is disturbed. A y tween that wrote the
  // whole position would undo the 7.
  obj->transform().SetPosition({7, obj->transform().position().y, 1});  // someone else moves x meanwhile
  engine.RunFrames(30);
  ExpectNear(obj->transform().position(), {7, 5, 1});
  engine.RunFrames(60);  // the x move starts from 7 once its delay is over
  EXPECT_NEAR(obj->transform().position().x, 5.5f, 1e-4);
}

TEST_F(TweenExtensionsTest, JumpsArcOverAStraightLine) {
  struct Case {
    int jumps;
    float atQuarter, atHalf;  // height above the straight line from (0,0,0) to (4,2,0)
  };
  // The arc is a parabola, 4 * height * t * (1 - t) within each jump. With one jump, a quarter of
  // the time gives 4 * 2 * 0.25 * 0.75 = 1.5. With two jumps, the quarter is the top of the first
  // one, and the half is the landing between them, at height 0.
  for (Case c : {Case{1, 1.5f, 2}, Case{2, 2, 0}}) {
    SCOPED_TRACE(c.jumps);
    // Each case ends at (4,2,0), so the start is restored before the next jump reads it.
    obj->transform().SetPosition({0, 0, 0});
    TweenRef t = DOJump(obj, Vec3{4, 2, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
    engine.RunFrames(15);
    ExpectNear(obj->transform().position(), {1, 0.5f + c.atQuarter, 0});
    engine.RunFrames(15);
    ExpectNear(obj->transform().position(), {2, 1 + c.atHalf, 0});
    engine.RunFrames(30);
    ExpectNear(obj->transform().position(), {4, 2, 0}, 1e-6f);
    EXPECT_FALSE(t.IsValid());
  }
}

TEST_F(TweenExtensionsTest, LocalJumpWorksInTheParentsSpace) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->transform().SetLocalPosition({0, 100, 0});
  SceneObject* child = SceneObject::Create("Child", parent);
  DOLocalJump(child, Vec3{2, 0, 0}, 1, 1, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  // Halfway along the line to local x 2, at the full jump height of 1. The parent's 100 appears
  // only in the world position checked at the end.
  ExpectNear(child->transform().localPosition(), {1, 1, 0});
  engine.RunFrames(30);
  ExpectNear(child->transform().position(), {2, 100, 0});
}

TEST_F(TweenExtensionsTest, ScalesTweenEveryAxisOrOne) {
  DOScale(obj, 3, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  ExpectNear(obj->transform().localScale(), {2, 2, 2});
  engine.RunFrames(30);
  // x starts from the 3 left by the first tween and is at 2 halfway, while y and z must stay at 3.
  DOScaleX(obj, 1, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  ExpectNear(obj->transform().localScale(), {2, 3, 3});
}

TEST_F(TweenExtensionsTest, PunchSwingsAndReturnsToTheStartingScale) {
  struct Case {
    float elasticity;
    bool dipsBelowStart;
  };
  // The elasticity decides whether the swing also goes to the other side: with 1 the scale dips
  // below its start, with 0 it stays at or near it.
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.elasticity);
    obj->transform().SetLocalScale({1, 1, 1});
    DOPunchScale(obj, Vec3{0.5f, 0.5f, 0}, 1, 6, c.elasticity).SetEase(Ease::Linear);
    float low = 1, high = 1;
    for (int i = 0; i < 60; ++i) {
      engine.RunFrames(1);
      low = std::min(low, obj->transform().localScale().x);
      high = std::max(high, obj->transform().localScale().x);
      // The punch has no z part, so z is compared exactly on each frame, not only at the end.
      EXPECT_EQ(obj->transform().localScale().z, 1.0f);
    }
    EXPECT_GT(high, 1.3f);
    // Comparing the condition with the flag tests both directions: the elastic punch must dip
    // below 0.9 and the other one must not.
    EXPECT_EQ(low < 0.9f, c.dipsBelowStart) << low;
    EXPECT_GE(low, 0.5f);
    ExpectNear(obj->transform().localScale(), {1, 1, 1}, 1e-6f);
  }
}

TEST_F(TweenExtensionsTest, ShakeStaysWithinItsStrengthReturnsHomeAndRepeatsWithTheSameSeed) {
  auto run = [&](uint64_t seed) {
    // The shake draws on the global generator, so seeding comes right before it is created. The
    // position is reset as well, since the path is relative to where the object stands.
    Random::Global().Seed(seed);
    obj->transform().SetLocalPosition({5, 5, 2});
    DOShakePosition(obj, 1, 0.5f, 10);
    std::vector<Vec3> path;
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
      engine.RunFrames(1);
      Vec3 p = obj->transform().localPosition();
      path.push_back(p);
      farthest = std::max(farthest, (p - Vec3{5, 5, 2}).Length());
      EXPECT_EQ(p.z, 2.0f);
    }
    EXPECT_GT(farthest, 0.1f);
    // The strength of 0.5 bounds the distance from home as a whole, not each axis by itself. The
    // small allowance is for float rounding.
    EXPECT_LE(farthest, 0.5f + 1e-4f);
    ExpectNear(obj->transform().localPosition(), {5, 5, 2}, 1e-6f);
    return path;
  };
  // The three runs execute from left to right, and each lasts the full second of its shake, so no
  // earlier shake is still moving the object when the next begins.
  std::vector<Vec3> first = run(7), again = run(7), other = run(8);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(TweenExtensionsTest, RotationsDoNotWrapAndCanBeRelative) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->transform().SetLocalEulerAngles({0, 0, 45});
  SceneObject* child = SceneObject::Create("Child", parent);
  // The local target is 765 - 45 = 720. Halfway the child has turned 360 locally, which reads as
  // 405 in world angles; taking the shortest way round would leave it standing still.
  DORotate(child, Vec3{0, 0, 765}, 1).SetEase(Ease::Linear);  // two turns past the parent's 45°
  engine.RunFrames(30);
  EXPECT_NEAR(child->transform().eulerAngles().z, 405, 1e-3);
  engine.RunFrames(30);
  EXPECT_NEAR(child->transform().localEulerAngles().z, 720, 1e-3);

  obj->transform().SetLocalEulerAngles({0, 0, 30});
  // Relative adds the given angles to the starting ones, 30 + 90 = 120, where an absolute target
  // would end at 90.
  DOLocalRotate(obj, Vec3{0, 0, 90}, 0.5f).SetRelative();
  engine.RunFrames(30);
  EXPECT_NEAR(obj->transform().localEulerAngles().z, 120, 1e-3);
}

TEST_F(TweenExtensionsTest, ATweenDiesSilentlyWithItsObject) {
  std::vector<std::string> log;
  TweenRef move = DOMove(obj, Vec3{10, 0, 0}, 1)
                      .OnUpdate([&] { log.push_back("update"); })
                      .OnComplete([&] { log.push_back("complete"); })
                      .OnKill([&] { log.push_back("kill"); });
  bool laterCallback = false;
  TweenRef seq = engine.tweens()
                     .Sequence()
                     .Append(DOScale(obj, 2, 0.5f).OnComplete([&] { log.push_back("scale done"); }))
                     .InsertCallback(0.5f, [&] { laterCallback = true; });
  engine.RunFrames(5);
  SceneObject::Destroy(obj);  // gone at the end of this frame
  engine.RunFrames(1);
  // Notes from the frames up to and including the destruction are dropped. What is tested is that
  // nothing is reported afterwards, OnKill included.
  log.clear();
  engine.RunFrames(60);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(move.IsValid());
  move.Kill(true);  // completing a dead object's tween touches nothing
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(laterCallback);  // the sequence lost its child, not its own timeline
  EXPECT_FALSE(seq.IsValid());
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(TweenExtensionsTest, KillTargetStopsOnlyThatObjectsTweens) {
  SceneObject* other = SceneObject::Create("Other");
  DOMoveX(obj, 5, 1);
  DOScale(obj, 2, 1);
  TweenRef keep = DOMoveX(other, 5, 1);
  engine.RunFrames(2);
  // The count covers the move and the scale of obj. The tween on the other object has a different
  // target id and goes on.
  EXPECT_EQ(engine.tweens().KillTarget(obj->Id()), 2);
  Vec3 frozen = obj->transform().position();
  engine.RunFrames(10);
  EXPECT_EQ(obj->transform().position(), frozen);
  EXPECT_TRUE(keep.IsValid());
}

TEST_F(TweenExtensionsTest, DelayedCallsAndRealTimeRunOnTheEnginesClocks) {
  int scaledCalls = 0, realCalls = 0;
  float realValue = 0;
  DOVirtualDelayedCall(0.5f, [&] { ++scaledCalls; });
  DOVirtualDelayedCall(
      0.5f, [&] { ++realCalls; }, true);
  DOValue(0, 1, 1, [&](float v) { realValue = v; }).SetUpdate(true).SetEase(Ease::Linear);
  // Killed before its first update, so the body must not run even though its 0.1 s pass on the
  // scaled clock later in the test.
  TweenRef cancelled = DOVirtualDelayedCall(0.1f, [] { FAIL() << "a killed delayed call ran"; });
  cancelled.Kill();
  engine.time().timeScale = 0;
  engine.RunFrames(30);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_NEAR(realValue, 0.5f, 1e-3);
  // No scaled time has passed so far, so the first delayed call still needs its full 0.5 s: not
  // after 29 frames, but on the 30th.
  engine.time().timeScale = 1;
  engine.RunFrames(29);
  EXPECT_EQ(scaledCalls, 0);
  engine.RunFrames(1);
  EXPECT_EQ(scaledCalls, 1);
  // Brings the real clock to 90 frames. The value tween has finished at 1, and neither delayed
  // call may run a second time.
  engine.RunFrames(30);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(realValue, 1.0f);
}

TEST_F(TweenExtensionsTest, AccessorHelpersFadeColourAndFill) {
  float alpha = 1, fill = 0;
  Color tint = Color::White();
  DOFade([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1).SetEase(Ease::Linear);
  DOFillAmount([&] { return fill; }, [&](float f) { fill = f; }, 1, 0.5f).SetEase(Ease::Linear);
  DOColor([&] { return tint; }, [&](Color c) { tint = c; }, Color::Black(), 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  EXPECT_NEAR(alpha, 0.5f, 1e-4);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_NEAR(tint.r, 0.5f, 1e-4);
  // White and black are both opaque, so the alpha must stay at exactly 1 while the other channels
  // fade.
  EXPECT_EQ(tint.a, 1.0f);
}

TEST_F(TweenExtensionsTest, NoObjectMeansNoTweenAndALoggedError) {
  Console::Capture capture;
  // The cast selects the overload that takes a scene object, since a bare nullptr would not say
  // which kind of target is meant.
  TweenRef t = DOMove(static_cast<SceneObject*>(nullptr), Vec3{1, 1, 1}, 1);
  EXPECT_FALSE(t.IsValid());
  // Chained calls on the empty handle must do nothing, so callers need not check the result before
  // setting options.
  t.SetEase(Ease::OutBack).OnComplete([] {}).Kill(true);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "DOMove"));
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

}  // namespace
