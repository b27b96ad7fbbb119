// What the device says about itself: model, name, unique identifier, operating system, processor count,
// memory and language (for the player registration), and whether it can reach the network (installed as
// the reachability report). Every value comes from this machine unless the "device" settings set it.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

struct DeviceInfo {
  std::string deviceModel;
  std::string deviceName;              // the user-visible name (the host name here)
  std::string deviceUniqueIdentifier;  // stable for this install
  std::string operatingSystem;         // e.g. "Linux 6.1.0 x86_64"
  int32_t processorCount = 1;
  int32_t systemMemorySize = 0;  // MB
  std::string systemLanguage;    // the language's English name, "English"
};

class Fields;
class DeviceInformation {
 public:
  static constexpr const char* IdFileName = "device_id";

  struct Settings {
    // Empty texts and values below 1 mean "as the machine says".
    std::string deviceModel;
    std::string deviceName;
    std::string deviceUniqueIdentifier;
    std::string operatingSystem;
    int32_t processorCount = 0;
    int32_t systemMemorySize = 0;
    std::string systemLanguage;
    bool offline = false;  // the device reports no network
    void Read(const Fields& f);
  };

  static void Configure(const Settings& s);
  static Settings settings();
  static DeviceInfo Current();
  // Whether the device reports no network now.
  static bool IsOffline();
  // Makes the device's report the reachability source of the net layer.
  static void InstallReachability();
  // English name of an ISO 639-1 language code ("en" → "English"); "Unknown" when not known.
  static std::string LanguageName(const std::string& code);
};
