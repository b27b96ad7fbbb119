// The chest: counts a goal when hit and opens, pays its coins once when the hero's action on it ends (or
// when a sweep floor passes it), and shows its coin number each time it opens.
#pragma once

#include <string>
#include <vector>

#include "battle/BaseItemController.h"

class BattleEffect;

class ChestController : public BaseItemController {
 public:
  SpriteRenderer* chestImage = nullptr;
  // Element 0 the closed chest, element 1 the open chest (sprite names).
  std::vector<std::string> chestSprites;
  SceneObject* chestEffect = nullptr;
  BattleEffect* unlockParticle = nullptr;
  // Template of the floating coin number, and its anchor.
  std::string addCoinText;
  Transform* spawnCoinTextPosition = nullptr;
  SceneObject* ChestNotOpen = nullptr;

  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;
  void OnPassed() override;
  // Shows the open chest with its glow and sparkle.
  void Unlock() override;

  void ReadFields(const Fields& fields) override;

  // Times the coin number was shown since set-up.
  int CoinTextShownCount() const { return coinTextShown; }

 protected:
  void Awake() override;

 private:
  Routine OpenAfterHit();
  Routine OpenAfterPass();
  void SpawnCoinText();
  std::string chestImagePath = "Chest";
  std::string chestEffectPath = "Glow";
  std::string unlockParticlePath = "Sparkle";
  std::string coinAnchorPath = "CoinAnchor";
  std::string notOpenPath = "Closed";
  int coinTextShown = 0;
};
