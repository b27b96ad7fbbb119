// The analytics service that really works here: events and user ids go, one JSON object a line, to
// analytics.jsonl in the data folder and are kept in memory for tests. Its start is asynchronous and its
// settings can make the dependency check ask for a repair, or fail, so every start-up path of the game runs.
#pragma once

#include <deque>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/outside/AnalyticsService.h"
#include "platform/outside/OutsideWorker.h"

class Fields;
class LocalAnalyticsService : public AnalyticsService {
 public:
  static constexpr const char* FileName = "analytics.jsonl";

  // How the dependency check answers.
  enum class StartMode {
    Available,    // at once available
    NeedsRepair,  // missing at first, available after the repair
    RepairFails   // missing, and still missing after the repair
  };
  struct Settings {
    StartMode start = StartMode::Available;
    double checkLatencySeconds = 0.05;  // real seconds before the check answers
    double repairLatencySeconds = 0.2;  // real seconds a repair takes
    // Reads the members present in the "analytics" section: "start" ("available", "needs_repair",
    // "repair_fails"), "checkLatencySeconds", "repairLatencySeconds". Bad values log and are skipped.
    void Read(const Fields& f);
  };

  // The local service behind AnalyticsService::Global(), or null when a real one is installed.
  static LocalAnalyticsService* Local();

  void Configure(const Settings& s);
  Settings settings() const;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void FixDependencies(std::function<void()> done) override;
  std::string DefaultInstanceName() override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsEventParameter>& parameters) override;
  void SetUserId(const std::string& userId) override;

  // --- for tests and tools ---
  // The latest events logged (at most OutsideServices::RecordsKeptInMemory), in order.
  std::vector<AnalyticsEvent> Events() const;
  std::vector<std::string> EventNames() const;
  std::string UserId() const;
  // Whether a repair has run.
  bool Repaired() const;
  // Keeps finished checks and repairs from answering until released (a start that stalls).
  void HoldCompletions(bool held) { worker.SetHeld(held); }
  // Checks and repairs not yet answered.
  size_t PendingCompletions() const { return worker.Pending(); }
  // Drops unanswered work and waits for a running answer; nothing answers afterwards.
  void Shutdown() { worker.Stop(); }
  void ClearRecords();
  // Shutdown, built-in settings, nothing recorded, no repair done.
  void Reset();

 private:
  DependencyStatus CurrentStatus() const;

  mutable std::mutex mutex;
  Settings config;
  bool repaired = false;
  std::deque<AnalyticsEvent> events;
  std::string userId;
  OutsideWorker worker;
};
