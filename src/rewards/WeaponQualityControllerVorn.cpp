// The rarity draw of a tape.
#include "rewards/WeaponQualityControllerVorn.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/base/Random.h"

namespace {
void ReadFour(const nlohmann::json& f, const char* key, std::array<int32_t, 4>& out) {
  auto it = f.find(key);
  if (it == f.end()) return;
  if (!it->is_array() || it->size() != out.size()) {
    Console::LogError(std::string("Weapon quality: ") + key + " needs four numbers");
    return;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    if ((*it)[i].is_number_integer())
      out[i] = (*it)[i].get<int32_t>();
    else
      Console::LogError(std::string("Weapon quality: ") + key + "[" + std::to_string(i) + "] is not a whole number");
  }
}
}  // namespace

void WeaponQualityControllerVorn::ReadFields(const nlohmann::json& f) {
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
