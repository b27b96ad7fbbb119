// Adapts an object to the screen's shape once, when it starts: its local scale becomes how much taller the
// screen is than the reference screen, the same factor on every axis.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class AutoSizeControllerVorn : public Component {
 public:
  // Reference screen (width, height).
  Vec2 defaultScreen{720, 1280};
  // The factor applied at start (1 until then).
  float ratio = 1;

  // Fields: "defaultScreen" ([width, height]).
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  bool applied = false;
};

// The pixel size of the screen the game is shown on: the renderer's, else the engine's.
Vec2 CurrentScreenSize(const Component& from);
