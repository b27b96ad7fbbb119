// The local outside services as a whole: the data folder their files live in (analytics.jsonl,
// attribution.jsonl, remote_config.json, the install's generated ids), their settings (the settings asset
// "settings/OutsideServices", overridden member by member by outside_services.json in the data folder or by
// a test), and the shutdown that guarantees no service completion runs after the engine is gone.
//
// Settings sections, each read by its service: "analytics", "attribution", "remoteConfig", "push",
// "advertisingId", "device" (see each Local* service's Settings for the members).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

class AssetDatabase;

class OutsideServices {
 public:
  static constexpr const char* SettingsAsset = "settings/OutsideServices";
  static constexpr const char* OverrideFileName = "outside_services.json";

  // The folder the services write to; empty (the default) keeps everything in memory only.
  static void SetDataFolder(std::string folder);
  static std::string DataFolder();
  // `fileName` inside the data folder; empty when no folder is set.
  static std::string DataPath(std::string_view fileName);

  // Hands each section of `root` to its local service (members absent keep their present values).
  static void LoadSettings(const nlohmann::json& root, const std::string& source = "Outside services settings");
  // From the settings asset; false (logged) when it is missing.
  static bool LoadSettingsAsset(AssetDatabase& assets);
  // From a JSON file; false (logged) when unreadable.
  static bool LoadSettingsFile(const std::string& path);
  // Launch: settings asset, then the data folder's override file when there is one, then the device's
  // reachability report is installed.
  static void Start(AssetDatabase& assets);
  // Stops every local service's background work; call before the engine is destroyed.
  static void Shutdown();

  // Hands the attribution data of a file (the --attribution FILE option) to the local attribution service,
  // which delivers them once it has started; false (logged) when unreadable or a real service is installed.
  static bool DeliverAttributionFile(const std::string& path);

  // Appends one line to `fileName` in the data folder (nothing without a folder); false (logged) on failure.
  // Safe from any thread.
  static bool AppendLine(std::string_view fileName, std::string_view line);
  // A line file that has reached this size is renamed "<name>.1" (replacing the older one) and started
  // afresh, so the stand-ins' records never fill the disk. At most twice this is ever kept per file.
  static constexpr uintmax_t LineFileLimitBytes = 4u << 20;
  // The stand-ins keep this many of their latest records in memory for tests and tools; older ones are
  // only in the files.
  static constexpr size_t RecordsKeptInMemory = 5000;
  // Reads a whole file of the data folder; false when there is no folder or no such file.
  static bool ReadDataFile(std::string_view fileName, std::string& out);
  // An identifier that stays the same for this install: read from `fileName` in the data folder, else made
  // by `make`, written there and kept for the game context.
  static std::string PersistentId(std::string_view fileName, const std::function<std::string()>& make);
  // 32 random lower-case hexadecimal digits (not from the game's seeded generator).
  static std::string RandomHex(int digits = 32);
};
