// The six rings of a teleport gate, each turning a full circle about its own z axis, over and over.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

// Fields: "spin1", "spin2", "s1", "s2", "s3", "s4" (paths), "time" (1.5).
class TeleportGateController : public Component {
 public:
  SceneObject* spin1 = nullptr;
  SceneObject* spin2 = nullptr;
  SceneObject* s1 = nullptr;
  SceneObject* s2 = nullptr;
  SceneObject* s3 = nullptr;
  SceneObject* s4 = nullptr;
  float time = 1.5f;
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> paths;
  std::vector<TweenRef> loops;
};
