// The local attribution service: JSON lines in the data folder, a memory record, and callbacks delivered on
// the main thread once the service has started.
#include "platform/outside/LocalAttributionService.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"
#include "platform/clock/DateTime.h"
#include "platform/outside/OutsideServices.h"
#include "platform/scene/Engine.h"

namespace {
// Records what the game reports and carries attribution answers to a listener. Events, the user id
// and the uninstall token are noted in memory and then appended as JSON lines. Answers from the
// settings, a file or a direct call pass through Queue, wait there until StartSDK has succeeded,
// and are then sent by Flush to the main thread, where Dispatch calls the listener set at that
// moment. InitSDK has to come before StartSDK, which otherwise refuses. One mutex guards the
// shared fields and is released before file writes, posts and listener calls.
void WriteLine(nlohmann::ordered_json line) {
  nlohmann::ordered_json full;
  full["time"] = DateTime::SystemUtcNow().ToString();
  for (auto it = line.begin(); it != line.end(); ++it) full[it.key()] = it.value();
  OutsideServices::AppendLine(LocalAttributionService::FileName, DumpOutside(full));
}

// The service's id format: milliseconds since 1970, a dash, 19 random digits.
std::string MakeInstallId() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string digits;
  // A character code modulo ten lies between 0 and 9, so adding it to '0' gives a decimal digit:
  // 'a' has code 97 and becomes '7'.
  for (char c : OutsideServices::RandomHex(19)) digits += static_cast<char>('0' + (c % 10));
  return std::to_string(ms.count()) + "-" + digits;
}
}  // namespace

void LocalAttributionService::Settings::Read(const Fields& f) {
  // The data is passed on as text: an object is written out, a text taken as it is, and null clears it.
  const nlohmann::json& j = f.json();
  // A section without the member leaves conversionData as it was, so a later settings source
  // changes it only by naming it.
  auto it = j.is_object() ? j.find("conversionData") : j.end();
  if (!j.is_object() || it == j.end()) return;
  if (it->is_null())
    conversionData.clear();
  else if (const Fields data = f.Object("conversionData"); data.IsObject())
    conversionData = data.json().dump();
  else
    f.Read("conversionData", conversionData);
}

LocalAttributionService* LocalAttributionService::Local() {
  return dynamic_cast<LocalAttributionService*>(&AttributionService::Global());
}

// The conversion data are read from here only when StartSDK runs, so a change made after the start
// delivers nothing until a Reset and a new start.
void LocalAttributionService::Configure(const Settings& s) {
  std::lock_guard<std::mutex> guard(mutex);
  config = s;
}

LocalAttributionService::Settings LocalAttributionService::settings() const {
  std::lock_guard<std::mutex> guard(mutex);
  return config;
}

void LocalAttributionService::SetIsDebug(bool on) {
  std::lock_guard<std::mutex> guard(mutex);
  debug = on;
}

void LocalAttributionService::InitSDK(const std::string& key, const std::string& app, IConversionListener* l) {
  // Fetched before the lock is taken, because PersistentId takes the lock of the data files and
  // may read or write one. MakeInstallId runs only when no id is known or stored yet.
  std::string id = OutsideServices::PersistentId(InstallIdFileName, MakeInstallId);
  std::lock_guard<std::mutex> guard(mutex);
  devKey = key;
  appId = app;
  // Kept as a bare pointer that replaces the previous one. The listener must be withdrawn with
  // ClearConversionListener before it is destroyed.
  listener = l;
  initialised = true;
  installId = id;
}

void LocalAttributionService::StartSDK() {
  std::string configured;
  {
    std::lock_guard<std::mutex> guard(mutex);
    if (!initialised) {
      Console::LogError("Attribution: start asked before the service was initialised");
      return;
    }
    // A repeated start does nothing, so the configured conversion data are queued once per start
    // and not again until Reset.
    if (started) return;
    started = true;
    // Copied out under the lock, since Queue and Flush below lock the same non-recursive mutex.
    configured = config.conversionData;
  }
  if (!configured.empty()) Queue(Kind::ConversionData, configured);
  // Queue flushes too, but it is skipped when no data are configured. This call then releases
  // whatever was delivered before the start. Such early deliveries stand ahead of the configured
  // data in the queue.
  Flush();
}

