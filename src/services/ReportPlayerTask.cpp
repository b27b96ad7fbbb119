// The registration request and the reading of its answer.
#include "services/ReportPlayerTask.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"
#include "platform/outside/DeviceInformation.h"
#include "services/OrvanePrefs.h"
#include "services/RestAPIConstant.h"
#include "services/RestClient.h"

namespace {
// Builds the registration body from the stored preferences and the device description, posts it
// through RestClient, and turns the answer into one call per listener. Report starts the request;
// its callback checks the status, lets ReadAnswer judge the body, then tells the listeners about
// success and failure alike. The listener list is the only shared state, guarded by its own mutex
// and held jointly by the task and the pending callback.
nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

std::string TextMember(const nlohmann::json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

ReportPlayerTask::ReportPlayerTask(OnReportPlayerFinished onReportPlayerFinished) {
  if (onReportPlayerFinished) AddListener(std::move(onReportPlayerFinished));
}

ReportPlayerTask::ListenerId ReportPlayerTask::AddListener(OnReportPlayerFinished listener) {
  std::lock_guard<std::mutex> guard(listeners->mutex);
  // Counting starts at 1 and numbers are not reused, so 0 is never a valid id and a stale id
  // cannot remove a later listener.
  ListenerId id = ++listeners->nextId;
  // Held by shared pointer so that an answer being delivered can keep the callable alive after its
  // entry is removed.
  listeners->entries.emplace_back(id, std::make_shared<OnReportPlayerFinished>(std::move(listener)));
  return id;
}

void ReportPlayerTask::RemoveListener(ListenerId id) {
  std::lock_guard<std::mutex> guard(listeners->mutex);
  // An unknown id removes nothing. A listener already copied into a delivery's snapshot is still
  // called once more.
  std::erase_if(listeners->entries, [id](const auto& e) { return e.first == id; });
}

std::string ReportPlayerTask::BuildBody(const std::optional<std::string>& advertisingId) {
  DeviceInfo device = DeviceInformation::Current();
  nlohmann::ordered_json body;
  // A missing id or name is sent as an explicit null, so the member is present in every body.
  body["advertisingId"] = TextOrNull(advertisingId);
  body["name"] = TextOrNull(OrvanePrefs::PlayerName());
  body["dModel"] = device.deviceModel;
  body["dName"] = device.deviceName;
  body["dIdentifier"] = device.deviceUniqueIdentifier;
  body["dOs"] = device.operatingSystem;
  body["dCpuCount"] = device.processorCount;
  body["dMemory"] = device.systemMemorySize;
  body["dLanguage"] = device.systemLanguage;
  body["afid"] = OrvanePrefs::AppsFlyerId();
  // The name and ids come from the store and the device: invalid UTF-8 is replaced, never thrown on.
  return DumpOutside(body);
}

bool ReportPlayerTask::ReadAnswer(const std::string& data, int32_t& playerId, std::string& deviceId,
                                  std::string& name) {
  nlohmann::json answer;
  std::string error;
  ParseOutsideJson(data, answer, error);
  // Only an object with a real player number is a registration; anything else is retried at the next launch
  // instead of being stored.
  auto id = answer.is_object() ? answer.find("playerId") : answer.end();
  // The order matters: the iterator is read only once the answer is known to be an object holding
  // the key. 7 passes, while "7", 7.0, -1 and 2147483648 fail. On failure the output arguments
  // stay untouched.
  if (!answer.is_object() || id == answer.end() || !id->is_number_integer() || id->get<int64_t>() < 0 ||
      id->get<int64_t>() > INT32_MAX)
    return false;
  playerId = static_cast<int32_t>(id->get<int64_t>());
  // Missing or non-text members become empty strings and do not fail the registration.
  deviceId = TextMember(answer, "deviceId");
  name = TextMember(answer, "name");
  return true;
}

void ReportPlayerTask::Report(const std::optional<std::string>& advertisingId) {
  RestClient::SendPostRequest(
      RestAPIConstant::API_REPORT_PLAYER, BuildBody(advertisingId),
      [shared = listeners](int64_t status, const std::string& message, const std::string& data) {
        Console::Log("ReportPlayerTask " + std::to_string(status) + " " + message);
        bool success = false;
        // Listeners receive -1 and empty texts whenever success is false.
        int32_t playerId = -1;
        std::string deviceId, name;
        // Any other status counts as failure, even another 2xx code, and its body is not parsed.
        if (status == 200) {
          success = ReadAnswer(data, playerId, deviceId, name);
          if (!success) Console::LogError("ReportPlayerTask: the answer is not a registration: " + LogPrefix(data));
        }
        std::vector<std::shared_ptr<OnReportPlayerFinished>> snapshot;
        {
          // The lock covers only the copying. Calling listeners under it would deadlock one that
          // adds or removes a listener, since the mutex is not recursive.
          std::lock_guard<std::mutex> guard(shared->mutex);
          for (const auto& e : shared->entries) snapshot.push_back(e.second);
        }
        for (const auto& listener : snapshot)
          if (*listener) (*listener)(success, playerId, deviceId, name);
      });
}
