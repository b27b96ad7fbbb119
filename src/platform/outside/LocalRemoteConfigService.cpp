// The local remote-configuration service: values from a file of the data folder or an address, fetched with
// a set latency on the service's worker thread.
#include "platform/outside/LocalRemoteConfigService.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/OutsideServices.h"

namespace {
using Values = std::map<std::string, RemoteConfigValue::Holder>;

// The values of a fetched document, or the reason it cannot be used.
bool ValuesFromText(const std::string& text, const std::string& origin, Values& out, std::string& error) {
  nlohmann::json root;
  if (!ParseOutsideJson(text, root, error)) {
    // Fetch ignores the return value and tests whether `error` is empty, so each failure has to
    // leave a text in it. `out` is untouched on failure.
    error = origin + " is " + error;
    return false;
  }
  if (!root.is_object()) {
    error = origin + " is not a JSON object";
    return false;
  }
  out = LocalRemoteConfigService::ParseValues(root);
  return true;
}
}  // namespace

void LocalRemoteConfigService::Settings::Read(const Fields& f) {
  f.Read("url", url);
  f.Read("fetchError", fetchError);
  f.ReadWithin("fetchLatencySeconds", fetchLatencySeconds, 0.0, std::numeric_limits<double>::max());
  f.Read("fetchFails", fetchFails);
}

LocalRemoteConfigService* LocalRemoteConfigService::Local() {
  return dynamic_cast<LocalRemoteConfigService*>(&RemoteConfigService::Global());
}

// Fetch copies the settings when it begins, so a change applies from the next fetch and not to one
// under way.
void LocalRemoteConfigService::Configure(const Settings& s) {
  std::lock_guard<std::mutex> guard(mutex);
  config = s;
}

LocalRemoteConfigService::Settings LocalRemoteConfigService::settings() const {
  std::lock_guard<std::mutex> guard(mutex);
  return config;
}

void LocalRemoteConfigService::SetDefaults(const Values& d) {
  std::lock_guard<std::mutex> guard(mutex);
  // Replaces the whole set; defaults from an earlier call are not merged in.
  defaults = d;
}

Values LocalRemoteConfigService::ParseValues(const nlohmann::json& object) {
  Values values;
  if (!object.is_object()) return values;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const auto& v = it.value();
    // The order of the tests matters, because is_number_integer() is also true for unsigned
    // numbers and is_number() for all numbers. Thus -5 takes the signed branch, 5 is parsed as
    // unsigned and cast, and 9223372036854775808, one above the int64_t maximum, ends as a double.
    // A null adds no entry, so GetValue can fall back to the default.
    if (v.is_string())
      values[it.key()] = v.get<std::string>();
    else if (v.is_boolean())
      values[it.key()] = v.get<bool>();
    else if (v.is_number_integer() && !v.is_number_unsigned())
      values[it.key()] = v.get<int64_t>();
    else if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      values[it.key()] = static_cast<int64_t>(v.get<uint64_t>());
    else if (v.is_number())
      values[it.key()] = v.get<double>();
    else if (!v.is_null())
      values[it.key()] = DumpOutside(v);
  }
  return values;
}

