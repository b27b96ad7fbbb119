// The advert overlay: one full-screen card at a time and any number of banner strips, their pointer
// handling in screen pixels, and their drawing in an overlay pass kept above every other pass.
#include "platform/outside/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/base/GameContext.h"
#include "platform/input/InputState.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

namespace {

// Keeps the advert card and banner strips of the current GameContext, turns pointer presses into
// clicks or closes, and draws the result. Present and AddBanner fill the shared OverlayState. Once
// per frame Update puts the overlay pass last, resolves the pointer gesture and then applies the
// automatic close, while Draw only reads the state. A press is remembered by where it began and
// acts only if its release lands on the same target. Callbacks run from Update or from the Press
// methods, so they may change the overlay while it is working.
struct Banner {
  std::string networkName;
  BannerPosition position = BannerPosition::Bottom;
  bool visible = false;
  std::function<void()> onClicked;
};

// Where the captured press began. Elsewhere marks a press that was already under way when a card
// appeared: it is swallowed like the others, but its release does nothing.
enum class PressTarget { None, Close, Card, Banner, Elsewhere };

struct OverlayState {
  Engine* engine = nullptr;
  Renderer::PassId pass = 0;
  // Tells which renderer issued `pass`. A pass id means nothing to another renderer, so the id is
  // used only while this serial matches.
  uint32_t passRendererSerial = 0;

  std::optional<AdCard> card;
  AdOverlay::CardId cardId = AdOverlay::kNoCard;
  // Starts above kNoCard and only counts up, so an old id held by an advert does not match a later
  // card.
  AdOverlay::CardId nextCardId = 1;
  double cardStart = 0;

  std::map<AdOverlay::BannerId, Banner> banners;
  AdOverlay::BannerId nextBannerId = 1;

  // The current pointer gesture belongs to an advert.
  bool captured = false;
  bool releaseSeen = false;  // the captured gesture ended this frame: still swallowed until the next one
  PressTarget target = PressTarget::None;
  // Read only while `target` is Banner. It is an id and not a pointer because the banner can be
  // removed between press and release.
  AdOverlay::BannerId targetBanner = 0;
};

OverlayState& Overlay() { return GameContext::Current().Get<OverlayState>(); }

// Without an engine the time stands at 0, so a card presented then shows no elapsed time and keeps
// its full countdown.
double RealNow() { return Overlay().engine ? Overlay().engine->time().unscaledTime : 0.0; }

// Layout and hit-testing both go through this size, so they agree. The renderer's size comes
// first, then the engine's when it has no renderer, then a fixed portrait size when nothing is
// attached.
Vec2 ScreenSize() {
  OverlayState& s = Overlay();
  if (s.engine) {
    if (Renderer* r = s.engine->renderer()) return r->ScreenSize();
    return s.engine->ScreenSize();
  }
  return {540, 960};
}

constexpr float kEpsilon = 1e-4f;

const char* FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Advertisement";
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::AppOpen:
      return "Welcome back";
    case AdFormat::Banner:
      return "Banner";
  }
  return "";
}

Color FormatColor(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return Color::Hex(0x2E5C8A);
    case AdFormat::Rewarded:
      return Color::Hex(0x6A3D9A);
    case AdFormat::AppOpen:
      return Color::Hex(0x1F7A5C);
    case AdFormat::Banner:
      return Color::Hex(0x33363D);
  }
  return Color::Black();
}

// Takes the card down and hands back its callbacks' owner, so they run with the overlay already clear
// (a callback may put up the next card).
std::optional<AdCard> TakeCard() {
  OverlayState& s = Overlay();
  std::optional<AdCard> c = std::move(s.card);
  s.card.reset();
  s.cardId = AdOverlay::kNoCard;
  return c;
}

void CloseCard() {
  if (!Overlay().card) return;
  // Must be worked out before TakeCard: without a card CardSecondsLeft returns 0, and every close
  // would count as watched to the end.
  bool watched = AdOverlay::CardSecondsLeft() <= kEpsilon;
  std::optional<AdCard> c = TakeCard();
  if (c && c->onClosed) c->onClosed(watched);
}

