// The local advertising-id request.
#include "platform/outside/AdvertisingId.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/scene/Engine.h"

namespace {
// The settings of a game context.
struct IdSettingsState {
  std::mutex mutex;
  AdvertisingId::Settings settings;
};
// Looks up the state of the current game context on every call. Current() hands out a bare
// reference, so callers hold this mutex for as long as they use it, as Configure and settings do.
std::mutex& IdSettingsMutex() { return GameContext::Current().Get<IdSettingsState>().mutex; }
AdvertisingId::Settings& Current() { return GameContext::Current().Get<IdSettingsState>().settings; }

// The platform's id format: 8-4-4-4-12 hexadecimal digits.
std::string MakeId() {
  // The 32 digits are cut at offsets 0, 8, 12, 16 and 20, which gives groups of 8, 4, 4, 4 and 12.
  std::string hex = OutsideServices::RandomHex(32);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}
}  // namespace

void AdvertisingId::Settings::Read(const Fields& f) {
  f.Read("supported", supported);
  f.Read("trackingEnabled", trackingEnabled);
  f.Read("id", id);
  f.Read("error", error);
}

void AdvertisingId::Configure(const Settings& s) {
  std::lock_guard<std::mutex> guard(IdSettingsMutex());
  Current() = s;
}

AdvertisingId::Settings AdvertisingId::settings() {
  std::lock_guard<std::mutex> guard(IdSettingsMutex());
  return Current();
}

bool AdvertisingId::Request(Callback done) {
  Settings s = settings();
  if (!s.supported) return false;
  std::string id;
  // A configured error wins over a configured id and leaves the id empty, without asking for the
  // persistent one.
  if (s.error.empty()) id = s.id.empty() ? OutsideServices::PersistentId(FileName, MakeId) : s.id;
  // Captures copies, so a Configure between the request and its answer does not change what the
  // callback gets.
  auto answer = [done = std::move(done), id, s] {
    if (done) done(id, s.trackingEnabled, s.error);
  };
  // Without an engine there is no main-thread queue, so the callback runs here, before Request
  // returns.
  if (Engine* engine = Engine::Current())
    engine->PostToMainThread(std::move(answer));
  else
    answer();
  return true;
}
