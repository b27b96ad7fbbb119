// The base of everything that stands on a floor (enemies, bosses, the princess, items): its record, its
// power label, and the contract through which the hero touches it (OnPlayerHit when he reaches it,
// OnPassed when he is done with it, DoHitAnimation while he strikes). Entities are pooled objects.
#pragma once

#include <cstdint>
#include <string>

#include "core/RecylableObjectController.h"
#include "platform/base/Math.h"
#include "progress/LevelData.h"

class PlayerControllerVorn;
class TextRenderer;

// Anything a key (or the game) can open: floors and every entity.
class IUnlockableObjectController {
 public:
  virtual ~IUnlockableObjectController() = default;
  virtual void Unlock() = 0;
};

class TowerEntityController : public RecylableObjectController, public IUnlockableObjectController {
 public:
  // Authored per template: the goal text this entity offers to the level's goal line, and its priority
  // (negative keeps it out of the goal line).
  std::string playTarget;
  int32_t targetPriority = -1;
  // What a player calls this figure ("troll"), for the lose screen's reason.
  std::string displayName = "enemy";
  bool isItem = false;
  // The power label above the entity (the child "ValueText" unless authored otherwise).
  TextRenderer* valueText = nullptr;
  // The hero has finished with this entity.
  bool IsPassed = false;
  // Where the template puts the label and how big its text is; a floor arranging its row starts from these.
  Vec3 labelHome{0, 0, 0};
  float labelHomeFontSize = 0;

  bool IsItem() const { return isItem; }
  const EntityDataVorn& CurrentData() const { return currentData; }
  bool IsLocked() const { return isLocked; }

  // Name of an interaction animation; empty for every entity of the game.
  virtual const std::string& InteractAnimationKey() const;
  // The hero has reached the entity: its operation changes his power, and the device vibrates.
  virtual void OnPlayerHit(PlayerControllerVorn* player);
  // The hero's action on this entity has ended.
  virtual void OnPassed() {}
  // Takes the record: label text from its operation and value, shown exactly when IsTarget.
  virtual void SetData(const EntityDataVorn& record);
  // Called three times while the hero strikes (0.2 s, 0.7 s and 1.2 s after the hit).
  virtual void DoHitAnimation() {}
  void Unlock() override { isLocked = false; }

  // The hero's power after this entity's operation is applied to `currentHp`.
  int32_t CalculatePlayerHp(int32_t currentHp) const;
  static std::string GetPrefix(InfluenceType influenceType);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void ShowLabel(bool show);
  // This figure beat the hero: the level's lose reason names it and its power.
  void ReportHeroBeaten() const;

  EntityDataVorn currentData;
  bool isLocked = false;
  std::string valueTextPath = "ValueText";
};
