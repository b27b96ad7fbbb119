// A developer's aid on a castle figure: the D key picks one of the eight dances at random and sets it on
// the figure's animator, so an animator can be checked dance by dance without dropping figures.
#pragma once

#include "platform/scene/Component.h"

class Animator;

class PlayerCastleAnimation : public Component {
 public:
  static constexpr int kFirstDance = 1;
  static constexpr int kLastDance = 8;

  // Picks a dance from 1 to 8, logs "Rand dance" with it and "Dance", and sets "DanceState".
  void RandomDance();

 protected:
  void Update() override;

 private:
  Animator* animator = nullptr;
};
