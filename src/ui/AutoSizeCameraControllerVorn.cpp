/*
 * Scales a camera's lens once by the ratio between the current screen's shape and a reference
 * shape. ReadFields supplies the camera path and reference size, then Start finds the camera, asks
 * AspectRatio for the factor and multiplies the lens by it.
 */
#include "ui/AutoSizeCameraControllerVorn.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/SceneRefs.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "ui/AutoSizeControllerVorn.h"

float AutoSizeCameraControllerVorn::AspectRatio(Vec2 screen, Vec2 reference) {
  // NaN fails the comparisons with 0, while infinity passes them and is stopped by isfinite.
  const bool usable = screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0 && std::isfinite(screen.x) &&
                      std::isfinite(screen.y) && std::isfinite(reference.x) && std::isfinite(reference.y);
  if (!usable) {
    Console::LogError("Aspect adaptation: unusable screen or reference size; keeping the authored size");
    return 1;
  }
  // Computed in double so that a screen of exactly the reference shape (1080x1920 for 720x1280) gives 1.
  const double screenShape = static_cast<double>(screen.y) / static_cast<double>(screen.x);
  const double referenceShape = static_cast<double>(reference.y) / static_cast<double>(reference.x);
  return static_cast<float>(screenShape / referenceShape);
}

void AutoSizeCameraControllerVorn::ReadFields(const Fields& fields) {
  cameraPath = fields.String("mainCamera", cameraPath);
  defaultScreen = fields.Vector2("defaultScreen", defaultScreen);
}

void AutoSizeCameraControllerVorn::Start() {
  // The lens is multiplied in place, so a second run would compound the factor: 1.25 applied twice
  // gives 1.5625.
  if (applied) return;
  applied = true;
  if (!mainCamera) {
    // A camera already assigned in code wins over the authored path.
    SceneObject* node = cameraPath.empty() ? gameObject() : SceneRefs::Resolve(this, cameraPath);
    if (node) {
      mainCamera = node->GetComponent<Camera>();
      if (!mainCamera) mainCamera = node->GetComponentInChildren<Camera>(true);
    }
  }
  if (!mainCamera) {
    Console::LogError("Aspect adaptation of " + gameObject()->name() + ": no camera at \"" + cameraPath + "\"");
    return;
  }
  // A 1080x2400 screen against a 1080x1920 reference gives 2.222 / 1.778 = 1.25, so an
  // orthographic size of 5 becomes 6.25.
  ratio = AspectRatio(CurrentScreenSize(*this), defaultScreen);
  mainCamera->orthographicSize *= ratio;
  mainCamera->fieldOfView *= ratio;
}
