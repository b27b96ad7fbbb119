// The remote-configuration service that really works here. A fetch reads a JSON object of key → value from
// the address in the settings (a GET over the game's HTTP client) or, with no address, from
// remote_config.json in the data folder; no file means "no remote values", which is a successful fetch. Its
// settings can make a fetch slow or failing, and a test can hold fetches until it releases them. Activated
// values live in memory for the process, as the service's own cache.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/outside/OutsideWorker.h"
#include "platform/outside/RemoteConfigService.h"

class Fields;
class LocalRemoteConfigService : public RemoteConfigService {
 public:
  static constexpr const char* FileName = "remote_config.json";

  struct Settings {
    std::string url;                   // where a fetch GETs the values; empty: remote_config.json
    double fetchLatencySeconds = 0.3;  // real seconds a fetch takes, on top of the transfer
    bool fetchFails = false;           // every fetch fails (with `fetchError`)
    std::string fetchError = "The fetch failed: the service could not be reached";
    // Reads the members present in the "remoteConfig" section. Bad values log and are skipped.
    void Read(const Fields& f);
  };

  // The local service behind RemoteConfigService::Global(), or null when a real one is installed.
  static LocalRemoteConfigService* Local();

  void Configure(const Settings& s);
  Settings settings() const;

  void SetDefaults(const std::map<std::string, RemoteConfigValue::Holder>& defaults) override;
  void Fetch(double cacheLifetimeSeconds, std::function<void(const RemoteFetchResult&)> done) override;
  bool Activate() override;
  std::optional<RemoteConfigValue> GetValue(const std::string& key) const override;

  // Remote values from a JSON object: texts stay texts, whole numbers are integers, other numbers doubles,
  // bools bools, objects and arrays their JSON text. Null members are left out.
  static std::map<std::string, RemoteConfigValue::Holder> ParseValues(const nlohmann::json& object);

  // --- for tests and tools ---
  // Keeps finished fetches from answering until released (a fetch that stalls).
  void HoldFetches(bool held) { worker.SetHeld(held); }
  size_t PendingFetches() const { return worker.Pending(); }
  int FetchCount() const;  // fetches that really went out (cache hits excluded)
  std::map<std::string, RemoteConfigValue::Holder> Defaults() const;
  void Shutdown() { worker.Stop(); }
  // Shutdown, built-in settings, no defaults, nothing fetched or activated.
  void Reset();

 private:
  void Finish(const RemoteFetchResult& result, std::optional<std::map<std::string, RemoteConfigValue::Holder>> values,
              std::function<void(const RemoteFetchResult&)> done, double latency);

  mutable std::mutex mutex;
  Settings config;
  std::map<std::string, RemoteConfigValue::Holder> defaults;
  std::map<std::string, RemoteConfigValue::Holder> activated;
  std::optional<std::map<std::string, RemoteConfigValue::Holder>> fetched;
  std::optional<std::chrono::steady_clock::time_point> lastFetch;
  int fetchCount = 0;
  OutsideWorker worker;
};
