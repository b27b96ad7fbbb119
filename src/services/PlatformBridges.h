// Bridges to the phone side of the game: installed-app checks, link sharing and the screen notch. This
// platform has none of the plugin classes, so every check answers "not available" (false / 0) and sharing
// only logs. The plugin package they would live in is GameServicesSettings::pluginPackage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AndroidHelper {
 public:
  static bool IsFBInstalled();
  static bool IsFBMessengerInstalled();
};

class AndroidShareHelper {
 public:
  static void ShareToFBMessenger(std::string_view url);
  static void ShareToOthers(std::string_view url);
};

class NotchUtil {
 public:
  // 1 when the screen has a notch; 0 here.
  static int32_t hasDeviceNotch();
};

// The other mobile platform's helpers have no operations here.
class IOSHelper {};
class IOSShareHelper {};

// The fully qualified plugin class name for a bridge ("<pluginPackage>.AndroidHelper").
std::string PluginClassName(std::string_view simpleName);
