// The rarity draw of a tape.
#include "rewards/WeaponQualityControllerVorn.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"

namespace {
// One weight for each of the four grades, taken whole or not at all.
void ReadFour(const Fields& f, const char* key, std::array<int32_t, 4>& out) {
  std::vector<int32_t> four;
  if (!f.Has(key)) return;
  if (!f.ReadWhole(key, four) || four.size() != out.size()) {
    f.Mistyped(key, "four whole numbers");
    return;
  }
  std::copy(four.begin(), four.end(), out.begin());
}
}  // namespace

void WeaponQualityControllerVorn::ReadFields(const Fields& f) {
  Component::ReadFields(f);
  ReadFour(f, "rarity", rarity);
  ReadFour(f, "quality", quality);
}

int32_t WeaponQualityControllerVorn::WeaponQualityPick() { return WeaponQualityPick(Random::Global()); }

int32_t WeaponQualityControllerVorn::WeaponQualityPick(Random& rng) { return WeaponQualityPick(rng.Range(0, 100)); }

int32_t WeaponQualityControllerVorn::WeaponQualityPick(int32_t r) {
  totalRarity = 0;
  for (size_t i = 0; i < rarity.size(); ++i) {
    // In 64 bits: authored rarities are summed twice and must not overflow.
    const int64_t sum = static_cast<int64_t>(totalRarity) + 2 * static_cast<int64_t>(rarity[i]);
    totalRarity = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (r <= totalRarity) {
      totalRarity = 0;
      return quality[i];
    }
  }
  totalRarity = 0;
  return 0;
}
