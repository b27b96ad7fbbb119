// The simulated advert network: its settings, its timer queue, and its advert objects, which put their cards
// on the advert overlay and raise the SDK events a real network raises.
#include "platform/outside/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/outside/ads/AdOverlay.h"

// Imitates an advert SDK with a queue of timed work and random rolls. Initialize, Load and Show
// start things and return; their outcomes are raised as events when Poll runs the queued work, so
// Poll must be called regularly and a clock set for delays to pass. Full-screen adverts put a card
// on AdOverlay and banners register a strip there, and taps come back through callbacks. The queue
// and those callbacks hold weak references, so a dropped advert or network falls silent. Settings
// come from JSON laid over a base, and their seed drives the rolls.
const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app_open";
    case AdFormat::Banner:
      return "banner";
  }
  return "";
}

const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Internal:
      return "INTERNAL";
    case AdErrorCode::NoFill:
      return "NO_FILL";
    case AdErrorCode::NotInitialized:
      return "NOT_INITIALIZED";
    case AdErrorCode::NotReady:
      return "NOT_READY";
    case AdErrorCode::AlreadyShowing:
      return "ALREADY_SHOWING";
    case AdErrorCode::DisplayFailed:
      return "DISPLAY_FAILED";
    case AdErrorCode::InitializationFailed:
      return "INITIALIZATION_FAILED";
    case AdErrorCode::Destroyed:
      return "DESTROYED";
  }
  return "";
}

// --- settings -------------------------------------------------------------------------------------------

AdFormatSimSettings& AdNetworkSimSettings::For(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return interstitial;
    case AdFormat::Rewarded:
      return rewarded;
    case AdFormat::AppOpen:
      return appOpen;
    case AdFormat::Banner:
      return banner;
  }
  return interstitial;
}

const AdFormatSimSettings& AdNetworkSimSettings::For(AdFormat format) const {
  // The cast lets both overloads share one switch. The other overload only picks a member and
  // changes nothing.
  return const_cast<AdNetworkSimSettings*>(this)->For(format);
}

namespace {
using nlohmann::json;

// Which members of a format's settings a JSON object gave (valid ones only).
struct FormatMembers {
  bool fillRate = false, loadLatency = false, showFailRate = false, duration = false, revenue = false;
};

FormatMembers ReadFormat(const Fields& j, AdFormatSimSettings& f) {
  constexpr float kLongest = 3600;
  FormatMembers m;
  m.fillRate = j.ReadWithin("fillRate", f.fillRate, 0.0f, 1.0f);
  m.loadLatency = j.ReadWithin("loadLatencySeconds", f.loadLatencySeconds, 0.0f, kLongest);
  m.showFailRate = j.ReadWithin("showFailRate", f.showFailRate, 0.0f, 1.0f);
  m.duration = j.ReadWithin("durationSeconds", f.durationSeconds, 0.0f, kLongest);
  m.revenue = j.ReadWithin("revenue", f.revenue, 0.0, std::numeric_limits<double>::max());
  return m;
}

// Copies only the members that were given, so a missing network-wide value leaves each format's
// own base value alone.
void Apply(const AdFormatSimSettings& from, const FormatMembers& m, AdFormatSimSettings& to) {
  if (m.fillRate) to.fillRate = from.fillRate;
  if (m.loadLatency) to.loadLatencySeconds = from.loadLatencySeconds;
  if (m.showFailRate) to.showFailRate = from.showFailRate;
  if (m.duration) to.durationSeconds = from.durationSeconds;
  if (m.revenue) to.revenue = from.revenue;
}
}  // namespace

