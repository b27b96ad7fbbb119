/*
 * Switches one authored camera between two fixed orthographic sizes. Both zoom calls go through
 * SetSize, which asks VirtualCamera each time and does nothing without a camera. VirtualCamera
 * remembers its search in cameraObject and looked, which ReadFields resets because the path may
 * have changed.
 */
#include "castle/ZoomCamera.h"

#include <nlohmann/json.hpp>

#include "core/SceneRefs.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void ZoomCamera::ReadFields(const Fields& fields) {
  UCExtension::Singleton<ZoomCamera>::ReadFields(fields);
  cameraPath = fields.String("virtualCamera", cameraPath);
  looked = false;
  cameraObject = {};
}

Camera* ZoomCamera::VirtualCamera() {
  // The camera's object is held by id: a zoom kept across scene loads must not reach a destroyed camera.
  if (SceneObject* o = cameraObject.Get())
    if (auto* c = o->GetComponent<Camera>()) return c;
  // An id that was set but no longer resolves means the camera was destroyed, so one new search is
  // allowed. After a failed search the id is unset, and the error is not logged again.
  if (cameraObject && !cameraObject.Get()) looked = false;
  if (looked) return nullptr;
  looked = true;
  SceneObject* node = cameraPath.empty() ? nullptr : SceneRefs::Resolve(this, cameraPath);
  Camera* found = node ? node->GetComponent<Camera>() : nullptr;
  if (!found && node) found = node->GetComponentInChildren<Camera>(true);
  if (!found) {
    Console::LogError("ZoomCamera: no virtual camera at \"" + cameraPath + "\"");
    return nullptr;
  }
  cameraObject = found->gameObject()->Id();
  return found;
}

void ZoomCamera::ZoomInCamera() { SetSize(kZoomInSize); }

void ZoomCamera::ZoomOutCamera() { SetSize(kZoomOutSize); }

void ZoomCamera::SetSize(float size) {
  if (Camera* c = VirtualCamera()) c->orthographicSize = size;
}
