/*
 * Sets an object's local scale once from the screen's shape, using the camera controller's
 * AspectRatio. That controller in turn reads the screen through CurrentScreenSize here, so both
 * measure the same screen.
 */
#include "ui/AutoSizeControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/AutoSizeCameraControllerVorn.h"

Vec2 CurrentScreenSize(const Component& from) {
  Engine& e = from.engine();
  if (Renderer* r = e.renderer()) return r->ScreenSize();
  return e.ScreenSize();
}

void AutoSizeControllerVorn::ReadFields(const Fields& fields) {
  defaultScreen = fields.Vector2("defaultScreen", defaultScreen);
}

void AutoSizeControllerVorn::Start() {
  if (applied) return;
  applied = true;
  ratio = AutoSizeCameraControllerVorn::AspectRatio(CurrentScreenSize(*this), defaultScreen);
  // Replaces the authored scale instead of multiplying it.
  transform().SetLocalScale({ratio, ratio, ratio});
}