void LocalRemoteConfigService::Fetch(double cacheLifetimeSeconds, std::function<void(const RemoteFetchResult&)> done) {
  Settings s;
  {
    std::lock_guard<std::mutex> guard(mutex);
    s = config;
    // lastFetch is set by successful fetches only, so a failure never makes the cache fresh. With
    // a lifetime of 3600 and a success 10 seconds ago the cache answers; with a lifetime of 0 a
    // fetch goes out each time.
    bool fresh = lastFetch && std::chrono::duration<double>(std::chrono::steady_clock::now() - *lastFetch).count() <
                                  cacheLifetimeSeconds;
    if (fresh) {
      // A cache hit also answers through the worker, with no delay. It stores nothing, so Activate
      // finds only what an earlier fetch left.
      worker.Post(0, [done = std::move(done)] {
        if (done) done(RemoteFetchResult{true, {}});
      });
      return;
    }
    // Counted before the outcome is known, so failing fetches are included.
    ++fetchCount;
  }
  // Tested first, so a forced failure touches neither the address nor the file.
  if (s.fetchFails) {
    Finish(RemoteFetchResult{false, s.fetchError}, std::nullopt, std::move(done), s.fetchLatencySeconds);
    return;
  }
  if (!s.url.empty()) {
    HttpRequest request;
    request.url = s.url;
    // Everything the answer needs is captured by value, since the locals of Fetch may be gone by
    // then. The lambda is mutable so that `done` can be moved on to Finish.
    HttpClient::Global().Send(request, [this, url = s.url, latency = s.fetchLatencySeconds,
                                        done = std::move(done)](const HttpResponse& response) mutable {
      Values values;
      std::string error;
      if (response.statusCode != 200)
        error = "GET " + url + " answered " + std::to_string(response.statusCode) +
                (response.error.empty() ? "" : ": " + response.error);
      else
        ValuesFromText(response.body, url, values, error);
      if (error.empty())
        Finish(RemoteFetchResult{true, {}}, std::move(values), std::move(done), latency);
      else
        Finish(RemoteFetchResult{false, error}, std::nullopt, std::move(done), latency);
    });
    return;
  }
  std::string text;
  Values values;
  std::string error;
  // With no file, both `values` and `error` stay empty. An empty map is then stored as a success,
  // and the next Activate removes the earlier remote values.
  if (OutsideServices::ReadDataFile(FileName, text)) ValuesFromText(text, FileName, values, error);
  if (error.empty())
    Finish(RemoteFetchResult{true, {}}, std::move(values), std::move(done), s.fetchLatencySeconds);
  else
    Finish(RemoteFetchResult{false, error}, std::nullopt, std::move(done), s.fetchLatencySeconds);
}

void LocalRemoteConfigService::Finish(const RemoteFetchResult& result, std::optional<Values> values,
                                      std::function<void(const RemoteFetchResult&)> done, double latency) {
  worker.Post(latency, [this, result, values = std::move(values), done = std::move(done)] {
    // No values means the fetch failed: earlier fetched values and their time are kept. The lock
    // ends with this block, so `done` may call Activate or GetValue.
    if (values) {
      std::lock_guard<std::mutex> guard(mutex);
      fetched = *values;
      lastFetch = std::chrono::steady_clock::now();
    }
    if (done) done(result);
  });
}

bool LocalRemoteConfigService::Activate() {
  std::lock_guard<std::mutex> guard(mutex);
  if (!fetched) return false;
  // The new set replaces the old one entirely, so a key it lacks falls back to its default.
  activated = std::move(*fetched);
  // A moved-from optional still holds a value, so without this a second call would return true
  // again.
  fetched.reset();
  return true;
}

std::optional<RemoteConfigValue> LocalRemoteConfigService::GetValue(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex);
  // A remote value hides a default with the same key, and the source tells the caller which one it
  // got.
  auto remote = activated.find(key);
  if (remote != activated.end()) return RemoteConfigValue(remote->second, RemoteConfigValue::Source::Remote);
  auto builtIn = defaults.find(key);
  if (builtIn != defaults.end()) return RemoteConfigValue(builtIn->second, RemoteConfigValue::Source::Default);
  return std::nullopt;
}

int LocalRemoteConfigService::FetchCount() const {
  std::lock_guard<std::mutex> guard(mutex);
  return fetchCount;
}

Values LocalRemoteConfigService::Defaults() const {
  std::lock_guard<std::mutex> guard(mutex);
  return defaults;
}

void LocalRemoteConfigService::Reset() {
  // Stopped before the lock is taken: a running answer locks the same mutex, and waiting for it
  // while holding the mutex would deadlock.
  worker.Stop();
  worker.SetHeld(false);
  std::lock_guard<std::mutex> guard(mutex);
  config = Settings{};
  defaults.clear();
  activated.clear();
  fetched.reset();
  // With no last fetch, the next Fetch goes out whatever cache lifetime it is given.
  lastFetch.reset();
  fetchCount = 0;
}
