// The remote-configuration service as the game needs it: defaults, a fetch with a cache lifetime, activation
// of the fetched values, and typed values per key. A real SDK's bridge implements this class; the game ships
// with LocalRemoteConfigService. Fetch completions may run on any thread (the local service finishes them on
// a worker thread): callers hand them to the main thread themselves. Reads are safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// One value as the service holds it. A value converts to each kind: numbers between each other (a double
// truncated toward zero, and clamped, for an integer), to bool as "non-zero", to text in their shortest exact
// decimal form; texts parse as numbers ("" or non-numbers read 0) and as bools ("true", "1", "yes", "on" in
// any case read true).
class RemoteConfigValue {
 public:
  enum class Source { Static, Default, Remote };
  using Holder = std::variant<bool, int64_t, double, std::string>;

  RemoteConfigValue() = default;
  RemoteConfigValue(Holder v, Source s) : value(std::move(v)), source(s) {}

  int64_t LongValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  std::string StringValue() const;
  // Where the value came from: a fetched remote value, a default handed over, or nothing (Static).
  Source ValueSource() const { return source; }
  const Holder& Raw() const { return value; }

 private:
  Holder value = std::string();
  Source source = Source::Static;
};

struct RemoteFetchResult {
  bool success = false;
  std::string error;  // why the fetch failed; empty on success
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Replaces the defaults handed to the service.
  virtual void SetDefaults(const std::map<std::string, RemoteConfigValue::Holder>& defaults) = 0;
  // Fetches the remote values unless the last successful fetch is younger than `cacheLifetimeSeconds`.
  // The fetched values wait for Activate. `done` runs once, on any thread.
  virtual void Fetch(double cacheLifetimeSeconds, std::function<void(const RemoteFetchResult&)> done) = 0;
  // Makes the last fetched values the ones answered; false when there was nothing new to activate.
  virtual bool Activate() = 0;
  // The activated remote value of the key, else its default; nothing when the service knows neither.
  virtual std::optional<RemoteConfigValue> GetValue(const std::string& key) const = 0;

  // The service game code uses: the one installed in the current game context, else its local service.
  static RemoteConfigService& Global();
  static void Install(std::shared_ptr<RemoteConfigService> service);
};
