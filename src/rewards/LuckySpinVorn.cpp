// The lucky spin's draw and rewards.
#include "rewards/LuckySpinVorn.h"

#include <algorithm>
#include <utility>

#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
// The store never holds more than this many spins without a skin.
constexpr int32_t MaxSpinsWithoutSkin = 49;
}  // namespace

// Picks a wheel sector from two random numbers and pays it in a separate step. DrawSector chooses
// the index and updates the count of spins without a skin; GetSpinReward, given the index the
// wheel stopped on, unlocks a skin or leaves coins and tapes to the claim panel. Both work on the
// same progress store, whose SpecialNum selects the next skin and also feeds the odds of the next
// draw through CurrentWeights.
LuckySpinVorn::LuckySpinVorn(DynamicDataManagerVorn& progress, SpinRewardDataVorn wheel,
                             std::vector<SkinDataVorn> specialSkins)
    : progress(progress), wheelData(std::move(wheel)), skins(std::move(specialSkins)) {}

// Both results add up to 100. Ten spins without a skin give 70/30, and from 49 on the split stays
// at 31/69. Once specialNum reaches specialCount the spin count no longer matters.
LuckySpinVorn::Weights LuckySpinVorn::WeightsFor(int32_t spinsWithoutSkin, int32_t specialNum, int32_t specialCount) {
  if (specialNum >= specialCount) return {95, 5};
  const int32_t n = std::clamp(spinsWithoutSkin, 0, MaxSpinsWithoutSkin);
  return {80 - n, 20 + n};
}

// With weights 31/69, r from 0 to 30 is Coin, 32 to 69 is Special, and 31 and 70 to 99 are
// FirstSector.
LuckySpinVorn::DrawKind LuckySpinVorn::ClassifyDraw(int32_t r, Weights w) {
  if (r < w.coin) return DrawKind::Coin;
  if (r > w.coin && r <= w.special) return DrawKind::Special;
  return DrawKind::FirstSector;
}

// Negative weights count as zero here and in PickIndexOfType, so the range of the draw matches the
// running sums there.
int32_t LuckySpinVorn::TotalPercent(const SpinRewardDataVorn& wheel, GiftType type) {
  int32_t total = 0;
  for (const SpinRewardVorn& s : wheel.ListReward)
    if (s.giftType == type) total += std::max(s.Percent, 0);
  return total;
}

// Weights 10, 20 and 30 take r 1 to 10, 11 to 30 and 31 to 59; r = 0 fits no range and falls back
// to the first candidate. A sector of weight zero can be taken only through that fallback.
int LuckySpinVorn::PickIndexOfType(const SpinRewardDataVorn& wheel, GiftType type, int32_t r) {
  int first = -1;
  int32_t c = 0;
  for (size_t i = 0; i < wheel.ListReward.size(); ++i) {
    const SpinRewardVorn& s = wheel.ListReward[i];
    if (s.giftType != type) continue;
    if (first < 0) first = static_cast<int>(i);
    const int32_t p = std::max(s.Percent, 0);
    if (c < r && r <= c + p) return static_cast<int>(i);
    c += p;
  }
  return first;
}

bool LuckySpinVorn::HasSpecialSkinLeft() const { return progress.SpecialNum() < static_cast<int32_t>(skins.size()); }

LuckySpinVorn::Weights LuckySpinVorn::CurrentWeights() const {
  return WeightsFor(progress.CurNumSpinNoSkin(), progress.SpecialNum(), static_cast<int32_t>(skins.size()));
}

int LuckySpinVorn::FirstSpecialIndex() const {
  for (size_t i = 0; i < wheelData.ListReward.size(); ++i)
    if (wheelData.ListReward[i].giftType == GiftType::Special) return static_cast<int>(i);
  return -1;
}