AdNetworkSimSettings AdNetworkSimSettings::FromJson(const json& json, AdNetworkSimSettings base,
                                                    const std::string& source) {
  const Fields j(json, source);
  // JSON that is not an object leaves the base settings as they were.
  if (!j.RequireObject()) return base;
  j.Read("name", base.name);
  j.ReadWithin("initLatencySeconds", base.initLatencySeconds, 0.0f, 3600.0f);
  j.Read("initFails", base.initFails);
  if (j.Has("adapters")) {
    // Listed in the authored order; an entry that is not true or false is logged and counts as not ready.
    const Fields adapters = j.Object("adapters");
    if (adapters.IsObject()) {
      // A given adapter list replaces the base list instead of being merged into it. If the member
      // is not an object, the base list stays.
      base.adapters.clear();
      for (auto& [name, ready] : adapters.json().items())
        base.adapters.emplace_back(name, adapters.Bool(name.c_str(), false));
    }
  }
  j.Read("autoClose", base.autoClose);
  j.Choice("rewardBehaviour", base.rewardBehaviour,
           {{"watchToEnd", RewardBehaviour::WatchToEnd}, {"closeEarly", RewardBehaviour::CloseEarly}});
  j.ReadWithin("closeEarlyAfterSeconds", base.closeEarlyAfterSeconds, 0.0f, 3600.0f);
  j.Read("seed", base.seed);
  // Network-wide values first, then each format's own.
  AdFormatSimSettings shared;
  // `shared` is only a scratch holder; its defaults are not copied. With {"fillRate": 0.5,
  // "rewarded": {"fillRate": 1}} every format first gets 0.5, then the rewarded section raises its
  // own to 1.
  FormatMembers given = ReadFormat(j, shared);
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner})
    Apply(shared, given, base.For(f));
  const std::pair<const char*, AdFormat> sections[] = {{"interstitial", AdFormat::Interstitial},
                                                       {"rewarded", AdFormat::Rewarded},
                                                       {"appOpen", AdFormat::AppOpen},
                                                       {"banner", AdFormat::Banner}};
  // Has to follow the network-wide pass, which would otherwise overwrite the formats' own values.
  // Members missing from a section keep what that pass or the base left.
  for (const auto& [member, format] : sections)
    if (const Fields section = j.Object(member); section.IsObject()) ReadFormat(section, base.For(format));
  return base;
}

// --- advert objects -------------------------------------------------------------------------------------

namespace {

// One full-screen advert that can be loaded and shown repeatedly. Load leads to `ready`, Show
// spends it and takes a card, and closing the card frees the object for the next round. It must be
// owned by a shared_ptr, since its queued work and card callbacks find it through weak_from_this.
class SimFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<SimFullScreenAd> {
 public:
  SimFullScreenAd(std::weak_ptr<SimulatedAdNetwork> net, std::string unit, AdFormat fmt)
      : network(std::move(net)), unitId(std::move(unit)), format(fmt) {
    info.adUnitId = unitId;
    info.format = format;
  }
  ~SimFullScreenAd() override {
    // Dismiss does not call onClosed, so destroying a showing advert raises neither a reward nor a
    // hidden event.
    if (card != AdOverlay::kNoCard) AdOverlay::Dismiss(card);
  }

  const std::string& AdUnitId() const override { return unitId; }
  AdFormat Format() const override { return format; }
  bool IsReady() const override { return ready; }
  bool IsShowing() const override { return card != AdOverlay::kNoCard; }

  void Load() override {
    auto net = network.lock();
    // A Load during a running load is ignored without an event of its own; the running one reports
    // for both.
    if (!net || loading) return;
    loading = true;
    net->CountLoad(format);
    std::weak_ptr<SimFullScreenAd> self = weak_from_this();
    // The failure goes through the queue with no delay, so the caller hears it from a later Poll
    // and not from inside Load.
    if (!net->IsInitialized()) {
      net->Schedule(0, [self] {
        if (auto ad = self.lock()) ad->FailLoad({AdErrorCode::NotInitialized, "The SDK is not initialized"});
      });
      return;
    }
    // The latency is fixed here, but the fill rate is read when the load finishes, so settings
    // changed in between affect only the latter.
    net->Schedule(net->Settings().For(format).loadLatencySeconds, [self] {
      if (auto ad = self.lock()) ad->FinishLoad();
    });
  }

