// The advert overlay as the player meets it: the close button and the card hit-tested from the pointer in
// screen pixels, the pointer kept from the screens below while an advert has it, the countdown, the banner
// strip, and drawing above every other overlay pass.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/GameContext.h"
#include "platform/input/InputState.h"
#include "platform/outside/ads/AdNetworks.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"

namespace {

class AdOverlayTest : public ::testing::Test {
 protected:
  AdOverlayTest() { attachment = std::make_unique<AdNetworksAttachment>(engine); }
  ~AdOverlayTest() override { attachment.reset(); }

  // A card whose closes and clicks are counted.
  void PresentCard(float duration = 3, float autoClose = -1) {
    AdCard card;
    card.networkName = "Overlay Network";
    card.format = AdFormat::Rewarded;
    card.durationSeconds = duration;
    card.autoCloseAfterSeconds = autoClose;
    card.onClicked = [this] { ++clicks; };
    card.onClosed = [this](bool watched) {
      ++closes;
      watchedToEnd = watched;
    };
    ASSERT_NE(AdOverlay::Present(std::move(card)), AdOverlay::kNoCard);
  }
  // A press and release at two points, each in its own frame; answers IsCovering as seen by the frame of
  // the release (what a screen's Update would see).
  bool Tap(Vec2 down, Vec2 up) {
    engine.input().QueuePointerDown(down);
    engine.Tick(1 / 60.0f);
    engine.input().QueuePointerUp(up);
    engine.Tick(1 / 60.0f);
    return AdOverlay::IsCovering();
  }

