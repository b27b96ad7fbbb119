// Base of the components the scene pass draws: sprites, world texts and shapes. The pass sorts them by
// sortingOrder, then by world z (farther first), then by their place in the scene tree.
#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

class Renderer;

class Drawable : public Component {
 public:
  int sortingOrder = 0;

  // Queues this component's drawing through the camera's view (called by the scene pass).
  virtual void Draw(Renderer& renderer, const CameraView& view) = 0;

 protected:
  // Reads the fields every drawable shares ("sortingOrder").
  void ReadDrawableFields(const Fields& fields);
};