void LocalAttributionService::SendEvent(const std::string& eventName,
                                        const std::map<std::string, std::string>& eventValues) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    events.push_back({eventName, eventValues});
    // The oldest event goes first once the limit is passed. This trims the memory record alone,
    // not the lines in the file.
    if (events.size() > OutsideServices::RecordsKeptInMemory) events.pop_front();
  }
  nlohmann::ordered_json line;
  line["event"] = eventName;
  // Set to an empty object first, so that an event without values is written with {} and not
  // without the member.
  line["values"] = nlohmann::ordered_json::object();
  for (const auto& [k, v] : eventValues) line["values"][k] = v;
  WriteLine(std::move(line));
}

void LocalAttributionService::SetCustomerUserId(const std::string& id) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    customerUserId = id;
  }
  nlohmann::ordered_json line;
  line["customerUserId"] = id;
  WriteLine(std::move(line));
}

void LocalAttributionService::UpdateServerUninstallToken(const std::string& token) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    uninstallToken = token;
  }
  nlohmann::ordered_json line;
  line["uninstallToken"] = token;
  WriteLine(std::move(line));
}

void LocalAttributionService::AFLog(const std::string& methodName, const std::string& text) {
  bool echo;
  {
    std::lock_guard<std::mutex> guard(mutex);
    logLines.push_back(methodName + ": " + text);
    // The flag is copied so that the console is called after the lock is released.
    echo = debug;
  }
  if (echo) Console::LogDebug("AppsFlyer " + methodName + ": " + text);
}

void LocalAttributionService::ClearConversionListener(IConversionListener* l) {
  std::lock_guard<std::mutex> guard(mutex);
  // The comparison keeps a late withdrawal by an old listener from removing a newer one.
  // Deliveries still waiting look the listener up when they run and are dropped if they find none.
  if (listener == l) listener = nullptr;
}

// Empty until InitSDK has run, and again after Reset.
std::string LocalAttributionService::InstallId() {
  std::lock_guard<std::mutex> guard(mutex);
  return installId;
}

// The text is queued as given, with no check here that it is JSON.
void LocalAttributionService::DeliverConversionData(const std::string& json) { Queue(Kind::ConversionData, json); }
void LocalAttributionService::DeliverConversionDataFailure(const std::string& error) {
  Queue(Kind::ConversionFailure, error);
}
void LocalAttributionService::DeliverAppOpenAttribution(const std::string& json) { Queue(Kind::AppOpen, json); }
void LocalAttributionService::DeliverAppOpenAttributionFailure(const std::string& error) {
  Queue(Kind::AppOpenFailure, error);
}

bool LocalAttributionService::DeliverFile(const std::string& path) {
  std::string text, error;
  if (!ReadRegularFile(path, text, error)) {
    Console::LogError("Attribution: " + error);
    return false;
  }
  nlohmann::ordered_json root;
  if (!ParseOutsideJson(text, root, error)) {
    Console::LogError("Attribution: " + path + " is " + error);
    return false;
  }
  if (!root.is_object()) {
    Console::LogError("Attribution: " + path + " is not a JSON object");
    return false;
  }
  // Gives a pointer into root, or null when the member is absent. A member holding JSON null is
  // present and is therefore delivered.
  auto member = [&](const char* name) { return root.contains(name) ? &root[name] : nullptr; };
  // A text is passed without its quotes, while any other value is written out as JSON.
  auto asText = [](const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : DumpOutside(v); };
  auto* conversion = member("conversionData");
  auto* conversionError = member("conversionDataError");
  auto* appOpen = member("appOpenAttribution");
  auto* appOpenError = member("appOpenAttributionError");
  // With none of the four names, the object itself is the conversion data: {"campaign":"x"} is
  // delivered whole.
  if (!conversion && !conversionError && !appOpen && !appOpenError) {
    DeliverConversionData(DumpOutside(root));
    return true;
  }
  if (conversion) DeliverConversionData(asText(*conversion));
  if (conversionError) DeliverConversionDataFailure(asText(*conversionError));
  if (appOpen) DeliverAppOpenAttribution(asText(*appOpen));
  if (appOpenError) DeliverAppOpenAttributionFailure(asText(*appOpenError));
  // True means queued, not received: before the start the deliveries still wait.
  return true;
}

