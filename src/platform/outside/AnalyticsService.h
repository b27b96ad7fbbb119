// The analytics service as the game needs it: an asynchronous start (dependency check and repair), named
// events with typed parameters, and a user id. A real SDK's bridge implements this class; the game ships
// with LocalAnalyticsService. Completions of the asynchronous calls may run on any thread (the local
// service finishes them on a worker thread): callers hand them to the main thread themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
// The member's name ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

// One event parameter: a name and exactly one value of text, 64-bit integer or double.
struct AnalyticsEventParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsEventParameter> parameters;
};

class AnalyticsService {
 public:
  // The service's standard parameter names for an amount and its currency.
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterCurrency = "currency";
  static constexpr const char* DefaultAppName = "[DEFAULT]";

  virtual ~AnalyticsService() = default;

  // Checks that the service can run on this device; `done` gets the answer, on any thread.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Tries to repair what the check found missing; `done` runs when that has finished, on any thread.
  virtual void FixDependencies(std::function<void()> done) = 0;
  // The name of the service's default app instance (empty while the service cannot run).
  virtual std::string DefaultInstanceName() = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsEventParameter>& parameters) = 0;
  virtual void SetUserId(const std::string& userId) = 0;

  // The service game code uses: the one installed in the current game context, else its local service.
  static AnalyticsService& Global();
  static void Install(std::shared_ptr<AnalyticsService> service);
};
