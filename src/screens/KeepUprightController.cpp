#include "screens/KeepUprightController.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void KeepUprightController::Straighten() {
  Transform& t = transform();
  const Transform* parent = t.parent();
  // The wheel's turn grows by whole turns with every spin; only its angle within one turn matters, and
  // keeping it small keeps the sum exact.
  const float turned = parent ? std::remainder(parent->rotationZ(), 360.0f) : 0.0f;
  Vec3 e = t.localEulerAngles();
  if (e.z == -turned) return;
  e.z = -turned;
  t.SetLocalEulerAngles(e);
}
