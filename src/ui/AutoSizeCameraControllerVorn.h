// Adapts the gameplay camera to the screen's shape once, when it starts: the lens (orthographic size and
// field of view) grows by how much taller the screen is than the reference screen.
#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class Camera;

class AutoSizeCameraControllerVorn : public Component {
 public:
  // The camera whose lens is scaled: authored as a node path from the scene's root (the camera on that
  // node or under it); an empty path takes the camera on or under this object.
  Camera* mainCamera = nullptr;
  // Reference screen (width, height) the camera was framed for.
  Vec2 defaultScreen{1920, 1080};
  // The factor applied at start (1 until then).
  float ratio = 1;

  // (screen height / screen width) / (reference height / reference width); 1 (logged) for a degenerate size.
  static float AspectRatio(Vec2 screen, Vec2 reference);
  // Fields: "mainCamera" (node path), "defaultScreen" ([width, height]).
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  std::string cameraPath;
  bool applied = false;
};
