// The castle's own camera takes over the view while the castle is shown: every other camera is switched
// off for that time and switched back on when the castle hides again, so the tower game's camera, its
// zoom and its position are just as they were when the player comes back.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class CastleCamera : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ObjectId> silenced;
};