// Hidden banners are passed over. Strips at the same position cover the same rectangle, and the
// map's order gives such a point to the lowest id.
std::optional<AdOverlay::BannerId> BannerAt(Vec2 p) {
  for (auto& [id, b] : Overlay().banners)
    if (b.visible && AdOverlay::BannerRect(id).Contains(p)) return id;
  return std::nullopt;
}

// Keeps the overlay pass the last one of the renderer, so adverts draw over every screen, including passes
// other layers added after ours (the next scene's screens, added while the loading screen's advert is up).
void EnsurePassLast() {
  OverlayState& s = Overlay();
  if (!s.engine) return;
  Renderer* r = s.engine->renderer();
  if (!r) return;
  // After the renderer has been replaced the stored id belongs to the old one, so nothing is
  // removed from the new renderer and a pass is simply added. When the pass is already last the
  // function returns at once, which keeps the call in every Update cheap.
  const bool ours = s.pass != 0 && s.passRendererSerial == r->Serial();
  if (ours && r->IsLastOverlayPass(s.pass)) return;
  if (ours) r->RemoveOverlayPass(s.pass);
  s.pass = r->AddOverlayPass([](Renderer& renderer) { AdOverlay::Draw(renderer); });
  s.passRendererSerial = r->Serial();
}

}  // namespace

bool AdOverlay::IsCovering() { return Overlay().card.has_value() || Overlay().captured; }

bool AdOverlay::IsCardShown() { return Overlay().card.has_value(); }

bool AdOverlay::IsOverAdvert(Vec2 screen) { return Overlay().card.has_value() || BannerAt(screen).has_value(); }

AdOverlay::CardId AdOverlay::Present(AdCard card) {
  OverlayState& s = Overlay();
  // A refused card is dropped without calling its callbacks, so the caller has to check for
  // kNoCard.
  if (s.card) return kNoCard;
  s.card = std::move(card);
  s.cardId = s.nextCardId++;
  s.cardStart = RealNow();
  // A press in progress now belongs to the card: its release must not reach the screen below.
  if (s.engine && s.engine->input().PointerHeld()) {
    s.captured = true;
    s.target = PressTarget::Elsewhere;
  }
  EnsurePassLast();
  return s.cardId;
}

void AdOverlay::Dismiss(CardId id) {
  // The kNoCard test is needed because cardId holds that same value while no card is up. An id
  // whose card has already gone is ignored, so a late Dismiss cannot take down another advert's
  // card.
  if (id != kNoCard && Overlay().cardId == id) TakeCard();
}

const AdCard* AdOverlay::CurrentCard() { return Overlay().card ? &*Overlay().card : nullptr; }

float AdOverlay::CardElapsedSeconds() {
  if (!Overlay().card) return 0;
  return static_cast<float>(RealNow() - Overlay().cardStart);
}

float AdOverlay::CardSecondsLeft() {
  if (!Overlay().card) return 0;
  return std::max(0.0f, Overlay().card->durationSeconds - CardElapsedSeconds());
}

Rect AdOverlay::CardRect() {
  Vec2 size = ScreenSize();
  float margin = size.x * 0.06f;
  return {margin, size.y * 0.08f, size.x - 2 * margin, size.y * 0.84f};
}

Rect AdOverlay::CloseButtonRect() {
  Rect card = CardRect();
  // The button is 12% of the card's width but at least 44 pixels. On a 540-pixel screen the card
  // is 475.2 wide and the button about 57; the minimum takes over on screens narrower than about
  // 417.
  float side = std::max(44.0f, card.w * 0.12f);
  return {card.x + card.w - side - 10, card.y + 10, side, side};
}

void AdOverlay::PressClose() { CloseCard(); }

void AdOverlay::PressCard() {
  if (Overlay().card && Overlay().card->onClicked) {
    auto onClicked = Overlay().card->onClicked;  // the handler may close the card
    onClicked();
  }
}

AdOverlay::BannerId AdOverlay::AddBanner(std::string networkName, BannerPosition position,
                                         std::function<void()> onClicked) {
  OverlayState& s = Overlay();
  BannerId id = s.nextBannerId++;
  s.banners[id] = Banner{std::move(networkName), position, false, std::move(onClicked)};
  return id;
}

