// Remote configuration for the whole game: the built-in default of every remote key, the once-per-launch
// fetch and activation, and typed reads that answer the remote value once the service is ready and the
// built-in (or the caller's) default before. Main thread only: the fetch's completion is handed back to
// the main thread before it touches anything here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/base/Event.h"
#include "services/StringConstants.h"

class RemoteConfigManager {
 public:
  // A built-in default: bool, 32-bit integer, single-precision number or text.
  using DefaultValue = std::variant<bool, int32_t, float, std::string>;

  // The launch's flags and defaults, one set per game context.
  struct LaunchState {
    // The service is ready (set once by the start-up).
    bool isFirebaseInitialized = false;
    // This launch's fetch has finished (successfully or not).
    bool firebaseFectchComplete = false;
    // Further defaults other code may set before start-up; keys already present are not replaced.
    std::optional<std::map<std::string, DefaultValue>> RemoteConfigParams;
    // The built-in defaults registered so far.
    std::map<std::string, DefaultValue> defaults;
    // Raised on the main thread once the fetch has finished.
    Event<> onRemoteConfigDone;
  };
  static LaunchState& State();
  static Event<>& OnRemoteConfigDone() { return State().onRemoteConfigDone; }

  // Registers a built-in default ahead of the others (logs "AdDefault " + key). A key is registered once:
  // a second registration logs an error and keeps the first value.
  static void AddDefaultBeforeInitialize(const std::string& key, DefaultValue value);
  static void AddDefaultBeforeInitialize(const std::string& key, const char* value) {
    AddDefaultBeforeInitialize(key, DefaultValue(std::string(value)));
  }
  // Adds the built-in defaults, hands them to the service, fetches with no cache and activates when the
  // fetch ends.
  static void InitializeRemoteConfig();

  // Before the service is ready: `defaultValue`. Afterwards: the service's value for the key in that type
  // (`defaultValue` when the service knows nothing of the key).
  static int64_t GetLong(const std::string& key, int64_t defaultValue);
  static bool GetBool(const std::string& key, bool defaultValue);
  static double GetDouble(const std::string& key, double defaultValue);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  // Before the service is ready: the key's built-in default in that type (a single-precision default is
  // widened, so 0.00001f reads 9.999999747e-6); 0, false or "" for a key without one. Afterwards: the
  // service's value.
  static int64_t GetLong(const std::string& key);
  static bool GetBool(const std::string& key);
  static double GetDouble(const std::string& key);
  static std::string GetString(const std::string& key);

  // For an update prompt (nothing shows one yet).
  static std::string lastestVersion();
  static std::string appUpdateType();
  static std::string updateMessage();
  // False until the service is ready, whatever the key's default.
  static bool enableForceUpdate();

  // The built-in defaults registered so far.
  static const std::map<std::string, DefaultValue>& defaults() { return State().defaults; }
};