  void Show(const std::string& placement) override {
    auto net = network.lock();
    if (!net) return;
    info.placement = placement;
    // An advert that is not loaded falls through to NotReady even when another card is up. A
    // loaded one refused here keeps `ready` and can be shown later without a new Load.
    if (IsShowing() || (ready && AdOverlay::IsCardShown())) {
      FailShowLater({AdErrorCode::AlreadyShowing, "Another advert is on screen"});
      return;
    }
    if (!ready) {
      FailShowLater({AdErrorCode::NotReady, "No advert is loaded"});
      return;
    }
    ready = false;  // an advert is shown once
    const AdNetworkSimSettings& s = net->Settings();
    // The roll comes after `ready` was spent, so a failed display needs a fresh Load as well.
    if (net->Roll(s.For(format).showFailRate)) {
      FailShowLater({AdErrorCode::DisplayFailed, "The advert could not be presented"});
      return;
    }
    AdCard c;
    c.networkName = net->Name();
    c.format = format;
    c.durationSeconds = s.For(format).durationSeconds;
    // With closeEarly the card goes at half its duration at the latest: for a 5 second advert and
    // closeEarlyAfterSeconds of 3, min(3, 2.5) closes it at 2.5. The countdown has not run out
    // then, so a rewarded advert gives no reward.
    if (s.autoClose)
      c.autoCloseAfterSeconds = s.rewardBehaviour == RewardBehaviour::WatchToEnd
                                    ? c.durationSeconds
                                    : std::min(s.closeEarlyAfterSeconds, c.durationSeconds * 0.5f);
    std::weak_ptr<SimFullScreenAd> self = weak_from_this();
    c.onClicked = [self] {
      if (auto ad = self.lock()) ad->clicked.Invoke(ad->info);
    };
    c.onClosed = [self](bool watchedToEnd) {
      if (auto ad = self.lock()) ad->OnCardClosed(watchedToEnd);
    };
    card = AdOverlay::Present(std::move(c));
    if (card == AdOverlay::kNoCard) {
      FailShowLater({AdErrorCode::AlreadyShowing, "Another advert is on screen"});
      return;
    }
    displayRaised = false;
    // The display events wait for the next poll, after Show has returned. If the card closes
    // sooner, OnCardClosed raises them and this queued call finds displayRaised set.
    net->Schedule(0, [self] {
      if (auto ad = self.lock()) ad->RaiseDisplayed();
    });
  }

 private:
  void FinishLoad() {
    auto net = network.lock();
    if (!net) return;
    // Cleared before any event, so a handler may call Load again straight away, for example to
    // retry after no fill.
    loading = false;
    const AdFormatSimSettings& f = net->Settings().For(format);
    if (!net->Roll(f.fillRate)) {
      loadFailed.Invoke(AdError{AdErrorCode::NoFill, "No fill"});
      return;
    }
    ready = true;
    info.networkName = net->Name();
    info.revenue = f.revenue;
    // Removes the placement of an earlier Show, so the loaded event does not carry it.
    info.placement.clear();
    loaded.Invoke(info);
  }

  void FailLoad(const AdError& error) {
    loading = false;
    loadFailed.Invoke(error);
  }

  void FailShowLater(AdError error) {
    auto net = network.lock();
    if (!net) return;
    std::weak_ptr<SimFullScreenAd> self = weak_from_this();
    net->Schedule(0, [self, error] {
      // The error was copied when Show failed, but `info` is read at delivery.
      if (auto ad = self.lock()) ad->displayFailed.Invoke(ad->info, error);
    });
  }

  void RaiseDisplayed() {
    // Can be reached from both the queue and the closing card; the flag makes the events go out
    // once per showing.
    if (displayRaised || card == AdOverlay::kNoCard) return;
    displayRaised = true;
    if (auto net = network.lock()) net->CountImpression(format);
    displayed.Invoke(info);
    impression.Invoke(info);
    revenuePaid.Invoke(info, AdValue{info.revenue, "USD"});
  }

  void OnCardClosed(bool watchedToEnd) {
    // A card closed in the frame it appeared still reports its display first.
    RaiseDisplayed();
    // Cleared after RaiseDisplayed, which does nothing without a card, and before the reward and
    // hidden events, so their handlers find IsShowing false.
    card = AdOverlay::kNoCard;
    if (format == AdFormat::Rewarded && watchedToEnd) rewardReceived.Invoke(info);
    hidden.Invoke(info);
  }

