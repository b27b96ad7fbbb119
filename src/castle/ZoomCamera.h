// The zoom of the gameplay scene's virtual camera: close in on the hero for the home view and a level, or
// out to frame a boss fight's end.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/scene/SceneObject.h"

class Camera;

class ZoomCamera : public UCExtension::Singleton<ZoomCamera> {
 public:
  static constexpr float kZoomInSize = 7;
  static constexpr float kZoomOutSize = 10;

  // The virtual camera: authored as "virtualCamera", a node path from the scene's root (the camera on that
  // node or under it), found at first use; nullptr (logged once) when the path leads nowhere.
  Camera* VirtualCamera();
  // Orthographic size 7.
  void ZoomInCamera();
  // Orthographic size 10.
  void ZoomOutCamera();

  // Fields: those of the single-instance base and "virtualCamera".
  void ReadFields(const Fields& fields) override;

 private:
  void SetSize(float size);

  std::string cameraPath;
  ObjectId cameraObject;
  bool looked = false;
};
