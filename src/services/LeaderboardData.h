// Records of the game-services leaderboards, read from the server's JSON by member name. Missing members
// keep the defaults; members of the wrong type are logged and read as the default.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

enum class LeaderboardType { Basic = 0, Friend = 1, Country = 2 };

struct LeaderboardItem {
  int32_t playerId = 0;
  std::string name;
  std::string avatarUrl;
  std::optional<int32_t> clazz;
  int64_t score = 0;
  int32_t rank = 0;
  std::string countryCode;
  nlohmann::json metadata = nlohmann::json::object();
};

struct LeaderboardResponse {
  std::string status;  // "not_started", "finished", "ongoing" or "expired"
  std::vector<LeaderboardItem> items;
};

struct PeriodicallyLeaderboardInfo {
  std::optional<int32_t> remainSeconds;
};

void from_json(const nlohmann::json& j, LeaderboardItem& item);
void from_json(const nlohmann::json& j, LeaderboardResponse& response);
void from_json(const nlohmann::json& j, PeriodicallyLeaderboardInfo& info);