  std::weak_ptr<SimulatedAdNetwork> network;
  std::string unitId;
  AdFormat format;
  AdInfo info;
  bool loading = false;
  bool ready = false;
  bool displayRaised = false;
  AdOverlay::CardId card = AdOverlay::kNoCard;
};

// One banner with two separate conditions: `visible` is what the game asked for and `loadedAd` is
// whether there is an advert. Refresh combines them, so Show and Load may come in either order.
class SimBannerAd : public BannerAd, public std::enable_shared_from_this<SimBannerAd> {
 public:
  SimBannerAd(std::weak_ptr<SimulatedAdNetwork> net, std::string unit, BannerPosition pos)
      : network(std::move(net)), unitId(std::move(unit)), position(pos) {
    info.adUnitId = unitId;
    info.format = AdFormat::Banner;
  }
  ~SimBannerAd() override {
    if (strip) AdOverlay::RemoveBanner(strip);
  }
  // The strip is registered once the object is shared (its click handler holds a weak reference).
  void Register() {
    auto net = network.lock();
    std::weak_ptr<SimBannerAd> self = weak_from_this();
    strip = AdOverlay::AddBanner(net ? net->Name() : std::string(), position, [self] {
      // The locked pointer keeps the banner alive through all three events, even if a handler
      // drops the last outside reference. Opening and closing are reported together with the
      // click.
      if (auto ad = self.lock()) {
        ad->clicked.Invoke(ad->info);
        ad->opened.Invoke(ad->info);
        ad->closed.Invoke(ad->info);
      }
    });
  }

  const std::string& AdUnitId() const override { return unitId; }
  BannerPosition Position() const override { return position; }
  bool IsLoaded() const override { return loadedAd; }
  bool IsVisible() const override { return visible; }

  void Load() override {
    auto net = network.lock();
    if (!net || loading) return;
    loading = true;
    net->CountLoad(AdFormat::Banner);
    std::weak_ptr<SimBannerAd> self = weak_from_this();
    // Before initialization the load is queued without delay. FinishLoad makes the deciding check,
    // so an initialization completed by then still counts.
    float latency = net->IsInitialized() ? net->Settings().banner.loadLatencySeconds : 0;
    net->Schedule(latency, [self] {
      if (auto ad = self.lock()) ad->FinishLoad();
    });
  }
  void Show() override {
    visible = true;
    Refresh();
  }
  void Hide() override {
    // `paid` is left alone, so hiding and showing the same loaded advert does not pay again.
    visible = false;
    Refresh();
  }

 private:
  void FinishLoad() {
    auto net = network.lock();
    if (!net) return;
    loading = false;
    if (!net->IsInitialized()) {
      loadedAd = false;
      Refresh();
      loadFailed.Invoke(AdError{AdErrorCode::NotInitialized, "The SDK is not initialized"});
      return;
    }
    if (!net->Roll(net->Settings().banner.fillRate)) {
      loadedAd = false;  // a failed refresh leaves no advert in the strip
      Refresh();
      loadFailed.Invoke(AdError{AdErrorCode::NoFill, "No fill"});
      return;
    }
    loadedAd = true;
    // Each successful load is a new advert with its own impression. The flag is reset before the
    // loaded event because a handler may call Show, which pays at once.
    paid = false;
    info.networkName = net->Name();
    info.revenue = net->Settings().banner.revenue;
    // Raised ahead of Refresh, so listeners hear of the advert before its revenue.
    loaded.Invoke(info);
    Refresh();
  }
  // Keeps the strip in step and pays the impression of a loaded advert the first time it is seen.
  void Refresh() {
    AdOverlay::SetBannerVisible(strip, visible && loadedAd);
    if (visible && loadedAd && !paid) {
      // Set before the event, so a handler that calls Show again does not cause a second payment.
      paid = true;
      if (auto net = network.lock()) net->CountImpression(AdFormat::Banner);
      revenuePaid.Invoke(info, AdValue{info.revenue, "USD"});
    }
  }

  std::weak_ptr<SimulatedAdNetwork> network;
  std::string unitId;
  BannerPosition position;
  AdInfo info;
  AdOverlay::BannerId strip = 0;
  bool loading = false;
  bool loadedAd = false;
  bool visible = false;
  bool paid = false;
};

}  // namespace

