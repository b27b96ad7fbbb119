// The game's two advert network SDKs and their binding to the running engine.
#include "platform/outside/ads/AdNetworks.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/OutsideInput.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/outside/ads/SimulatedAdNetwork.h"
#include "platform/scene/Engine.h"

namespace {

// Keeps two advert network slots per game context, each filled with a simulated network until
// Install replaces it. Start merges the settings asset with the override file and hands each
// section to the simulated network of its slot. Attach gives the simulated networks the engine's
// clock and polls them every frame before updating the overlay; Detach undoes this. The state and
// the clocks hold a plain engine pointer, so Detach has to run before that engine is destroyed.
AdNetworkSimSettings BuiltInSettings(AdNetworkSlot slot) {
  AdNetworkSimSettings s;
  s.name = slot == AdNetworkSlot::First ? "First Ad Network" : "Second Ad Network";
  s.seed = slot == AdNetworkSlot::First ? 101 : 202;
  return s;
}

// For a simulated network, sdk and sim at the same index share one object, so both must change
// together.
struct NetworksState {
  std::shared_ptr<AdNetworkSdk> sdk[2];
  std::shared_ptr<SimulatedAdNetwork> sim[2];  // null when a real SDK holds the slot
  Engine* engine = nullptr;
  Event<>::Id frameSubscription = 0;

  NetworksState() { MakeSimulated(); }
  void MakeSimulated() {
    for (int i = 0; i < 2; ++i) {
      sim[i] = std::make_shared<SimulatedAdNetwork>(BuiltInSettings(static_cast<AdNetworkSlot>(i)));
      sdk[i] = sim[i];
    }
  }
};

NetworksState& Networks() { return GameContext::Current().Get<NetworksState>(); }

int Index(AdNetworkSlot slot) { return slot == AdNetworkSlot::First ? 0 : 1; }

// Reads the engine from the shared state, so callers set or clear that pointer first.
void BindClock(SimulatedAdNetwork& net) {
  Engine* engine = Networks().engine;
  if (engine)
    net.SetClock([engine] { return engine->time().unscaledTime; });
  else
    net.SetClock({});
}

}  // namespace

// The slot is never null: the constructor fills both and Install refuses an empty pointer.
AdNetworkSdk& AdNetworks::Get(AdNetworkSlot slot) { return *Networks().sdk[Index(slot)]; }

SimulatedAdNetwork* AdNetworks::Simulated(AdNetworkSlot slot) { return Networks().sim[Index(slot)].get(); }

void AdNetworks::Install(AdNetworkSlot slot, std::shared_ptr<AdNetworkSdk> sdk) {
  if (!sdk) {
    Console::LogError("AdNetworks::Install: no SDK given; the slot keeps its network");
    return;
  }
  int i = Index(slot);
  // The cast comes before the move, which would leave nothing to cast.
  Networks().sim[i] = std::dynamic_pointer_cast<SimulatedAdNetwork>(sdk);
  Networks().sdk[i] = std::move(sdk);
  // A network installed after Attach gets the running engine's clock here; one installed earlier
  // gets it in Attach.
  if (Networks().sim[i]) BindClock(*Networks().sim[i]);
}

void AdNetworks::LoadSettings(const nlohmann::json& root) {
  if (!root.is_object()) {
    Console::LogError("Advert network settings must be an object with \"first\" and \"second\"");
    return;
  }
  const std::pair<const char*, AdNetworkSlot> slots[] = {{"first", AdNetworkSlot::First},
                                                         {"second", AdNetworkSlot::Second}};
  for (const auto& [member, slot] : slots) {
    SimulatedAdNetwork* net = Simulated(slot);
    auto it = root.find(member);
    // A slot with a real SDK or without a section is skipped and keeps its present settings.
    if (!net || it == root.end()) continue;
    net->SetSettings(
        AdNetworkSimSettings::FromJson(*it, BuiltInSettings(slot), std::string("advert networks.") + member));
  }
}

bool AdNetworks::LoadSettingsAsset(AssetDatabase& assets) {
  const nlohmann::json* j = assets.LoadJson(SettingsAsset);
  if (!j) return false;
  LoadSettings(*j);
  return true;
}

bool AdNetworks::LoadSettingsFile(const std::string& path) {
  std::string text, error;
  if (!ReadRegularFile(path, text, error)) {
    Console::LogError("Cannot read the advert network settings: " + error);
    return false;
  }
  nlohmann::json j;
  if (!ParseOutsideJson(text, j, error)) {
    Console::LogError("The advert network settings " + path + " are " + error);
    return false;
  }
  LoadSettings(j);
  return true;
}

void AdNetworks::Start(AssetDatabase& assets) {
  const nlohmann::json* asset = assets.LoadJson(SettingsAsset);
  // Works on a copy, so the override never alters the loaded asset. Without a usable asset it
  // starts from an empty object, and the override can still apply alone.
  nlohmann::json merged = asset && asset->is_object() ? *asset : nlohmann::json::object();
  std::string text;
  // An override that cannot be used is logged and leaves merged as it was, so the asset's settings
  // still load.
  if (OutsideServices::ReadDataFile(OverrideFileName, text)) MergeOverride(merged, text);
  LoadSettings(merged);
}

bool AdNetworks::MergeOverride(nlohmann::json& settings, std::string_view text) {
  nlohmann::json over;
  std::string error;
  if (!ParseOutsideJson(text, over, error)) {
    Console::LogError(std::string("The advert network override ") + OverrideFileName + " is " + error);
    return false;
  }
  if (!over.is_object()) {
    Console::LogError(std::string("The advert network override ") + OverrideFileName + " is not a JSON object");
    return false;
  }
  // Objects merge member by member, null removes a member, and arrays are replaced whole:
  // {"first":{"a":1,"b":2}} patched with {"first":{"a":3}} gives {"first":{"a":3,"b":2}}.
  settings.merge_patch(over);  // bounded: the override's depth was checked
  return true;
}

void AdNetworks::SetAutoClose(bool on) {
  for (auto& net : Networks().sim)
    if (net) net->SetAutoClose(on);
}

void AdNetworks::Attach(Engine& engine) {
  // Drops the earlier frame subscription, without which the networks would be polled twice a
  // frame.
  if (Networks().engine) Detach();
  Networks().engine = &engine;
  for (auto& net : Networks().sim)
    if (net) BindClock(*net);
  Networks().frameSubscription = engine.onFrameStart().Add([] {
    // Poll the networks first: an advert displayed this frame reports so before its card can be closed.
    for (int i = 0; i < 2; ++i) {
      // The copied pointer keeps the network alive through Poll even if a handler installs another
      // one in its slot.
      std::shared_ptr<SimulatedAdNetwork> net = Networks().sim[i];
      if (net) net->Poll();
    }
    AdOverlay::Update();
  });
  AdOverlay::Attach(engine);
}

void AdNetworks::Detach() {
  NetworksState& s = Networks();
  // Makes a call without an attached engine, or a second call, do nothing.
  if (!s.engine) return;
  s.engine->onFrameStart().Remove(s.frameSubscription);
  s.frameSubscription = 0;
  AdOverlay::Detach();
  // Cleared after the unsubscribing, which needs the pointer, and before BindClock, which then
  // replaces the clocks that captured the engine.
  s.engine = nullptr;
  for (auto& net : s.sim)
    if (net) BindClock(*net);
}

bool AdNetworks::IsAttached() { return Networks().engine != nullptr; }
