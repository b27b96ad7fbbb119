// The two advert network SDKs of the game: the "first" network (app-open adverts, used by the first-network
// adapter) and the "second" network (used by the second-network adapter). Both are simulated networks with
// the settings of assets/settings/AdNetworkSimulation.json unless a real SDK bridge is installed.
// Attach binds them (and the advert overlay) to the running engine.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/outside/ads/AdNetworkSdk.h"

class Engine;
class AssetDatabase;
class SimulatedAdNetwork;

enum class AdNetworkSlot { First, Second };

class AdNetworks {
 public:
  static constexpr const char* SettingsAsset = "settings/AdNetworkSimulation";
  // The data folder's override of the settings asset (members present replace the asset's).
  static constexpr const char* OverrideFileName = "ad_networks.json";

  static AdNetworkSdk& First() { return Get(AdNetworkSlot::First); }
  static AdNetworkSdk& Second() { return Get(AdNetworkSlot::Second); }
  static AdNetworkSdk& Get(AdNetworkSlot slot);
  // The simulated network in a slot, or null when a real SDK was installed there.
  static SimulatedAdNetwork* Simulated(AdNetworkSlot slot);
  // Replaces a slot's SDK (a real SDK bridge). Advert objects made by the old one stop raising events.
  static void Install(AdNetworkSlot slot, std::shared_ptr<AdNetworkSdk> sdk);

  // Settings of both simulated networks from a JSON object {"first": {...}, "second": {...}} (members as
  // AdNetworkSimSettings::FromJson reads them, over the built-in settings).
  static void LoadSettings(const nlohmann::json& root);
  // From the settings asset; false (logged) when it is missing.
  static bool LoadSettingsAsset(AssetDatabase& assets);
  // From a JSON file (the data folder's override); false (logged) when unreadable.
  static bool LoadSettingsFile(const std::string& path);
  // Merges the override text (a JSON object, within the outside-input bounds) into `settings`; false, with
  // one error line, when it cannot be used.
  static bool MergeOverride(nlohmann::json& settings, std::string_view text);
  // Launch: the settings asset, then the override file of the outside services' data folder when present.
  static void Start(AssetDatabase& assets);
  // Sets autoClose on both simulated networks (headless runs watch adverts to the end by themselves).
  static void SetAutoClose(bool on);

  // Binds the networks and the advert overlay to `engine`: polled at every frame start, measured in its
  // real time, drawn by its renderer. Detach before the engine is destroyed.
  static void Attach(Engine& engine);
  static void Detach();
  static bool IsAttached();
};

// Binds the networks to an engine for the lifetime of the object (declare it after the engine).
class AdNetworksAttachment {
 public:
  explicit AdNetworksAttachment(Engine& engine) { AdNetworks::Attach(engine); }
  ~AdNetworksAttachment() { AdNetworks::Detach(); }
  AdNetworksAttachment(const AdNetworksAttachment&) = delete;
  AdNetworksAttachment& operator=(const AdNetworksAttachment&) = delete;
};
