// The mover of the gameplay camera rig: eased moves from tower to tower, a linear flight to the boss, and
// jumps. The camera itself is a child of the rig, so screen shakes or offsets never fight these moves.
#pragma once

#include <functional>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

class Camera;

class CameraController : public Component {
 public:
  // Tweens the rig's world position to `position` in `timeMove` s (ease in-out sine), then calls `finish`.
  void MoveTo(Vec3 position, float timeMove, std::function<void()> finish = {});
  // The same, the camera's orthographic size going to `size` along the way (the zoom keeps pace with the
  // move; with nowhere to go it is set at once).
  void MoveTo(Vec3 position, float size, float timeMove, std::function<void()> finish = {});
  // Puts the rig at `position` and the camera at `size` at once.
  void JumpTo(Vec3 position, float size);
  // The same on a linear curve.
  void MoveToBoss(Vec3 position, float timeMove, std::function<void()> finish = {});
  // Puts the rig at `position` at once (a running move is stopped).
  void JumpTo(Vec3 position);
  // A move is under way.
  bool IsMoving() const { return move.IsValid(); }
  // The camera under the rig (or on it).
  Camera* camera() const;

 private:
  // Ends the camera's announced move (a move done, stopped or replaced).
  void EndTravel();
  void Move(Vec3 position, float timeMove, Ease ease, std::function<void()> finish, float size = 0);
  TweenRef move;
};
