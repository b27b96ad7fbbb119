// Reading the lucky spin's wheel.
#include "rewards/SpinRewardData.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"

// Turns the wheel's JSON into sector records, in the order of the list; each record starts from
// its defaults, and a sector with an unreadable field still takes its place.
SpinRewardDataVorn SpinRewardDataFromJson(const nlohmann::json& j, const std::string& path) {
  SpinRewardDataVorn data;
  Fields r(j, path);
  r.RequireObject();
  for (const Fields& s : r.List("ListReward")) {
    SpinRewardVorn sector;
    s.RequireObject();
    s.Read("Icon", sector.Icon);
    s.Read("value", sector.value);
    s.Read("Percent", sector.Percent);
    s.Read("giftType", sector.giftType);
    data.ListReward.push_back(std::move(sector));
  }
  return data;
}