  GameContext context;
  Engine engine;
  std::unique_ptr<AdNetworksAttachment> attachment;
  int clicks = 0;
  int closes = 0;
  bool watchedToEnd = false;
};

TEST_F(AdOverlayTest, CloseButtonAndCardAreHitTestedInScreenPixels) {
  PresentCard();
  Rect close = AdOverlay::CloseButtonRect();
  Rect card = AdOverlay::CardRect();
  Vec2 body{card.x + card.w / 2, card.y + card.h * 0.6f};

  Tap(close.Center(), body);  // pressed on close, released elsewhere: nothing
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(clicks, 0);

  Tap(body, body);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(closes, 0);

  bool coveringAtRelease = Tap(close.Center(), close.Center());
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(watchedToEnd) << "closed before the countdown ran out";
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_TRUE(coveringAtRelease) << "the release that closed the card must not reach the screen below";
  engine.Tick(1 / 60.0f);
  EXPECT_FALSE(AdOverlay::IsCovering());
}

TEST_F(AdOverlayTest, APressThatBeganBeforeTheCardBelongsToIt) {
  engine.input().QueuePointerDown({100, 500});
  engine.Tick(1 / 60.0f);
  EXPECT_FALSE(AdOverlay::IsCovering());
  PresentCard();
  AdOverlay::PressClose();
  engine.Tick(1 / 60.0f);
  EXPECT_TRUE(AdOverlay::IsCovering()) << "the finger is still down from before the advert";
  engine.input().QueuePointerUp({100, 500});
  engine.Tick(1 / 60.0f);
  EXPECT_TRUE(AdOverlay::IsCovering());
  engine.Tick(1 / 60.0f);
  EXPECT_FALSE(AdOverlay::IsCovering());
}

TEST_F(AdOverlayTest, CountdownRunsInRealTimeAndAutoCloseWatchesToTheEnd) {
  engine.time().timeScale = 0;  // a paused game does not pause the advert
  PresentCard(1.0f, 1.0f);
  engine.RunFrames(30);
  EXPECT_NEAR(AdOverlay::CardSecondsLeft(), 0.5f, 0.02f);
  EXPECT_EQ(closes, 0);
  engine.RunFrames(31);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(watchedToEnd);
}

TEST_F(AdOverlayTest, OnlyOneCardAtATime) {
  PresentCard();
  AdCard second;
  EXPECT_EQ(AdOverlay::Present(second), AdOverlay::kNoCard);
  AdOverlay::PressClose();
  EXPECT_EQ(closes, 1);
}

TEST_F(AdOverlayTest, BannerStripSitsAtTheBottomAndTakesItsTaps) {
  int bannerClicks = 0;
  AdOverlay::BannerId id = AdOverlay::AddBanner("Strip Network", BannerPosition::Bottom, [&] { ++bannerClicks; });
  Rect strip = AdOverlay::BannerRect(id);
  Vec2 screen = engine.ScreenSize();
  EXPECT_FLOAT_EQ(strip.y + strip.h, screen.y);
  EXPECT_FLOAT_EQ(strip.w, screen.x);
  EXPECT_GT(strip.h, 0);

  Tap(strip.Center(), strip.Center());
  EXPECT_EQ(bannerClicks, 0) << "a hidden strip takes no taps";

  AdOverlay::SetBannerVisible(id, true);
  EXPECT_TRUE(Tap(strip.Center(), strip.Center()));
  EXPECT_EQ(bannerClicks, 1);
  engine.Tick(1 / 60.0f);
  EXPECT_FALSE(AdOverlay::IsCovering()) << "the frame after the release belongs to the game again";

  Vec2 above{screen.x / 2, strip.y - 20};
  EXPECT_FALSE(Tap(above, above)) << "a banner covers only its strip";
  EXPECT_EQ(bannerClicks, 1);
  AdOverlay::RemoveBanner(id);
}

// Drawing needs the offscreen renderer.
TEST(AdOverlayDrawTest, CardAndBannerDrawAboveEveryOtherPass) {
  GameContext context;
  Engine engine;
  auto renderer = SdlRenderer::Create(true, 540, 960);
  ASSERT_NE(renderer, nullptr);
  Renderer* r = renderer.get();
  engine.SetRenderer(std::move(renderer));
  {
    AdNetworksAttachment attachment(engine);
    // A screen pass added after the adverts' pass, painting everything green.
    const Color green{0, 1, 0, 1};
    r->AddOverlayPass([&](Renderer& rr) { rr.FillRect({0, 0, 540, 960}, green); });

    auto isGreen = [](Color c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; };
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
    ASSERT_TRUE(isGreen(r->ReadPixel(270, 950)));

    AdOverlay::BannerId strip = AdOverlay::AddBanner("Strip", BannerPosition::Bottom, {});
    AdOverlay::SetBannerVisible(strip, true);
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
    EXPECT_FALSE(isGreen(r->ReadPixel(270, 955))) << "the banner strip";
    EXPECT_TRUE(isGreen(r->ReadPixel(270, 480))) << "the strip covers only the bottom";

    AdCard card;
    card.networkName = "Drawn Network";
    ASSERT_NE(AdOverlay::Present(card), AdOverlay::kNoCard);
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
    Rect c = AdOverlay::CardRect();
    EXPECT_FALSE(isGreen(r->ReadPixel(static_cast<int>(c.x + 4), static_cast<int>(c.y + c.h * 0.9f))));
    EXPECT_FALSE(isGreen(r->ReadPixel(2, 2))) << "the backdrop dims the whole screen";

    // A screen pass added while the card is up (the next scene's screens, after the loading screen's
    // advert) still draws under it.
    const Color red{1, 0, 0, 1};
    r->AddOverlayPass([&](Renderer& rr) { rr.FillRect({0, 0, 540, 960}, red); });
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
    Color under = r->ReadPixel(static_cast<int>(c.x + 4), static_cast<int>(c.y + c.h * 0.9f));
    EXPECT_FALSE(under.r > 0.9f && under.g < 0.1f && under.b < 0.1f) << "the card is drawn over the new pass";

    AdOverlay::PressClose();
    AdOverlay::SetBannerVisible(strip, false);
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
    Color after = r->ReadPixel(270, 480);
    EXPECT_TRUE(after.r > 0.9f && after.g < 0.1f) << "the screens show again";
  }
}

}  // namespace