void AdOverlay::SetBannerVisible(BannerId id, bool visible) {
  auto it = Overlay().banners.find(id);
  // Unknown ids and repeated values are ignored, so callers may repeat the current state freely.
  if (it == Overlay().banners.end() || it->second.visible == visible) return;
  it->second.visible = visible;
  if (visible) {
    EnsurePassLast();
  }
}

void AdOverlay::RemoveBanner(BannerId id) { Overlay().banners.erase(id); }

bool AdOverlay::IsBannerVisible(BannerId id) {
  auto it = Overlay().banners.find(id);
  return it != Overlay().banners.end() && it->second.visible;
}

bool AdOverlay::IsBannerShown() {
  for (auto& [id, b] : Overlay().banners)
    if (b.visible) return true;
  return false;
}

Rect AdOverlay::BannerRect(BannerId id) {
  auto it = Overlay().banners.find(id);
  if (it == Overlay().banners.end()) return {};
  Vec2 size = ScreenSize();
  // The standard 320 x 50 banner, scaled to the screen's width.
  float height = std::round(size.x * 50.0f / 320.0f);
  // On a 540 x 960 screen the height is 540 * 50 / 320 = 84.375, rounded to 84, so a bottom strip
  // starts at y = 876.
  float y = it->second.position == BannerPosition::Top ? 0 : size.y - height;
  return {0, y, size.x, height};
}

void AdOverlay::Attach(Engine& engine) {
  OverlayState& s = Overlay();
  // Changing engines detaches first, while the old engine is still known, so that its renderer
  // loses the overlay pass.
  if (s.engine && s.engine != &engine) Detach();
  s.engine = &engine;
  s.pass = 0;
  s.passRendererSerial = 0;
  EnsurePassLast();
}

void AdOverlay::Detach() {
  OverlayState& s = Overlay();
  // The pass is removed only from the renderer that issued it. The card and the registered banners
  // stay in the state; only the engine binding and the captured gesture are cleared.
  if (s.engine && s.pass != 0)
    if (Renderer* r = s.engine->renderer(); r && r->Serial() == s.passRendererSerial) r->RemoveOverlayPass(s.pass);
  s.engine = nullptr;
  s.pass = 0;
  s.passRendererSerial = 0;
  s.captured = false;
  s.releaseSeen = false;
}

void AdOverlay::Update() {
  OverlayState& s = Overlay();
  if (!s.engine) return;
  // A renderer set after attaching gets its pass now, and a pass added since goes under ours.
  EnsurePassLast();

  // Runs before new input is read, so a press starting this frame begins a fresh gesture. Until
  // this point `captured` has stayed set since the release, which keeps IsCovering true even when
  // that release closed the card.
  if (s.releaseSeen) {
    s.captured = false;
    s.releaseSeen = false;
    s.target = PressTarget::None;
  }
  const InputState& in = s.engine->input();
  Vec2 p = in.PointerPosition();
  if (in.PointerDown()) {
    // A card takes the press before any banner does. A press outside the card's rectangle is
    // captured as Card too, and the release test below then discards it.
    if (s.card) {
      s.captured = true;
      s.target = CloseButtonRect().Contains(p) ? PressTarget::Close : PressTarget::Card;
    } else if (auto id = BannerAt(p)) {
      s.captured = true;
      s.target = PressTarget::Banner;
      s.targetBanner = *id;
    }
  } else if (s.card && in.PointerHeld() && !s.captured) {
    // The card is up but no advert owns this held pointer, so the press did not begin on the card.
    // It is claimed without an action.
    s.captured = true;
    s.target = PressTarget::Elsewhere;
  }
  if (in.PointerUp() && s.captured) {
    // Set before the handlers run and acted on in the next Update, so the rest of this frame still
    // treats the pointer as the advert's.
    s.releaseSeen = true;
    switch (s.target) {
      case PressTarget::Close:
        if (s.card && CloseButtonRect().Contains(p)) CloseCard();
        break;
      case PressTarget::Card:
        if (s.card && CardRect().Contains(p) && !CloseButtonRect().Contains(p)) PressCard();
        break;
      case PressTarget::Banner: {
        // Looked up again because the banner may have been removed or hidden since the press.
        auto it = s.banners.find(s.targetBanner);
        if (it != s.banners.end() && it->second.visible && BannerRect(s.targetBanner).Contains(p)) {
          // Copied because the handler may remove this banner, which would destroy the stored
          // function while it runs.
          auto onClicked = it->second.onClicked;
          if (onClicked) onClicked();
        }
        break;
      }
      case PressTarget::None:
      case PressTarget::Elsewhere:
        break;
    }
  }
  // Tested after the pointer, so a tap in the same frame is handled first. The tolerance matches
  // the one in CloseCard: with a 5 second countdown and automatic close at 5, an elapsed time of
  // 4.99995 closes the card and still counts as watched to the end.
  if (s.card && s.card->autoCloseAfterSeconds >= 0 && CardElapsedSeconds() + kEpsilon >= s.card->autoCloseAfterSeconds)
    CloseCard();
}

