// The rarity draw of a tape: which quality (1 common to 4 legendary) the next weapon is of. Each authored
// rarity counts twice on a draw from 0 to 99, so rarities 25, 12, 8 and 5 give about 51 %, 24 %, 16 % and
// 9 %.
#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/Component.h"

class Random;

class WeaponQualityControllerVorn : public Component {
 public:
  std::array<int32_t, 4> rarity{0, 0, 0, 0};
  std::array<int32_t, 4> quality{1, 2, 3, 4};
  // Running sum of the draw in progress.
  int32_t totalRarity = 0;

  // Draws r from 0 to 99 and answers WeaponQualityPick(r).
  int32_t WeaponQualityPick();
  int32_t WeaponQualityPick(Random& rng);
  // The quality of the first rarity entry whose doubled running sum reaches r; 0 when none does. Every draw
  // starts its sum from 0, so a draw that found nothing does not tilt the next one.
  int32_t WeaponQualityPick(int32_t r);

  // Fields: "rarity" and "quality", four numbers each.
  void ReadFields(const Fields& fields) override;
};
