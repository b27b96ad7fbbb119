// The pop-in a screen plays when it opens: its object grows from nothing to full size with a slight
// overshoot.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

class ScaleUpAnimationController : public Component {
 public:
  static constexpr float kDuration = 0.5f;

  // Scales the object from 0 to 1 over half a second (ease out-back); `finish` runs at the end. A pop-in
  // still running is restarted.
  void ScaleUp(std::function<void()> finish = {});

 protected:
  void OnDestroy() override;

 private:
  TweenRef tween;
};
