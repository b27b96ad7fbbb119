// A pooled object that flies to a point and then does something: the castle's coins, which fly from the
// hero into a floor he pays for, and from a floor with princesses up to the coin counter. Each new move
// replaces the running one; a scale change replaces the running scale change.
#pragma once

#include <functional>

#include "core/RecylableObjectController.h"
#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"

class MovingObject : public RecylableObjectController {
 public:
  // Seconds of ScaleUp.
  static constexpr float timeScaleUp = 0.5f;
  // Height of every jump, world units.
  static constexpr float kJumpPower = 5;

  TweenRef movingTween;
  TweenRef scaleTween;

  // Scales from 0 to 1 in timeScaleUp seconds.
  void ScaleUp();
  // Moves to a world point in `time` seconds (the default ease), then runs `finish` when given.
  void Move(Vec3 target, float time, std::function<void()> finish = {});
  void LocalMove(Vec3 target, float time);
  // One jump of height 5 to a world / local point, then `finish`.
  void Jump(Vec3 target, float time, std::function<void()> finish = {});
  void LocalJump(Vec3 target, float time, std::function<void()> finish = {});
  // The jump, shrinking to half size linearly on the way, then back to the pool.
  void WolrRecyleJump(Vec3 target, float time);
  void LocalRecyleJump(Vec3 target, float time);
  // Shrinks to nothing in `time` seconds, then back to the pool.
  void ScaleDownAndRecyle(float time);
  // Stop both tweens, then place the object.
  void SetPosition(Vec3 p);
  void SetLocalPosition(Vec3 p);

 private:
  void StartMove(TweenRef tween, std::function<void()> finish);
  void StartScale(TweenRef tween);
};
