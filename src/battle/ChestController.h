// The chest: counts a goal when hit and opens, pays its coins once when the hero's action on it ends (or
// when a sweep floor passes it), and shows its coin number each time it opens.
#pragma once

#include <string>
#include <vector>

#include "battle/BaseItemController.h"

class AddCoinTextController;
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
  // Moves the coin number's anchor to where `number` (just set up there) rises clear of every number shown;
  // answers whether it was moved.
  bool PlaceCoinNumber(AddCoinTextController* number);
  std::string chestImagePath = "Chest";
  std::string chestEffectPath = "Glow";
  std::string unlockParticlePath = "Sparkle";
  std::string coinAnchorPath = "CoinAnchor";
  std::string notOpenPath = "Closed";
  int coinTextShown = 0;
  Vec3 coinAnchorHome{0, 0, 0};
  bool coinAnchorHomeKnown = false;
  // The coin picture beside the number.
  static constexpr float kCoinPictureWidth = 0.5f;
  // The authored rise of the coin number (read from the first one), and the short one it makes where the
  // whole rise would cover a label.
  float coinRise = -1;
  static constexpr float kShortRise = 0.15f;
};
