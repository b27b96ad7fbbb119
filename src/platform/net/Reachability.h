// Whether the device can reach the network now. Requests made while it cannot fail at once with status 0.
// The answer comes from the device's own report (a source installed by the device-information service) and
// can be forced offline by a setting or a test.
#pragma once

#include <functional>

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Reachability {
 public:
  static NetworkReachability Current();
  static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }

  // Where the device's reachability comes from; an empty function means "always on the local network".
  static void SetSource(std::function<NetworkReachability()> source);
  // Forces the device offline whatever the source says (a setting, or a test).
  static void SetForcedOffline(bool offline);
  static bool ForcedOffline();
};
