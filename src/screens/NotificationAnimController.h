// A looping bounce that draws the eye to a badge or button: the object hops up while stretching to its
// target scale and drops back squashed, for ever, in real time (it keeps going while the game is paused).
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRef.h"

class NotificationAnimController : public Component {
 public:
  bool autoPlay = false;
  // Seconds of each half of the bounce, and its height in canvas units.
  float TimeMove = 0.5f;
  float MoveDistance = 10;
  // Scale at the top and at the bottom of the bounce.
  Vec3 TargetScale{1, 1, 1};
  Vec3 OriginalScale{2, 0.5f, 1};
  Ease MoveEase = Ease::OutBack;
  Ease ScaleEase = Ease::OutQuad;

  // Starts the bounce from its bottom (a running one is stopped first).
  void PlayEffect();
  // Stops the bounce and leaves the object at rest: its resting place, at TargetScale.
  void StopEffect();
  bool IsPlaying() const { return sequence.IsValid(); }
  Vec3 originalPos() const { return restPos; }

  // Fields: autoPlay, TimeMove, MoveDistance, TargetScale, OriginalScale, MoveEase, ScaleEase (ease names).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Vec3 restPos;
  TweenRef sequence;
};
