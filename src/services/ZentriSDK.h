// The maker's device-identity service. On this platform there is no plugin behind it: the device id has
// no value and the up-time comes from the process's monotonic clock. One instance per game context, created
// under a lock on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class ZentriSDK {
 public:
  static ZentriSDK& Instance();
  // Only creates the instance.
  static void Init() { Instance(); }

  // The plugin's device id, cached after the first read; no value on this platform.
  std::optional<std::string> DeviceId();
  // Whole seconds since the device booted (here: since the monotonic clock's origin).
  int64_t UpTimeSeconds() const;

 private:
  ZentriSDK() = default;
  std::mutex mutex;
  std::optional<std::string> deviceId;
};

// Receives the plugin's asynchronous device-id answer and passes it to the action given at construction.
class ZentriIdentifierPluginCallback {
 public:
  explicit ZentriIdentifierPluginCallback(std::function<void(const std::string&)> onDeviceId = nullptr)
      : action(std::move(onDeviceId)) {}
  void onDeviceIdSuccess(const std::string& deviceId) const {
    if (action) action(deviceId);
  }

 private:
  std::function<void(const std::string&)> action;
};
