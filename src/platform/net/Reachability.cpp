// Reachability: the device's own report, overridden by the forced-offline switch.
#include "platform/net/Reachability.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}
std::function<NetworkReachability()>& Source() {
  static std::function<NetworkReachability()> source;
  return source;
}
std::atomic<bool> forcedOffline{false};
}  // namespace

NetworkReachability Reachability::Current() {
  if (forcedOffline.load()) return NetworkReachability::NotReachable;
  std::function<NetworkReachability()> source;
  {
    std::lock_guard<std::mutex> guard(SourceMutex());
    source = Source();
  }
  // Called outside the lock: the source may itself ask other services.
  return source ? source() : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::SetSource(std::function<NetworkReachability()> source) {
  std::lock_guard<std::mutex> guard(SourceMutex());
  Source() = std::move(source);
}

void Reachability::SetForcedOffline(bool offline) { forcedOffline.store(offline); }
bool Reachability::ForcedOffline() { return forcedOffline.load(); }
