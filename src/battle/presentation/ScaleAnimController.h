// A breathing pulse of scale, in real time so it keeps beating while the game is slowed or paused.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

// Fields: "autoPlay" (true), "scale" ([x, y, z]), "originalScale" (default: the scale at wake-up), "time"
// (0.7), "time2" (0.4).
class ScaleAnimController : public Component {
 public:
  bool autoPlay = true;
  Vec3 scale{1.1f, 1.1f, 1};
  Vec3 originalScale{1, 1, 1};
  float time = 0.7f;
  float time2 = 0.4f;

  // Restarts the pulse from the original scale.
  void PlayAnim();
  // Stops the pulse and puts the original scale back.
  void StopAnim();
  bool IsPlaying() const { return pulse.IsValid(); }
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  TweenRef pulse;
  bool originalAuthored = false;
};
