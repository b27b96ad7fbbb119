// The registration request: POST "/v3/games/players" with the device description, answered with the
// server's number for this install. Listeners can be added and removed from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using OnReportPlayerFinished =
    std::function<void(bool success, int32_t playerId, const std::string& deviceId, const std::string& name)>;

class ReportPlayerTask {
 public:
  explicit ReportPlayerTask(OnReportPlayerFinished onReportPlayerFinished = nullptr);

  // Sends the registration; the listeners hear the answer on the main thread.
  void Report(const std::optional<std::string>& advertisingId);

  // The JSON body sent by Report, members in the server's order.
  static std::string BuildBody(const std::optional<std::string>& advertisingId);

  // Reads a 200 answer: true, with the player's number, device id and name, only when it is an object whose
  // "playerId" is a whole number from 0 to INT32_MAX.
  static bool ReadAnswer(const std::string& data, int32_t& playerId, std::string& deviceId, std::string& name);

  using ListenerId = uint64_t;
  ListenerId AddListener(OnReportPlayerFinished listener);
  void RemoveListener(ListenerId id);

 private:
  struct Listeners {
    std::mutex mutex;
    std::vector<std::pair<ListenerId, std::shared_ptr<OnReportPlayerFinished>>> entries;
    ListenerId nextId = 0;
  };

  // Shared with the request in flight, so the answer finds the listeners even after the task is gone.
  std::shared_ptr<Listeners> listeners = std::make_shared<Listeners>();
};
