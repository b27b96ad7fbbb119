// Breakable scenery: a tower that bursts when a flying enemy passes through its area (an object tagged
// "BreakTower" with a BoxCollider2D), and stands again at every level load.
// Authored fields: "towerObject" (path of the picture that breaks), "breakTowerParticles" (path of a
// BattleEffect), "breakTower" (sound name).
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class BattleEffect;

class BreakTower : public Component {
 public:
  SceneObject* towerObject = nullptr;
  BattleEffect* breakTowerParticles = nullptr;
  std::string breakTower;

  // Hides the tower, plays the burst and the sound (once: a broken tower ignores further hits).
  void DoAnimationBreakTower();
  // Shows the tower again.
  void ReSpawnTower();
  bool IsStanding() const;

  // Breaks every standing "BreakTower"-tagged tower whose area holds the world point; answers how many broke.
  // Flying enemies call it as they move.
  static int HitAt(Vec2 world);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string towerPath;
  std::string particlesPath;
  bool broken = false;
};
