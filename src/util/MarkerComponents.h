// Marker components authored on scene objects: DestroyIfProd does nothing when it starts (the object stays
// in every build), DontLogIfProd switches the console's printing on when its object is created.
#pragma once

#include "platform/base/Console.h"
#include "platform/scene/Component.h"

class DestroyIfProd : public Component {
 protected:
  void Start() override {}
};

class DontLogIfProd : public Component {
 protected:
  void Awake() override { Console::SetEcho(true); }
};
