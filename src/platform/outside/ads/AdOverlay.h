// The adverts as the player sees them, drawn by the game itself above every screen: a full-screen card
// (interstitial, rewarded or app-open) with the network's name, a countdown and a close button, and banner
// strips at the bottom of the screen. It hit-tests the pointer in screen pixels and, while an advert covers
// the screen, the pointer belongs to the advert: UI and gameplay code ignore the pointer while IsCovering()
// answers true. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Math.h"
#include "platform/outside/ads/AdNetworkSdk.h"

class Engine;
class Renderer;

// One full-screen advert on screen.
struct AdCard {
  std::string networkName;
  AdFormat format = AdFormat::Interstitial;
  float durationSeconds = 5;         // the countdown
  float autoCloseAfterSeconds = -1;  // negative: only the close button closes it
  std::function<void()> onClicked;
  // `watchedToEnd`: the countdown had run out when the card closed.
  std::function<void(bool watchedToEnd)> onClosed;
};

class AdOverlay {
 public:
  using CardId = int;
  using BannerId = int;
  static constexpr CardId kNoCard = 0;

  // The pointer belongs to an advert: a full-screen card is up, or the current press began on an advert
  // (until it is released, and for the frame of its release). UI and gameplay ignore the pointer then.
  static bool IsCovering();
  // A full-screen card is on screen.
  static bool IsCardShown();
  // Whether a screen point lies on an advert (the card, or a visible banner strip).
  static bool IsOverAdvert(Vec2 screen);

  // Puts a card on screen; kNoCard (and nothing shown) when another card is already up.
  static CardId Present(AdCard card);
  // Takes a card down without calling its callbacks (its advert was dropped).
  static void Dismiss(CardId id);
  // The card on screen, or null; seconds it has been up.
  static const AdCard* CurrentCard();
  static float CardElapsedSeconds();
  // Seconds left on the countdown (0 once it ran out).
  static float CardSecondsLeft();

  // Screen rectangles of the card's parts, for drawing and hit-testing.
  static Rect CardRect();
  static Rect CloseButtonRect();
  // What a tap on the close button / on the card's body does (tests and bots).
  static void PressClose();
  static void PressCard();

  // Banner strips: registered per banner object, drawn while visible.
  static BannerId AddBanner(std::string networkName, BannerPosition position, std::function<void()> onClicked);
  static void SetBannerVisible(BannerId id, bool visible);
  static void RemoveBanner(BannerId id);
  static bool IsBannerVisible(BannerId id);
  // Any banner strip is visible.
  static bool IsBannerShown();
  static Rect BannerRect(BannerId id);

  // Binds to an engine: reads its pointer every frame, counts down in its real time, draws in an overlay
  // pass of its renderer. Detach before the engine is destroyed.
  static void Attach(Engine& engine);
  static void Detach();
  // Runs once per frame (after the input state is applied): pointer handling and the countdown.
  static void Update();
  // Draws the strips and the card; the overlay pass calls it.
  static void Draw(Renderer& renderer);
};
