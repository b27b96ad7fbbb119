// An endless turn of an object, linear, about the world axes.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

// Fields: "trans" (path; default this object), "targetRotate" ([x, y, z] degrees per turn), "time".
class RotateAnimController : public Component {
 public:
  SceneObject* trans = nullptr;
  Vec3 targetRotate{0, 0, -360};
  float time = 2;
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string transPath;
  TweenRef loop;
};
