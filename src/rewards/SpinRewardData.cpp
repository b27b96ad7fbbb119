// Reading the lucky spin's wheel.
#include "rewards/SpinRewardData.h"

#include <nlohmann/json.hpp>

#include "progress/LevelData.h"

SpinRewardDataVorn SpinRewardDataFromJson(const nlohmann::json& j, const std::string& path) {
  SpinRewardDataVorn data;
  RecordReader r(j, path);
  const nlohmann::json* list = r.Array("ListReward");
  if (!list) return data;
  for (size_t i = 0; i < list->size(); ++i) {
    SpinRewardVorn sector;
    RecordReader s((*list)[i], r.ElementPath("ListReward", i));
    s.String("Icon", sector.Icon);
    s.Int("value", sector.value);
    s.Int("Percent", sector.Percent);
    s.Enum("giftType", sector.giftType);
    data.ListReward.push_back(std::move(sector));
  }
  return data;
}
