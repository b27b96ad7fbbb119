// A looping bob of scenery or a pickup: up and down about its place, eased in and out.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

// Fields: "distance" (0.1), "timeDo" (1).
class UpDownAnimationController : public Component {
 public:
  float distance = 0.1f;
  float timeDo = 1;
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  TweenRef loop;
};
