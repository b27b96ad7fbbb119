// The lucky spin's wheel as authored: one record per sector, in wheel order (data/SpinRewardData). The
// special sector should be the wheel's first: draws that fall between the coin and special bands land on
// sector 0, so a special sector there keeps the special prize's share.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "progress/RewardDatabases.h"

struct SpinRewardVorn {
  std::string Icon;     // picture name
  int32_t value = 0;    // coins paid
  int32_t Percent = 0;  // weight among the sectors of the same type
  GiftType giftType = GiftType::Coin;
};

struct SpinRewardDataVorn {
  std::vector<SpinRewardVorn> ListReward;  // in wheel order
};

// Kept for the authored "best prize" lists; nothing reads them yet.
struct BestPrizeRewardVorn {
  std::string Icon;
  int32_t value = 0;
  int32_t Percent = 0;
  GiftType giftType = GiftType::Coin;
};

struct ListBestPrizeDataVorn {
  std::vector<BestPrizeRewardVorn> ListReward;
};

// Reader from the asset form; unreadable fields are logged and keep their defaults.
SpinRewardDataVorn SpinRewardDataFromJson(const nlohmann::json& j, const std::string& path = "SpinRewardData");
