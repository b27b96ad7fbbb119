// What the game needs from an advert network SDK: initialise with a key, create interstitial, rewarded,
// app-open and banner objects per advert unit id, load them, show them, and hear back about loads, shows,
// rewards, clicks and paid revenue. A real SDK's bridge implements these classes; the game ships with a
// simulated network (SimulatedAdNetwork). Every event is raised on the main thread, never from inside the
// call that caused it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Event.h"

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };
// "interstitial", "rewarded", "app_open", "banner".
const char* AdFormatName(AdFormat format);

enum class BannerPosition { Bottom, BottomCenter, Top };
enum class ScreenOrientation { Portrait, Landscape };

// Error codes of AdError.
enum class AdErrorCode {
  Internal = 0,
  NoFill = 3,
  NotInitialized = 4,
  NotReady = 5,        // show asked with no loaded advert
  AlreadyShowing = 6,  // another full-screen advert is on screen
  DisplayFailed = 7,   // the network could not present a loaded advert
  InitializationFailed = 8,
  Destroyed = 9
};
// Upper-case name of a code ("NO_FILL", "NOT_READY", ...).
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::Internal;
  std::string message;
};

// What is known about one advert: the unit it was loaded for, the network that filled it, its revenue.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;  // the network (or mediated source) that filled the advert
  std::string placement;    // given to Show; empty when none
  double revenue = 0;       // USD per impression, known once loaded
};

// A paid impression.
struct AdValue {
  double value = 0;
  std::string currencyCode = "USD";
};

// An interstitial, rewarded or app-open advert for one unit id. Load again after each show.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual const std::string& AdUnitId() const = 0;
  virtual AdFormat Format() const = 0;
  // Requests an advert; answered by `loaded` or `loadFailed`. Ignored while a load is outstanding.
  virtual void Load() = 0;
  // A loaded advert is waiting to be shown.
  virtual bool IsReady() const = 0;
  // Puts the loaded advert on screen; answered by `displayed` … `hidden`, or by `displayFailed`.
  virtual void Show(const std::string& placement = "") = 0;
  virtual bool IsShowing() const = 0;

  Event<const AdInfo&> loaded;
  Event<const AdError&> loadFailed;
  Event<const AdInfo&> displayed;  // on screen (opened / presented)
  Event<const AdInfo&> impression;
  Event<const AdInfo&, const AdError&> displayFailed;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> rewardReceived;  // rewarded adverts only, and only when watched to the end
  Event<const AdInfo&> hidden;          // closed by the player; comes after rewardReceived
  Event<const AdInfo&, const AdValue&> revenuePaid;
};

// A banner strip for one unit id.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual const std::string& AdUnitId() const = 0;
  virtual BannerPosition Position() const = 0;
  // Requests a banner advert; answered by `loaded` or `loadFailed`.
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Shows or hides the strip; a strip with no loaded advert draws nothing.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;

  Event<const AdInfo&> loaded;
  Event<const AdError&> loadFailed;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> opened;  // the landing page opened after a click
  Event<const AdInfo&> closed;  // and was closed again
  Event<const AdInfo&, const AdValue&> revenuePaid;
};

struct AdNetworkInitStatus {
  bool succeeded = false;
  std::string message;
  // Mediated adapters of the network and whether each is ready.
  std::vector<std::pair<std::string, bool>> adapters;
};

class AdNetworkSdk {
 public:
  virtual ~AdNetworkSdk() = default;
  // The network's name, as its adverts show it.
  virtual std::string Name() const = 0;
  // Starts the SDK; `onInitialized` runs once, later, on the main thread. A second call only reports the
  // same status again.
  virtual void Initialize(const std::string& sdkKey, std::function<void(const AdNetworkInitStatus&)> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  // The game's id for the player, attached to revenue reports.
  virtual void SetUserId(const std::string& userId) = 0;
  virtual std::string UserId() const = 0;

  // Advert objects; the caller owns them and may drop one at any time (its pending events are dropped).
  virtual std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<FullScreenAd> CreateRewarded(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<FullScreenAd> CreateAppOpen(const std::string& adUnitId, ScreenOrientation orientation) = 0;
  virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
};
