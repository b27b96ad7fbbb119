// Leaderboard requests of the game-services client. The periodic leaderboard's info task asks how long
// the current period still runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/LeaderboardData.h"

class BaseLeaderboardTask {
 public:
  explicit BaseLeaderboardTask(int32_t leaderboardId) : leaderboardId(leaderboardId) {}
  virtual ~BaseLeaderboardTask() = default;

  int32_t leaderboardId;
};

class LeaderboardFetchPeriodicallyInfoTask : public BaseLeaderboardTask {
 public:
  using OnFailed = std::function<void(const std::string& message)>;
  using OnSuccess = std::function<void(const PeriodicallyLeaderboardInfo& info)>;

  LeaderboardFetchPeriodicallyInfoTask(int32_t leaderboardId, OnFailed onFailed, OnSuccess onSuccess);

  // GET "/v3/games/leaderboards/<id>/scopes/periodically/info"; a 200 answer goes to onSuccess, anything
  // else passes the transport message to onFailed. Absent callbacks are skipped.
  void FetchInfo();

  // The request path for a leaderboard id.
  static std::string Path(int32_t leaderboardId);

 private:
  OnFailed onFailed;
  OnSuccess onSuccess;
};