// --- the network ----------------------------------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSimSettings settings) : config(std::move(settings)), rng(config.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::SetSettings(AdNetworkSimSettings settings) {
  config = std::move(settings);
  // Restarts the random sequence, so the same seed gives the same rolls again. Work already queued
  // keeps its due time.
  rng.Seed(config.seed);
}

void SimulatedAdNetwork::Initialize(const std::string& sdkKey,
                                    std::function<void(const AdNetworkInitStatus&)> onInitialized) {
  key = sdkKey;
  // Already initialized: the stored status is copied and delivered from the queue, so this
  // callback also arrives after Initialize has returned.
  if (initialized) {
    AdNetworkInitStatus copy = status;
    Schedule(0, [copy, cb = std::move(onInitialized)] {
      if (cb) cb(copy);
    });
    return;
  }
  if (onInitialized) initWaiters.push_back(std::move(onInitialized));
  // Calls made while initialization runs only add their callback; one timer answers them all.
  if (initializing) return;
  initializing = true;
  std::weak_ptr<SimulatedAdNetwork> self = weak_from_this();
  Schedule(config.initLatencySeconds, [self] {
    auto net = self.lock();
    if (!net) return;
    net->initializing = false;
    net->status.succeeded = !net->config.initFails;
    net->status.message = net->status.succeeded ? "Initialized" : "Initialization failed";
    net->status.adapters = net->config.adapters;
    // A failure leaves this false, so a later Initialize call starts a new attempt.
    net->initialized = net->status.succeeded;
    // Moved out before the loop because a callback may call Initialize again and add to
    // initWaiters, which would disturb the iteration.
    auto waiters = std::move(net->initWaiters);
    net->initWaiters.clear();
    for (auto& w : waiters) w(net->status);
  });
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  // The advert gets a weak reference, which is empty unless the network itself is owned by a
  // shared_ptr. Without a network, Load and Show return without an event.
  return std::make_shared<SimFullScreenAd>(weak_from_this(), adUnitId, AdFormat::Interstitial);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateRewarded(const std::string& adUnitId) {
  return std::make_shared<SimFullScreenAd>(weak_from_this(), adUnitId, AdFormat::Rewarded);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateAppOpen(const std::string& adUnitId, ScreenOrientation) {
  // The card fills the game's portrait viewport whatever orientation is asked.
  return std::make_shared<SimFullScreenAd>(weak_from_this(), adUnitId, AdFormat::AppOpen);
}

std::shared_ptr<BannerAd> SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  auto banner = std::make_shared<SimBannerAd>(weak_from_this(), adUnitId, position);
  banner->Register();
  return banner;
}

void SimulatedAdNetwork::SetClock(std::function<double()> nowSeconds) { clock = std::move(nowSeconds); }

// Without a clock the time stays at 0: work queued with no delay still runs, but anything with a
// real delay does not come due.
double SimulatedAdNetwork::Now() const { return clock ? clock() : 0.0; }

bool SimulatedAdNetwork::Roll(float chance) {
  // The certain cases draw no random number, so rates of 0 and 1 do not shift the seeded sequence
  // for other rolls.
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return rng.Value() < chance;
}

void SimulatedAdNetwork::Schedule(float delaySeconds, std::function<void()> work) {
  // Negative delays count as none. The sequence number records the order of calls for work due at
  // the same time.
  pending.push_back({Now() + std::max(0.0f, delaySeconds), nextSequence++, std::move(work)});
}

void SimulatedAdNetwork::Poll() {
  if (pending.empty()) return;
  // Keeps the network alive while its own events run (a handler may drop the last reference to it).
  std::shared_ptr<SimulatedAdNetwork> keep = weak_from_this().lock();
  // The small allowance keeps work from missing its poll through floating-point rounding of the
  // due time.
  const double now = Now() + 1e-9;
  // Due work is moved out before any of it runs, because running it may call Schedule, and growing
  // `pending` would invalidate the iterators of this loop.
  std::vector<Pending> due;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  // std::sort does not keep the order of equal elements, so the sequence number settles ties: two
  // pieces of work queued without delay at the same time run in the order they were scheduled.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // Work scheduled by these runs goes to `pending` and waits for a later poll.
  for (auto& p : due) p.work();
}
