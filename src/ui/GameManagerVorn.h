// The game's top-level keep-alive object: when authored so, it survives scene loads, and as the one
// instance of its kind a later copy (the next load of the same scene) removes its own object.
#pragma once

#include "core/Singleton.h"

class GameManagerVorn : public UCExtension::Singleton<GameManagerVorn> {
 public:
  // Authored: the object survives scene loads once it starts.
  bool dontDestroyOnLoad = false;

  // Fields: those of the single-instance base and "dontDestroyOnLoad".
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
};