void LocalAttributionService::Queue(Kind kind, std::string text) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    queued.push_back({kind, std::move(text)});
  }
  // Called outside the block above because Flush locks the mutex again.
  Flush();
}

void LocalAttributionService::Flush() {
  std::vector<Delivery> ready;
  {
    std::lock_guard<std::mutex> guard(mutex);
    if (!started) return;
    // Takes the whole queue in one step, so two threads flushing at once cannot both send the same
    // entry.
    ready.swap(queued);
  }
  Engine* engine = Engine::Current();
  for (auto& d : ready) {
    // The delivery is captured by copy because `ready` is gone when the main thread runs the call,
    // and the service itself must still exist then. Without an engine the listener is called on
    // the current thread.
    if (engine)
      engine->PostToMainThread([this, d] { Dispatch(d); });
    else
      Dispatch(d);
  }
}

void LocalAttributionService::Dispatch(const Delivery& d) {
  IConversionListener* target;
  {
    std::lock_guard<std::mutex> guard(mutex);
    // Read at delivery time and used after unlocking, so a callback may call back into this
    // service without blocking on its mutex.
    target = listener;
  }
  if (!target) return;  // nobody asked for attribution data
  switch (d.kind) {
    case Kind::ConversionData:
      target->onConversionDataSuccess(d.text);
      break;
    case Kind::ConversionFailure:
      target->onConversionDataFail(d.text);
      break;
    case Kind::AppOpen:
      target->onAppOpenAttribution(d.text);
      break;
    case Kind::AppOpenFailure:
      target->onAppOpenAttributionFailure(d.text);
      break;
  }
}

std::vector<LocalAttributionService::SentEvent> LocalAttributionService::Events() const {
  std::lock_guard<std::mutex> guard(mutex);
  // A copy, so the caller can walk it while other threads add events.
  return {events.begin(), events.end()};
}

std::vector<std::string> LocalAttributionService::EventNames() const {
  std::lock_guard<std::mutex> guard(mutex);
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.name);
  return names;
}

std::string LocalAttributionService::CustomerUserId() const {
  std::lock_guard<std::mutex> guard(mutex);
  return customerUserId;
}
std::string LocalAttributionService::UninstallToken() const {
  std::lock_guard<std::mutex> guard(mutex);
  return uninstallToken;
}
std::vector<std::string> LocalAttributionService::LogLines() const {
  std::lock_guard<std::mutex> guard(mutex);
  return logLines;
}
bool LocalAttributionService::IsDebug() const {
  std::lock_guard<std::mutex> guard(mutex);
  return debug;
}
bool LocalAttributionService::Started() const {
  std::lock_guard<std::mutex> guard(mutex);
  return started;
}
std::string LocalAttributionService::DevKey() const {
  std::lock_guard<std::mutex> guard(mutex);
  return devKey;
}
std::string LocalAttributionService::AppId() const {
  std::lock_guard<std::mutex> guard(mutex);
  return appId;
}
bool LocalAttributionService::HasListener() const {
  std::lock_guard<std::mutex> guard(mutex);
  return listener != nullptr;
}

// Forgets what was recorded but keeps the settings, the listener, the started state and the queued
// deliveries.
void LocalAttributionService::ClearRecords() {
  std::lock_guard<std::mutex> guard(mutex);
  events.clear();
  logLines.clear();
  customerUserId.clear();
  uninstallToken.clear();
}

void LocalAttributionService::Reset() {
  std::lock_guard<std::mutex> guard(mutex);
  config = Settings{};
  debug = initialised = started = false;
  devKey.clear();
  appId.clear();
  listener = nullptr;
  queued.clear();
  events.clear();
  logLines.clear();
  customerUserId.clear();
  uninstallToken.clear();
  // Clears the copy held here, not the stored id: with the same data folder the next InitSDK gets
  // the same one back.
  installId.clear();
}
