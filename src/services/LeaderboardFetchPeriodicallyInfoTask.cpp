// The periodic leaderboard's info request.
#include "services/LeaderboardFetchPeriodicallyInfoTask.h"

#include "platform/base/OutsideInput.h"
#include "services/RestAPIConstant.h"
#include "services/RestClient.h"
#include "util/Extension.h"

LeaderboardFetchPeriodicallyInfoTask::LeaderboardFetchPeriodicallyInfoTask(int32_t leaderboardId, OnFailed onFailed,
                                                                           OnSuccess onSuccess)
    : BaseLeaderboardTask(leaderboardId), onFailed(std::move(onFailed)), onSuccess(std::move(onSuccess)) {}

std::string LeaderboardFetchPeriodicallyInfoTask::Path(int32_t leaderboardId) {
  return Extension::FormatWhole(RestAPIConstant::API_LEADERBOARD_PERIODICALLY_INFO, {leaderboardId});
}

void LeaderboardFetchPeriodicallyInfoTask::FetchInfo() {
  // The callbacks are copied into the request: the task may be gone when the answer comes.
  RestClient::SendGetRequest(
      Path(leaderboardId), {},
      [failed = onFailed, success = onSuccess](int64_t status, const std::string& message, const std::string& data) {
        if (status != 200) {
          if (failed) failed(message);
          return;
        }
        nlohmann::json parsed;
        std::string error;
        if (!ParseOutsideJson(data, parsed, error) || !parsed.is_object()) {
          // A 200 whose body is not the record is a failure, not an empty success.
          if (failed) failed("The leaderboard info is not a JSON object: " + LogPrefix(data));
          return;
        }
        if (success) success(parsed.get<PeriodicallyLeaderboardInfo>());
      });
}
