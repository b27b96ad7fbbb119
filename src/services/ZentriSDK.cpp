// The device-identity service without its phone plugin.
#include "services/ZentriSDK.h"

#include <chrono>

ZentriSDK& ZentriSDK::Instance() {
  static std::mutex creation;
  static ZentriSDK* instance = nullptr;
  std::lock_guard<std::mutex> guard(creation);
  if (!instance) instance = new ZentriSDK();  // process-wide, never destroyed
  return *instance;
}

std::optional<std::string> ZentriSDK::DeviceId() {
  std::lock_guard<std::mutex> guard(mutex);
  // The plugin would be asked on the first read and the answer cached; this platform has none.
  return deviceId;
}

int64_t ZentriSDK::UpTimeSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}
