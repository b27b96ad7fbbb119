// The coin-claim panel: a plain claim pays once, a double claim pays twice only after a rewarded advert,
// and a tape sector pays its value in tapes, not coins.
#include "rewards/SpinClaimVorn.h"

#include "RewardsFixture.h"

namespace {
// Drives the claim panel directly against the fixture's progress, with no screen or advert behind
// it. Each test opens the panel on a sector built here, settles it through Claim,
// OnDoubleAdvertClosed or Pay, then reads the balance back from progress. Paying also closes the
// panel, which is what stops a second payment.
SpinRewardVorn Sector(GiftType type, int32_t value) {
  SpinRewardVorn s;
  s.giftType = type;
  s.value = value;
  return s;
}
}  // namespace

using SpinClaimTest = RewardsFixture;

TEST_F(SpinClaimTest, ClaimPaysTheSectorOnce) {
  SpinClaimVorn claim(*progress);
  claim.Open(Sector(GiftType::Coin, 50));
  ASSERT_TRUE(claim.IsOpen());
  EXPECT_EQ(claim.CurrentData()->value, 50);
  claim.Claim();
  // The fixture's balance starts at 1000, so one payment of 50 gives 1050.
  EXPECT_EQ(progress->NumCoin(), 1050);
  EXPECT_FALSE(claim.IsOpen());
  claim.Claim();
  EXPECT_EQ(progress->NumCoin(), 1050) << "a hidden panel pays nothing";
}

TEST_F(SpinClaimTest, DoubleClaimPaysOnlyForARewardedAdvert) {
  SpinClaimVorn claim(*progress);
  claim.Open(Sector(GiftType::Coin, 50));
  claim.ClaimDouble();  // no advert can be shown
  // The advert's result is fed in by hand: false must leave both balance and panel untouched, so
  // the later true can still pay 2 × 50.
  claim.OnDoubleAdvertClosed(false);
  EXPECT_EQ(progress->NumCoin(), 1000);
  EXPECT_TRUE(claim.IsOpen()) << "the panel stays for another try";
  claim.OnDoubleAdvertClosed(true);
  EXPECT_EQ(progress->NumCoin(), 1100);
  EXPECT_FALSE(claim.IsOpen());
}

TEST_F(SpinClaimTest, WhatEachKindOfSectorPays) {
  struct Case {
    GiftType type;
    int32_t value, multiplier, coins, tapes;
  };
  // Expected amounts are value times multiplier, so two tapes doubled give 4; Special pays coins
  // just as Coin does.
  const Case cases[] = {{GiftType::Coin, 80, 1, 80, 0},
                        {GiftType::Special, 80, 2, 160, 0},
                        {GiftType::VHS, 1, 1, 0, 1},
                        {GiftType::VHS, 2, 2, 0, 4}};
  for (const Case& c : cases) {
    SpinClaimVorn claim(*progress);
    // Balances carry over from case to case, so only the differences are compared.
    const int32_t coinsBefore = progress->NumCoin();
    const int32_t tapesBefore = progress->NumVHS();
    claim.Open(Sector(c.type, c.value));
    claim.Pay(c.multiplier);
    EXPECT_EQ(progress->NumCoin() - coinsBefore, c.coins) << "type " << static_cast<int>(c.type);
    EXPECT_EQ(progress->NumVHS() - tapesBefore, c.tapes) << "type " << static_cast<int>(c.type);
    EXPECT_FALSE(claim.IsOpen());
  }
}

TEST_F(SpinClaimTest, ABalanceAtTheTopDoesNotWrap) {
  progress->SetNumCoin(2'147'483'000);
  SpinClaimVorn claim(*progress);
  claim.Open(Sector(GiftType::Coin, 500));
  // 500 × 2 would pass the int32_t maximum by 353, so the balance must stop at that maximum.
  claim.Pay(2);
  EXPECT_EQ(progress->NumCoin(), 2'147'483'647);
}
