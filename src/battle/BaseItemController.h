// The base of the items on a floor (power items, traps, energy, weapons, tapes, keys, chests): applies the
// item's operation when the hero reaches it, counts a goal when its record says so, and fades the item's
// pictures out once it has been used.
#pragma once

#include <string>
#include <vector>

#include "battle/TowerEntityController.h"
#include "platform/tween/TweenRef.h"

class SpriteRenderer;

class BaseItemController : public TowerEntityController {
 public:
  // The item's pictures (every sprite of the item's subtree unless authored), faded out when it is used.
  std::vector<SpriteRenderer*> images;
  // Sound name of the pick-up, used by some items.
  std::string pickUpAudio;

  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;
  // Only once the item is used: fades its pictures out in 0.2 s and deactivates it then.
  void FadeOut();

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // The hit every item shares: operation, IsPassed, the hero's pick-up, fade, goal when IsTarget.
  void BaseItemHit(PlayerControllerVorn* player);

 private:
  TweenRef pendingDeactivation;
};