int LuckySpinVorn::DrawSector(Random& rng) {
  const Weights w = CurrentWeights();
  const int32_t r = rng.Range(0, w.coin + w.special);
  // Drawn on every spin, even when r does not end in the coin band.
  const int32_t coinDraw = rng.Range(0, TotalPercent(wheelData, GiftType::Coin));
  return DrawSector(r, coinDraw);
}

int LuckySpinVorn::DrawSector(int32_t r, int32_t coinDraw) {
  if (wheelData.ListReward.empty()) {
    Console::LogError("LuckySpin: the wheel has no sectors");
    return -1;
  }
  switch (ClassifyDraw(r, CurrentWeights())) {
    case DrawKind::Coin: {
      const int index = PickIndexOfType(wheelData, GiftType::Coin, coinDraw);
      if (index < 0) {
        Console::LogError("LuckySpin: the wheel has no coin sector");
        return -1;
      }
      // Counted only after a sector was found, so a failed coin pick leaves the store unchanged.
      progress.SetCurNumSpinNoSkin(progress.CurNumSpinNoSkin() + 1);
      return index;
    }
    case DrawKind::Special: {
      const int index = FirstSpecialIndex();
      if (index < 0) {
        // Without a special sector the draw lands where the unclaimed band does.
        Console::LogError("LuckySpin: the wheel has no special sector");
        return 0;
      }
      progress.SetCurNumSpinNoSkin(0);
      return index;
    }
    // The counter keeps its value here: this band neither adds a spin nor starts the count over.
    case DrawKind::FirstSector:
      break;
  }
  return 0;
}

LuckySpinVorn::Reward LuckySpinVorn::GetSpinReward(int sectorIndex) {
  Reward reward;
  if (sectorIndex < 0 || sectorIndex >= static_cast<int>(wheelData.ListReward.size())) {
    Console::LogError("LuckySpin: no sector " + std::to_string(sectorIndex));
    return reward;
  }
  reward.sectorIndex = sectorIndex;
  switch (wheelData.ListReward[static_cast<size_t>(sectorIndex)].giftType) {
    case GiftType::Special: {
      // SpecialNum serves as the index of the next skin: with three skins, 1 pays skins[1] and
      // stores 2, while 3 pays coins.
      const int32_t s = progress.SpecialNum();
      if (s >= 0 && s < static_cast<int32_t>(skins.size())) {
        const SkinDataVorn& skin = skins[static_cast<size_t>(s)];
        progress.UnlockEquipment(skin);
        progress.SetSpecialNum(s + 1);
        // The count of spins without a skin is the draw's business: only a draw in the special band starts
        // it over, so a skin from a special first sector leaves it as it was.
        reward.kind = Reward::Kind::SkinWon;
        // Points into this object's own list, so it must not be used after this object is gone.
        reward.skin = &skin;
      } else {
        reward.kind = Reward::Kind::ClaimCoins;
      }
      break;
    }
    case GiftType::Coin:
      reward.kind = Reward::Kind::ClaimCoins;
      break;
    case GiftType::VHS:
      // A tape sector shows "+N" like a coin sector, so it pays N tapes through the same panel.
      reward.kind = Reward::Kind::ClaimTapes;
      break;
  }
  return reward;
}

LuckySpinVorn::SpecialDisplay LuckySpinVorn::CurrentSpecialDisplay() const {
  SpecialDisplay display;
  display.sectorIndex = FirstSpecialIndex();
  if (display.sectorIndex < 0) return display;
  // The same test as in GetSpinReward, so the display shows what a special sector would pay next
  // and goes stale once a skin is paid.
  const int32_t s = progress.SpecialNum();
  if (s >= 0 && s < static_cast<int32_t>(skins.size())) {
    display.icon = skins[static_cast<size_t>(s)].Avatar;
    return display;
  }
  const SpinRewardVorn& sector = wheelData.ListReward[static_cast<size_t>(display.sectorIndex)];
  display.icon = sector.Icon;
  display.showQuantity = true;
  display.value = sector.value;
  return display;
}
