// The device-identity service without its phone plugin.
#include "services/ZentriSDK.h"

#include <chrono>
#include <memory>

#include "platform/base/GameContext.h"

namespace {
struct Holder {
  std::mutex creation;
  std::unique_ptr<ZentriSDK> instance;
};
}  // namespace

ZentriSDK& ZentriSDK::Instance() {
  Holder& holder = GameContext::Current().Get<Holder>();
  std::lock_guard<std::mutex> guard(holder.creation);
  if (!holder.instance) holder.instance.reset(new ZentriSDK());
  return *holder.instance;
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
