// Castle floors on the real castle scene: paying slices while the hero is held over a locked floor, the
// advert floor's countdown and advert, coins earned by princesses, the stored remainder across launches,
// and what a stored value that does not fit the floor any more turns into.
#include <cmath>

#include "CastleWorld.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/render/TextRenderer.h"

namespace castletest {
namespace {

class CastleFloorTest : public CastleWorld {
 protected:
  // Gives a floor a price and slice count of its own for a case, as if it had been authored so.
  static void Reprice(CastleBuild* floor, int32_t price, int32_t steps) {
    floor->originalPrice = price;
    floor->maxBuyStep = steps;
    floor->SetCoinToBuy(price);
    floor->DoValueFillAmount();
  }
  static bool PriceShown(const CastleBuild* floor) {
    return floor->SliceCoinToBuy->activeInHierarchy() && floor->priceText->gameObject()->activeInHierarchy();
  }
};

struct SliceCase {
  int32_t price, steps, coins;
  int heldFrames;
  int32_t remainAfter, coinsAfter;
};

class CastleSliceTest : public CastleFloorTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(CastleSliceTest, TheHeroHeldOverALockedFloorPaysOneSliceAFrameWhileTheCoinsLast) {
  const SliceCase c = GetParam();
  OpenCastle();
  CastleBuild* floor = Floor(2);
  Reprice(floor, c.price, c.steps);
  Progress()->SetNumCoin(c.coins);
  Drag(Hero(), Over(floor), c.heldFrames);
  EXPECT_EQ(floor->CoinToBuy(), c.remainAfter);
  EXPECT_EQ(prefs.GetInt(CastleBuild::PrefKey(2), -1), c.remainAfter);
  EXPECT_EQ(Progress()->NumCoin(), c.coinsAfter);
  EXPECT_EQ(floor->IsLocked, c.remainAfter > 0);
  EXPECT_EQ(PriceShown(floor), c.remainAfter > 0);
  if (c.remainAfter > 0) {
    EXPECT_EQ(floor->priceText->text, std::to_string(c.remainAfter));
  }
  EXPECT_FLOAT_EQ(floor->FillAmount(), c.remainAfter > 0 ? static_cast<float>(c.remainAfter) / c.price : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, CastleSliceTest,
    ::testing::Values(
        // Two slices of 50, then 20 coins are left, below a slice: nothing more is paid however long he stays.
        SliceCase{500, 10, 120, 30, 400, 20},
        // Fifty slices of 20 and a last one cut to the 3 that remain; frames after that pay nothing.
        SliceCase{1003, 50, 5000, 60, 0, 3997}, SliceCase{1003, 50, 5000, 50, 3, 4000},
        // More slices than coins in the price: slices of one coin.
        SliceCase{5, 10, 100, 3, 2, 97}),
    [](const auto& info) {
      const SliceCase& c = info.param;
      return "Price" + std::to_string(c.price) + "In" + std::to_string(c.steps) + "With" + std::to_string(c.coins) +
             "For" + std::to_string(c.heldFrames) + "Frames";
    });

TEST_F(CastleFloorTest, EveryHeldFrameVibratesWhenVibrationIsOnEvenWithNothingLeftToPay) {
  OpenCastle();
  if (!Progress()->IsVibrateOn()) Progress()->TurnOnOffVibrate();
  Progress()->SetNumCoin(0);
  const int before = Haptics::PulseCount();
  Drag(Hero(), Over(Floor(2)), 12);
  EXPECT_EQ(Haptics::PulseCount() - before, 12);
  EXPECT_EQ(Floor(2)->CoinToBuy(), Floor(2)->originalPrice);
}

TEST_F(CastleFloorTest, OnlyTheHeroBuysACompanionOrPrincessOverALockedFloorPaysNothing) {
  prefs.SetInt(PrefKeysVorn::GIRL_STEP, 1);
  OpenCastle();
  Progress()->SetNumCoin(5000);
  for (PlayerCastle* other : {Of(false).front(), Of(true).front()}) {
    Drag(other, Over(Floor(1)), 20);
    EXPECT_EQ(Floor(1)->CoinToBuy(), Floor(1)->originalPrice);
  }
  EXPECT_EQ(Progress()->NumCoin(), 5000);
}

TEST_F(CastleFloorTest, AnAdvertFloorTakesThreeSecondsOfHoldingThenARewardedAdvertBuildsIt) {
  OpenCastle();
  CastleBuild* floor = Floor(3);
  ASSERT_TRUE(floor->IsBuyAds());
  EXPECT_EQ(floor->priceText->text, "Build");
  Progress()->SetNumCoin(5000);
  // 1.5 s, let go, 1.4 s more: the countdown goes on from where it stopped, so no advert yet.
  Drag(Hero(), Over(floor), 90);
  EXPECT_NEAR(floor->timeToUnlock, 1.5f, 0.05f);
  Drag(Hero(), Over(floor), 84);
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_NEAR(floor->FillAmount(), floor->timeToUnlock / 3, 1e-4);
  // The last tenth of a second asks for the advert; watched to the end, it builds the floor for good.
  Press(Hero());
  Hold(Over(floor), 10);
  ASSERT_TRUE(RunUntil([] { return AdOverlay::IsCardShown(); }, 3));
  Release(Over(floor));
  ASSERT_TRUE(CloseAdvert(true));
  ASSERT_TRUE(RunUntil([floor] { return !floor->IsLocked; }, 1));
  EXPECT_EQ(prefs.GetInt(CastleBuild::PrefKey(3), -1), 0);
  EXPECT_EQ(Progress()->NumCoin(), 5000);
  // An advert sets the price to nothing: the bar still reads full, never 0 over 0.
  floor->DoValueFillAmount();
  EXPECT_FLOAT_EQ(floor->FillAmount(), 1.0f);
  EXPECT_FALSE(std::isnan(floor->FillAmount()));
  EXPECT_FALSE(PriceShown(floor));
}

TEST_F(CastleFloorTest, AnAdvertClosedEarlyLeavesTheFloorLockedAndAsksForThreeSecondsMore) {
  OpenCastle();
  CastleBuild* floor = Floor(6);
  ASSERT_TRUE(floor->IsBuyAds());
  Press(Hero());
  Hold(Over(floor), 185);
  ASSERT_TRUE(RunUntil([] { return AdOverlay::IsCardShown(); }, 3));
  Release(Over(floor));
  ASSERT_TRUE(CloseAdvert(false));
  ASSERT_TRUE(RunUntil([floor] { return floor->timeToUnlock >= 3.0f; }, 1));
  EXPECT_TRUE(floor->IsLocked);
  EXPECT_EQ(prefs.GetInt(CastleBuild::PrefKey(6), -1), -1);
  Drag(Hero(), Over(floor), 120);
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_TRUE(floor->IsLocked);
}

TEST_F(CastleFloorTest, OnePrincessOnABuiltFloorEarnsACoinAboutEveryThreeSeconds) {
  prefs.SetInt(PrefKeysVorn::GIRL_STEP, 1);
  StoreBuilt(2);
  OpenCastle();
  Drag(Of(true).front(), Over(Floor(2)));
  ASSERT_EQ(Floor(2)->ListGirl().size(), 1u);
  const int32_t before = Progress()->NumCoin();
  // The first coin is made 3 s after the drop and takes 1.5 s to reach the counter.
  Frames(4 * 60);
  EXPECT_EQ(Progress()->NumCoin(), before);
  Frames(60);
  EXPECT_EQ(Progress()->NumCoin(), before + 1);
  Frames(25 * 60);
  EXPECT_NEAR(Progress()->NumCoin() - before, 10, 1);
  // Floors without princesses earn nothing; taking her away stops the coins.
  Drag(Of(true).front(), Over(Floor(1)));  // floor 1 is locked: she goes back to where she stood
  EXPECT_EQ(Floor(2)->ListGirl().size(), 1u);
  Game()->SelectNormalGame();
  Frames(2);
  const int32_t closed = Progress()->NumCoin();
  Frames(10 * 60);
  EXPECT_LE(Progress()->NumCoin() - closed, 1);  // at most the coin that was already on its way
}

struct StoredCase {
  int32_t stored;
  bool locked;
  int32_t shownRemain;
  float fill;
};

class CastleStoredTest : public CastleFloorTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(CastleStoredTest, AStoredRemainderLoadsClampedToTheFloorsPrice) {
  const StoredCase c = GetParam();
  prefs.SetInt(CastleBuild::PrefKey(1), c.stored);  // floor 1 costs 300
  OpenCastle();
  CastleBuild* floor = Floor(1);
  ASSERT_EQ(floor->originalPrice, 300);
  EXPECT_EQ(floor->IsLocked, c.locked);
  EXPECT_EQ(floor->CoinToBuy(), c.shownRemain);
  EXPECT_FLOAT_EQ(floor->FillAmount(), c.fill);
  EXPECT_EQ(PriceShown(floor), c.locked);
  // A remainder above the price never asks for more than the price.
  Progress()->SetNumCoin(10000);
  Drag(Hero(), Over(floor), 40);
  EXPECT_EQ(Progress()->NumCoin(), 10000 - c.shownRemain);
  EXPECT_FALSE(floor->IsLocked);
}

INSTANTIATE_TEST_SUITE_P(Stored, CastleStoredTest,
                         ::testing::Values(StoredCase{150, true, 150, 0.5f},
                                           // The price was lowered in an update below what was left to pay.
                                           StoredCase{800, true, 300, 1.0f},
                                           // Nothing left, or less than nothing: built.
                                           StoredCase{0, false, 0, 1.0f}, StoredCase{-40, false, 0, 1.0f}),
                         [](const auto& info) {
                           int32_t v = info.param.stored;
                           return v < 0 ? "Minus" + std::to_string(-v) : "Stored" + std::to_string(v);
                         });

TEST_F(CastleFloorTest, SlicesAndFillsOfTheFloorRules) {
  EXPECT_EQ(CastleBuild::SliceFor(500, 10, 500), 50);
  EXPECT_EQ(CastleBuild::SliceFor(1003, 50, 3), 3);
  EXPECT_EQ(CastleBuild::SliceFor(0, 10, 0), 0);       // nothing to divide
  EXPECT_EQ(CastleBuild::SliceFor(100, 0, 100), 100);  // a step count of 0 pays in one slice, never divides by 0
  EXPECT_FLOAT_EQ(CastleBuild::FillFor(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(CastleBuild::FillFor(250, 500), 0.5f);
  EXPECT_EQ(CastleBuild::PrefKey(7), "BUY_ZONE_REMAINNING_PRICE_COUNT7");
}

}  // namespace
}  // namespace castletest
