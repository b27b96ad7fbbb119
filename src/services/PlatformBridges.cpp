// The phone-side bridges on a platform without their plugin classes: every check answers "not available".
#include "services/PlatformBridges.h"

#include "platform/base/Console.h"
#include "services/GameServicesSettings.h"

// Fixed answers keep callers free of platform branches: the checks read no state, and both share
// calls only log the link under a class name joined from the settings' package and a dot. A
// package "a.b" gives "a.b.AndroidShareHelper".
std::string PluginClassName(std::string_view simpleName) {
  return GameServicesSettings::Instance().pluginPackage + "." + std::string(simpleName);
}

bool AndroidHelper::IsFBInstalled() { return false; }
bool AndroidHelper::IsFBMessengerInstalled() { return false; }

void AndroidShareHelper::ShareToFBMessenger(std::string_view url) {
  Console::Log(PluginClassName("AndroidShareHelper") + " is not available here; not shared: " + std::string(url));
}
void AndroidShareHelper::ShareToOthers(std::string_view url) {
  Console::Log(PluginClassName("AndroidShareHelper") + " is not available here; not shared: " + std::string(url));
}

int32_t NotchUtil::hasDeviceNotch() { return 0; }
