// An enemy or a boss on a floor: applies its own operation, then fights the hero (the weaker side loses);
// a beaten enemy dies when the hero's action ends, counting one goal whatever its record says, and its body
// is removed 3 s later (25 s for a boss, which first flies off the tower).
#pragma once

#include <string>

#include "battle/AnimateEntityController.h"
#include "platform/base/Math.h"

class RallDog;
class BattleEffect;

class EnemyEntityController : public AnimateEntityController {
 public:
  // Sound names: death, gloating after beating the hero, striking the hero.
  std::string dieAudio;
  std::string winAudio;
  std::string attackAudio;
  // Achievement advanced by 1 when this enemy dies; empty for none.
  std::string achievementID;
  RallDog* ragDoll = nullptr;
  BattleEffect* particlesDie = nullptr;
  // Authored per template.
  bool isBoss = false;
  bool IsDead = false;

  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;
  void OnPassed() override;
  void DoHitAnimation() override;
  // Counts the goal, plays the death and removes the body later.
  void Kill();

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Routine DeathSequence();
  // The world box of every part of the figure drawn now; false when nothing is drawn.
  bool DrawnBox(Rect& box) const;
  // The boss's fall: he stands still, topples over away from the hero and lies on the ground his feet
  // stood on, inside the camera's picture.
  void LieDown();
  void RagdollOn(bool withImpulse);
  bool killed = false;
  // A dead boss's figure stands still; its animator's own speed comes back with the next level.
  bool frozen = false;
  float animatorSpeed = 1;
  // A boss's shadow (hidden while he lies) and the prop in his hand (laid along his body), with its turn.
  SceneObject* shadow = nullptr;
  SceneObject* held = nullptr;
  Vec3 heldRest{};
  std::string ragDollPath;
  std::string particlesDiePath;
};
