// Camera conversions and the lookup of the main camera. Enabled cameras keep themselves in a list so that
// Camera::main(), asked for by input and drawing every frame, does not walk the scene.
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {
// The list holds plain pointers and owns none of them, so a camera must leave it before it dies.
// Its order is the order of enabling, which decides between cameras that MainOf would otherwise
// rank alike.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
// Does nothing for a camera that is not listed, so OnDisable and the destructor may both call it.
void Forget(Camera* c) {
  auto& list = EnabledCameras();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Camera::Camera() = default;
Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
  auto& list = EnabledCameras();
  // A second entry is refused, so enabling twice leaves one place in the list, the earlier one.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { Forget(this); }

Camera* Camera::main() {
  Engine* e = Engine::Current();
  return e ? MainOf(*e) : nullptr;
}

// A tagged camera wins at once, otherwise the first usable one seen. The scene is searched only
// when the list yields no camera at all.
Camera* Camera::MainOf(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : EnabledCameras()) {
    // The list is shared by every engine, so cameras of another one are passed over here. The null
    // test must come first because the engine test goes through the object.
    if (!c->gameObject() || c->gameObject()->engine() != &engine || !c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  if (first) return first;
  // A camera that is enabled but not yet woken (a tree still being built) has not listed itself.
  static thread_local std::vector<Camera*> found;
  // The buffer outlives the call to keep its capacity, so the last search's pointers must be
  // dropped first.
  found.clear();
  engine.FindObjectsOfType(found);
  for (Camera* c : found) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::ScreenSize() const {
  Engine& e = engine();
  if (Renderer* r = e.renderer()) return r->ScreenSize();
  return e.ScreenSize();
}

float Camera::PixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero or flipping the picture. With a
  // height of 960 and a size of 5 the result is 960 / 10 = 96 pixels per unit.
  float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return ScreenSize().y / (2 * half);
}

CameraView Camera::View() const { return ViewFor(ScreenSize()); }

CameraView Camera::ViewFor(Vec2 screenSize) const {
  CameraView v;
  v.center = transform().position().xy();
  v.screenSize = screenSize;
  // Must stay the same formula as PixelsPerUnit, or the two would disagree about one camera.
  float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  v.pixelsPerUnit = v.screenSize.y / (2 * half);
  return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const { return Vec3(View().ToWorld(screen)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 w = View().ToWorld(screen.xy());
  // Adds back the camera's z that WorldToScreenPoint subtracts: a camera at z -10 with screen.z 10
  // gives world z 0.
  return {w.x, w.y, transform().position().z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = View().ToScreen(world.xy());
  return {s.x, s.y, world.z - transform().position().z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  CameraView v = View();
  Vec2 s = v.ToScreen(world.xy());
  // Screen y runs down and viewport y runs up, hence the flip: pixel row 240 of 960 becomes 1 -
  // 0.25 = 0.75.
  return {s.x / v.screenSize.x, 1 - s.y / v.screenSize.y, world.z - transform().position().z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  CameraView v = View();
  Vec2 w = v.ToWorld({viewport.x * v.screenSize.x, (1 - viewport.y) * v.screenSize.y});
  return {w.x, w.y, transform().position().z + viewport.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec2 w = View().ToWorld(screen);
  return Ray{{w.x, w.y, transform().position().z}, {0, 0, 1}};
}

void Camera::BeginTravel(Vec2 fromCenter, float fromSize, Vec2 toCenter, float toSize) {
  static uint64_t serials = 0;
  // The counter is shared by all cameras and raised before use, so serials start at 1 and 0
  // remains the mark of a Travel never begun.
  travelNow = {fromCenter, toCenter, fromSize, toSize, ++serials};
  travelling = true;
}

void Camera::EndTravel() { travelling = false; }

void Camera::ReadFields(const Fields& f) {
  orthographicSize = f.Float("orthographicSize", orthographicSize);
  backgroundColor = f.ColorValue("backgroundColor", backgroundColor);
  fieldOfView = f.Float("fieldOfView", fieldOfView);
}
