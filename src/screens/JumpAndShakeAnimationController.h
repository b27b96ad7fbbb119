// A looping rock of a decoration: from its starting tilt it turns by targetRotate, then by originalRotate,
// each over `time` seconds with a soft ease, and starts over. Authored with targetRotate = -originalRotate
// it sways smoothly between the starting tilt and upright.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

class JumpAndShakeAnimationController : public Component {
 public:
  // Degrees about x, y, z.
  Vec3 originalRotate{0, 0, 8};
  Vec3 targetRotate{0, 0, -8};
  float time = 0.6f;

  bool IsPlaying() const { return sequence.IsValid(); }

  // Fields: originalRotate, targetRotate ([x, y, z] degrees), time.
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  TweenRef sequence;
};
