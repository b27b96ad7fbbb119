// Remote configuration: built-in defaults, the launch's fetch, typed reads.
#include "services/RemoteConfigManager.h"

#include <utility>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/RemoteConfigService.h"
#include "services/AdsTypes.h"
#include "services/MainThreadMailbox.h"

namespace {
std::map<std::string, RemoteConfigManager::DefaultValue>& Defaults() { return RemoteConfigManager::State().defaults; }

// The default as the service holds values: a single-precision number is widened to double here.
RemoteConfigValue::Holder ToHolder(const RemoteConfigManager::DefaultValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int32_t>(&v)) return static_cast<int64_t>(*i);
  if (auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
  return std::get<std::string>(v);
}

// The game's remote keys and their built-in defaults, in the order they are handed over.
const std::vector<std::pair<std::string, RemoteConfigManager::DefaultValue>>& BuiltInTable() {
  static const std::vector<std::pair<std::string, RemoteConfigManager::DefaultValue>> table = {
      {StringConstants::RC_NETWORK_CONFIG, AdsNetworksConfig{}.ToJson()},
      {StringConstants::RC_CHECK_INTERNET_CONNECT, true},
      {StringConstants::RC_ENABLE_SERVER_ANALYTICS, false},
      {StringConstants::RC_ENABLE_SPLASH_ADS, true},
      {StringConstants::RC_ENABLE_FORCE_UPDATE, true},
      {StringConstants::RC_CURRENT_LASTEST_VERSION, std::string("1.0.5")},
      {StringConstants::RC_APP_UPDATE_TYPE, std::string("Flexible")},
      {StringConstants::RC_VERSION_UPDATE_MESSAGE, std::string("Please update the latest version!")},
      {StringConstants::RC_KPI_PER_USER, 0.00001f},
      {StringConstants::RC_CHECKING_LEVEL_AMOUNT, int32_t{50}},
  };
  return table;
}

// The built-in default of a key as a value (a registered one first, then the game's table), or an empty
// text for a key without one. The table answers before it has been handed to the service, so reads made
// early in the launch see the same defaults as later ones.
RemoteConfigValue BuiltIn(const std::string& key) {
  auto it = Defaults().find(key);
  if (it != Defaults().end()) return RemoteConfigValue(ToHolder(it->second), RemoteConfigValue::Source::Default);
  for (const auto& [k, v] : BuiltInTable())
    if (k == key) return RemoteConfigValue(ToHolder(v), RemoteConfigValue::Source::Default);
  return RemoteConfigValue();
}

std::optional<RemoteConfigValue> ServiceValue(const std::string& key) {
  return RemoteConfigService::Global().GetValue(key);
}

void OnFetchDone(const RemoteFetchResult& result) {
  if (!result.success) Console::LogWarning("Remote config fetch failed: " + result.error);
  RemoteConfigService::Global().Activate();
  RemoteConfigManager::State().firebaseFectchComplete = true;
  Console::Log("FirebaseFetchComplete: " + CheatClock::Global().Now().ToString());
  RemoteConfigManager::OnRemoteConfigDone().Invoke();
}
}  // namespace

RemoteConfigManager::LaunchState& RemoteConfigManager::State() { return GameContext::Current().Get<LaunchState>(); }

void RemoteConfigManager::AddDefaultBeforeInitialize(const std::string& key, DefaultValue value) {
  Console::LogError("AdDefault " + key);
  if (!Defaults().emplace(key, std::move(value)).second)
    Console::LogError("Remote config: the default of \"" + key + "\" was registered already; the first is kept");
}

void RemoteConfigManager::InitializeRemoteConfig() {
  // A key registered ahead (the game name, or another component's) keeps its registered value.
  for (const auto& [key, value] : BuiltInTable()) Defaults().emplace(key, value);
  if (const auto& params = State().RemoteConfigParams)
    for (const auto& [key, value] : *params) Defaults().emplace(key, value);

  std::map<std::string, RemoteConfigValue::Holder> handed;
  for (const auto& [key, value] : Defaults()) handed[key] = ToHolder(value);
  RemoteConfigService& service = RemoteConfigService::Global();
  service.SetDefaults(handed);

  // The service finishes its fetch on a thread of its own; everything after it belongs to the main thread.
  MainThreadMailbox::EnsureAttached();
  service.Fetch(0, [](const RemoteFetchResult& result) { MainThreadMailbox::Post([result] { OnFetchDone(result); }); });
}

int64_t RemoteConfigManager::GetLong(const std::string& key, int64_t defaultValue) {
  if (!State().isFirebaseInitialized) return defaultValue;
  auto v = ServiceValue(key);
  return v ? v->LongValue() : defaultValue;
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) {
  if (!State().isFirebaseInitialized) return defaultValue;
  auto v = ServiceValue(key);
  return v ? v->BooleanValue() : defaultValue;
}

double RemoteConfigManager::GetDouble(const std::string& key, double defaultValue) {
  if (!State().isFirebaseInitialized) return defaultValue;
  auto v = ServiceValue(key);
  return v ? v->DoubleValue() : defaultValue;
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) {
  if (!State().isFirebaseInitialized) return defaultValue;
  auto v = ServiceValue(key);
  return v ? v->StringValue() : defaultValue;
}

int64_t RemoteConfigManager::GetLong(const std::string& key) {
  if (!State().isFirebaseInitialized) return BuiltIn(key).LongValue();
  return ServiceValue(key).value_or(RemoteConfigValue()).LongValue();
}

bool RemoteConfigManager::GetBool(const std::string& key) {
  if (!State().isFirebaseInitialized) return BuiltIn(key).BooleanValue();
  return ServiceValue(key).value_or(RemoteConfigValue()).BooleanValue();
}

double RemoteConfigManager::GetDouble(const std::string& key) {
  if (!State().isFirebaseInitialized) return BuiltIn(key).DoubleValue();
  return ServiceValue(key).value_or(RemoteConfigValue()).DoubleValue();
}

std::string RemoteConfigManager::GetString(const std::string& key) {
  if (!State().isFirebaseInitialized) return BuiltIn(key).StringValue();
  return ServiceValue(key).value_or(RemoteConfigValue()).StringValue();
}

std::string RemoteConfigManager::lastestVersion() {
  return State().isFirebaseInitialized ? GetString(StringConstants::RC_CURRENT_LASTEST_VERSION) : "1.0.5";
}

std::string RemoteConfigManager::appUpdateType() {
  return State().isFirebaseInitialized ? GetString(StringConstants::RC_APP_UPDATE_TYPE) : "Flexible";
}

std::string RemoteConfigManager::updateMessage() {
  return State().isFirebaseInitialized ? GetString(StringConstants::RC_VERSION_UPDATE_MESSAGE)
                                       : "Please update the latest version!";
}

bool RemoteConfigManager::enableForceUpdate() {
  return State().isFirebaseInitialized && GetBool(StringConstants::RC_ENABLE_FORCE_UPDATE);
}
