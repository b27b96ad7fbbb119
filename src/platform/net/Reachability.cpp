// Reachability: the device's own report, overridden by the forced-offline switch.
#include "platform/net/Reachability.h"

#include <atomic>
#include <mutex>

#include "platform/base/GameContext.h"

namespace {
// Asked from any thread (the outside services' workers check before they answer).
struct ReachabilityState {
  std::mutex mutex;
  std::function<NetworkReachability()> source;
  std::atomic<bool> forcedOffline{false};
};
ReachabilityState& Reach() { return GameContext::Current().Get<ReachabilityState>(); }
}  // namespace

NetworkReachability Reachability::Current() {
  ReachabilityState& s = Reach();
  if (s.forcedOffline.load()) return NetworkReachability::NotReachable;
  std::function<NetworkReachability()> source;
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    source = s.source;
  }
  // Called outside the lock: the source may itself ask other services.
  return source ? source() : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::SetSource(std::function<NetworkReachability()> source) {
  ReachabilityState& s = Reach();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.source = std::move(source);
}

void Reachability::SetForcedOffline(bool offline) { Reach().forcedOffline.store(offline); }
bool Reachability::ForcedOffline() { return Reach().forcedOffline.load(); }