void AdOverlay::Draw(Renderer& r) {
  OverlayState& s = Overlay();
  Vec2 size = ScreenSize();
  int order = 0;
  // Each call hands out the next order number, so the card's shapes are numbered after the strips
  // and each text after its background.
  auto next = [&order] { return DrawOrder{0, order++}; };

  for (auto& [id, b] : s.banners) {
    if (!b.visible) continue;
    Rect strip = BannerRect(id);
    r.FillRect(strip, FormatColor(AdFormat::Banner), next());
    r.FillRect({strip.x, strip.y, strip.w, 2}, Color::Hex(0xF2C14E), next());
    TextStyle small;
    small.pixelSize = strip.h * 0.32f;
    small.color = Color::Hex(0xF2C14E);
    r.DrawText("AD", {strip.x + 12, strip.y + strip.h * 0.5f}, small, next(), {0, 0.5f});
    TextStyle label;
    label.pixelSize = strip.h * 0.28f;
    r.DrawText(b.networkName + "  ·  sponsored", {strip.x + strip.w * 0.55f, strip.y + strip.h * 0.5f}, label, next());
  }

  if (!s.card) return;
  const AdCard& c = *s.card;
  r.FillRect({0, 0, size.x, size.y}, Color{0, 0, 0, 0.88f}, next());
  Rect card = CardRect();
  r.FillRoundedRect(card, 24, FormatColor(c.format), next());

  TextStyle name;
  name.pixelSize = card.w * 0.075f;
  name.outlinePx = 2;
  r.DrawText(c.networkName, {card.x + card.w / 2, card.y + card.h * 0.14f}, name, next());
  TextStyle title;
  title.pixelSize = card.w * 0.055f;
  title.color = Color{1, 1, 1, 0.8f};
  r.DrawText(FormatTitle(c.format), {card.x + card.w / 2, card.y + card.h * 0.22f}, title, next());

  float left = CardSecondsLeft();
  Vec2 dial = {card.x + card.w / 2, card.y + card.h * 0.5f};
  float radius = card.w * 0.2f;
  r.FillCircle(dial, radius, Color{1, 1, 1, 0.15f}, next());
  TextStyle count;
  count.pixelSize = radius * 1.1f;
  count.outlinePx = 3;
  // Rounds up, so 4.2 seconds left reads 5. The small subtraction keeps a rounding remainder from
  // adding a second: 3.00005 reads 3, not 4.
  r.DrawText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left - kEpsilon))) : "✓", dial, count, next());

  TextStyle note;
  note.pixelSize = card.w * 0.05f;
  note.wrapWidth = card.w * 0.85f;
  std::string hint;
  if (c.format == AdFormat::Rewarded)
    hint = left > 0 ? "Watch to the end to earn your reward" : "Reward earned";
  else
    hint = "Tap the advert to visit the advertiser";
  r.DrawText(hint, {card.x + card.w / 2, card.y + card.h * 0.72f}, note, next());

  // Uses the rectangle that Update hit-tests. The circle is inscribed in it, so the square's
  // corners also react to a tap.
  Rect close = CloseButtonRect();
  r.FillCircle(close.Center(), close.w / 2, Color{1, 1, 1, 0.9f}, next());
  float arm = close.w * 0.22f;
  Vec2 m = close.Center();
  Color cross = Color::Hex(0x202020);
  r.DrawLine({m.x - arm, m.y - arm}, {m.x + arm, m.y + arm}, cross, close.w * 0.08f, next());
  r.DrawLine({m.x - arm, m.y + arm}, {m.x + arm, m.y - arm}, cross, close.w * 0.08f, next());
}
