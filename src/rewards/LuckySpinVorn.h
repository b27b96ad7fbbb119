// The rules of the lucky spin, apart from its screen: how a spin picks a sector (coin weights, the special
// chance that grows with every spin without a skin), what the picked sector pays (the special skins in
// their authored order, then coins), and what the special sector shows. Progress lives in the progress
// store; this object only holds the wheel and the special-skin list it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/EquipmentData.h"
#include "rewards/SpinRewardData.h"

class DynamicDataManagerVorn;
class Random;

class LuckySpinVorn {
 public:
  // Band sizes of one draw: r in [0, coin) is a coin pick; the rest of [0, coin + special) is decided by
  // ClassifyDraw.
  struct Weights {
    int32_t coin = 0;
    int32_t special = 0;
  };
  enum class DrawKind { Coin, Special, FirstSector };

  // What the screen should do once the wheel has stopped.
  struct Reward {
    // ClaimCoins and ClaimTapes open the claim panel, which pays the sector's coins or tapes.
    enum class Kind { Nothing, ClaimCoins, ClaimTapes, SkinWon };
    Kind kind = Kind::Nothing;
    int sectorIndex = -1;
    const SkinDataVorn* skin = nullptr;  // the skin won (SkinWon only)
  };

  // What the special sector's display shows: a skin's picture without a count, or the sector itself.
  struct SpecialDisplay {
    int sectorIndex = -1;
    std::string icon;
    bool showQuantity = false;
    int32_t value = 0;
  };

  LuckySpinVorn(DynamicDataManagerVorn& progress, SpinRewardDataVorn wheel, std::vector<SkinDataVorn> specialSkins);

  // n spins since the last skin (clamped to 0..49); 80/20 shifting by n while skins remain, else 95/5.
  static Weights WeightsFor(int32_t spinsWithoutSkin, int32_t specialNum, int32_t specialCount);
  // Which band the draw r (0 .. coin + special − 1) falls in. The special band is (coin, special]; what
  // lies in neither band lands on the wheel's first sector.
  static DrawKind ClassifyDraw(int32_t r, Weights w);
  // The sector a weighted pick among the sectors of `type` takes for the draw r (0 .. total weight − 1):
  // the first with running sum c < r <= c + Percent, else the first candidate. -1 when there is none.
  static int PickIndexOfType(const SpinRewardDataVorn& wheel, GiftType type, int32_t r);
  // Sum of the weights of the sectors of `type`.
  static int32_t TotalPercent(const SpinRewardDataVorn& wheel, GiftType type);

  const SpinRewardDataVorn& wheel() const { return wheelData; }
  const std::vector<SkinDataVorn>& specialSkins() const { return skins; }
  // Whether a special skin is still to be won.
  bool HasSpecialSkinLeft() const;
  Weights CurrentWeights() const;
  // Index of the first special sector, or -1.
  int FirstSpecialIndex() const;

  // One spin's draw: picks the sector the wheel will stop on and updates the spins-without-skin counter.
  // -1 (logged) when the wheel cannot give a result (no sectors, or no coin sector for a coin pick).
  int DrawSector(Random& rng);
  // The same with given draws: r for the band, coinDraw for the weighted coin pick.
  int DrawSector(int32_t r, int32_t coinDraw);

  // Pays the sector the wheel stopped on: a special skin is owned, worn and counted; coins and tapes are
  // left to the claim panel.
  Reward GetSpinReward(int sectorIndex);

  SpecialDisplay CurrentSpecialDisplay() const;

 private:
  DynamicDataManagerVorn& progress;
  SpinRewardDataVorn wheelData;
  std::vector<SkinDataVorn> skins;
};
