// An enemy of the second family: the same fight as the first family, with simpler reactions (no counter
// blows, no death flight) and its body removed 3 s after it dies.
#pragma once

#include <string>

#include "battle/VornAnimationController.h"

class RallDog;
class BattleEffect;

class VornEnemyEntityController : public VornAnimationController {
 public:
  std::string dieAudio;
  std::string winAudio;
  std::string achievementID;
  RallDog* ragDoll = nullptr;
  BattleEffect* particlesDie = nullptr;
  bool IsDead = false;

  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;
  void OnPassed() override;
  void Kill();
  // Does nothing: this family does not gloat.
  void WinAnim() {}

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Routine DeathSequence();
  bool killed = false;
  std::string ragDollPath;
  std::string particlesDiePath;
};
