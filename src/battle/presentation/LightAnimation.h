// A light that plays its animator's "Light" state when it starts.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

class Animator;

// Fields: "lightAnimator" (path of an Animator; default: the one here).
class LightAnimation : public Component {
 public:
  Animator* lightAnimator = nullptr;
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  std::string animatorPath;
};
