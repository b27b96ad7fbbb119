// The local analytics service: JSON lines in the data folder and a memory record.
#include "platform/outside/LocalAnalyticsService.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"
#include "platform/clock/DateTime.h"
#include "platform/outside/OutsideServices.h"

namespace {
// Keeps the type of the value, so a 64-bit integer is stored as an integer and not rounded through
// a double. The last get relies on double being the only alternative left.
nlohmann::ordered_json ToJson(const std::variant<std::string, int64_t, double>& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  return std::get<double>(v);
}

}  // namespace

void LocalAnalyticsService::Settings::Read(const Fields& f) {
  f.Choice("start", start,
           {{"available", StartMode::Available},
            {"needs_repair", StartMode::NeedsRepair},
            {"repair_fails", StartMode::RepairFails}});
  f.ReadWithin("checkLatencySeconds", checkLatencySeconds, 0.0, std::numeric_limits<double>::max());
  f.ReadWithin("repairLatencySeconds", repairLatencySeconds, 0.0, std::numeric_limits<double>::max());
}

LocalAnalyticsService* LocalAnalyticsService::Local() {
  // Null when the service in use is another implementation. With none installed, the call to
  // Global creates the local service.
  return dynamic_cast<LocalAnalyticsService*>(&AnalyticsService::Global());
}

void LocalAnalyticsService::Configure(const Settings& s) {
  std::lock_guard<std::mutex> guard(mutex);
  config = s;
}

LocalAnalyticsService::Settings LocalAnalyticsService::settings() const {
  std::lock_guard<std::mutex> guard(mutex);
  return config;
}

// The caller must hold the mutex, since config and repaired are read here without locking. Taking
// it here as well would lock it twice.
DependencyStatus LocalAnalyticsService::CurrentStatus() const {
  switch (config.start) {
    case StartMode::Available:
      return DependencyStatus::Available;
    case StartMode::NeedsRepair:
      return repaired ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    case StartMode::RepairFails:
      return DependencyStatus::UnavailableMissing;
  }
  return DependencyStatus::UnavailableOther;
}

void LocalAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
  double latency = settings().checkLatencySeconds;
  // The task uses this object after the call has returned, so the worker must be stopped before
  // the object goes. The status is worked out when the task runs, so a repair finished in the
  // meantime counts.
  worker.Post(latency, [this, done = std::move(done)] {
    DependencyStatus status;
    {
      std::lock_guard<std::mutex> guard(mutex);
      status = CurrentStatus();
    }
    // Runs after the lock is released, so the callback may call back into this service without a
    // deadlock.
    if (done) done(status);
  });
}

void LocalAnalyticsService::FixDependencies(std::function<void()> done) {
  double latency = settings().repairLatencySeconds;
  worker.Post(latency, [this, done = std::move(done)] {
    {
      std::lock_guard<std::mutex> guard(mutex);
      // Set in every start mode, but CurrentStatus heeds it only for NeedsRepair. With RepairFails
      // the status stays UnavailableMissing, so a caller learns the outcome only by checking
      // again.
      repaired = true;
    }
    if (done) done();
  });
}

std::string LocalAnalyticsService::DefaultInstanceName() {
  std::lock_guard<std::mutex> guard(mutex);
  return CurrentStatus() == DependencyStatus::Available ? AnalyticsService::DefaultAppName : "";
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsEventParameter>& parameters) {
  nlohmann::ordered_json line;
  line["time"] = DateTime::SystemUtcNow().ToString();
  line["event"] = name;
  // Made an object explicitly, so an event without parameters is written with {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // When a name occurs twice, the later value replaces the earlier one in the written line, while
  // the memory record keeps both.
  for (const auto& p : parameters) params[p.name] = ToJson(p.value);
  line["params"] = std::move(params);
  {
    std::lock_guard<std::mutex> guard(mutex);
    events.push_back({name, parameters});
    // Drops the oldest event once the limit is passed. One is added per call, so removing one is
    // enough.
    if (events.size() > OutsideServices::RecordsKeptInMemory) events.pop_front();
  }
  // Written outside the lock, so readers of the memory record do not wait for the file.
  OutsideServices::AppendLine(FileName, DumpOutside(line));
}

void LocalAnalyticsService::SetUserId(const std::string& id) {
  nlohmann::ordered_json line;
  line["time"] = DateTime::SystemUtcNow().ToString();
  line["userId"] = id;
  {
    std::lock_guard<std::mutex> guard(mutex);
    userId = id;
  }
  OutsideServices::AppendLine(FileName, DumpOutside(line));
}

std::vector<AnalyticsEvent> LocalAnalyticsService::Events() const {
  std::lock_guard<std::mutex> guard(mutex);
  // Returns a copy, which stays valid when later events push old ones out.
  return {events.begin(), events.end()};
}

std::vector<std::string> LocalAnalyticsService::EventNames() const {
  std::lock_guard<std::mutex> guard(mutex);
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.name);
  return names;
}

std::string LocalAnalyticsService::UserId() const {
  std::lock_guard<std::mutex> guard(mutex);
  return userId;
}

bool LocalAnalyticsService::Repaired() const {
  std::lock_guard<std::mutex> guard(mutex);
  return repaired;
}

// Empties the memory record only: the settings and the repaired state stay, unlike in Reset.
void LocalAnalyticsService::ClearRecords() {
  std::lock_guard<std::mutex> guard(mutex);
  events.clear();
  userId.clear();
}

void LocalAnalyticsService::Reset() {
  // The worker is stopped before the mutex is taken, because its tasks lock the same mutex:
  // waiting for one while holding it would deadlock.
  worker.Stop();
  worker.SetHeld(false);
  std::lock_guard<std::mutex> guard(mutex);
  config = Settings{};
  repaired = false;
  events.clear();
  userId.clear();
}
