// Keeps a label on a turning part (a prize wheel's sector) reading upright: after everything has moved in
// a frame, the object is turned back by whatever its parents are turned, so it goes round with the wheel
// but never tilts or reads upside down, wherever the wheel comes to rest.
#pragma once

#include "platform/scene/Component.h"

class KeepUprightController : public Component {
 public:
  // Turns the object so that its own world turn is none; run every frame after tweens have moved.
  void Straighten();

 protected:
  void OnEnable() override { Straighten(); }
  void LateUpdate() override { Straighten(); }
};
