// Keeps an object (a native plug-in's host) alive across scene loads when authored so.
#pragma once

#include "platform/scene/Component.h"

class Plugin : public Component {
 public:
  // Authored: the object survives scene loads once it starts.
  bool dontDestroyOnLoad = false;

  // Fields: "dontDestroyOnLoad".
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
};
