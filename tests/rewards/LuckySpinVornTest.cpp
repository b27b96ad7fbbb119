// The lucky spin's draw (the bands for every draw value, the weighted coin pick, the counter of spins
// without a skin), the special-skin sequence and what the special sector shows, over the authored wheel and
// a wheel whose first sector is the special prize.
#include "rewards/LuckySpinVorn.h"

#include <map>
#include <nlohmann/json.hpp>

#include "RewardsFixture.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/base/Random.h"

namespace {
SpinRewardVorn Sector(GiftType type, int32_t value, int32_t percent, const std::string& icon = "icon") {
  SpinRewardVorn s;
  s.giftType = type;
  s.value = value;
  s.Percent = percent;
  s.Icon = icon;
  return s;
}

class LuckySpinTest : public RewardsFixture {
 protected:
  SpinRewardDataVorn AuthoredWheel() {
    const nlohmann::json* j = engine->assets().LoadJson("data/SpinRewardData");
    EXPECT_NE(j, nullptr);
    return j ? SpinRewardDataFromJson(*j) : SpinRewardDataVorn{};
  }
  std::vector<SkinDataVorn> SpecialSkins() { return {Skin("sunlord"), Skin("ember"), Skin("royal")}; }
  // A wheel whose first sector is the special prize, so the draws outside both bands land on it too.
  static SpinRewardDataVorn SpecialFirstWheel() {
    SpinRewardDataVorn w;
    w.ListReward = {Sector(GiftType::Special, 500, 100, "chest"),
                    Sector(GiftType::Coin, 50, 30),
                    Sector(GiftType::Coin, 150, 20),
                    Sector(GiftType::Coin, 75, 25),
                    Sector(GiftType::Coin, 300, 8),
                    Sector(GiftType::Coin, 100, 25),
                    Sector(GiftType::Coin, 200, 12),
                    Sector(GiftType::Coin, 400, 5)};
    return w;
  }
};
}  // namespace

// The wheel's first sector is where every draw outside the coin and special bands lands, so the tape sits
// there: it is the only place a tape can be won. The special prize has a sector of its own.
TEST_F(LuckySpinTest, TheAuthoredWheelStartsWithItsTapeAndHoldsTheSpecialPrizeAndCoins) {
  const SpinRewardDataVorn wheel = AuthoredWheel();
  ASSERT_EQ(wheel.ListReward.size(), 8u) << "one sector per slot of the eight-sector wheel";
  EXPECT_EQ(wheel.ListReward[0].giftType, GiftType::VHS);
  int specials = 0;
  for (const SpinRewardVorn& s : wheel.ListReward) specials += s.giftType == GiftType::Special;
  EXPECT_EQ(specials, 1);
  EXPECT_GT(LuckySpinVorn::TotalPercent(wheel, GiftType::Coin), 0);
  for (const SpinRewardVorn& s : wheel.ListReward) {
    EXPECT_FALSE(s.Icon.empty());
    EXPECT_GT(s.value, 0);
  }
}

// Every draw value of one spin, sorted into the three outcomes.
TEST(LuckySpinWeights, SharesOfEveryDrawValue) {
  struct Case {
    int32_t spinsWithoutSkin, specialNum, specialCount;
    int coin, special, first;
  };
  const Case cases[] = {
      {0, 0, 3, 80, 0, 20},                          // the special band is empty at first
      {40, 0, 3, 40, 20, 40},                        // r 41..60 is special
      {49, 2, 3, 31, 38, 31},                        // r 32..69 is special
      {60, 0, 3, 31, 38, 31},                        // the counter never counts past 49
      {0, 3, 3, 95, 0, 5},                           // every special skin given
      {49, 5, 3, 95, 0, 5},   {10, 0, 0, 95, 0, 5},  // no special skins authored
  };
  for (const Case& c : cases) {
    const LuckySpinVorn::Weights w = LuckySpinVorn::WeightsFor(c.spinsWithoutSkin, c.specialNum, c.specialCount);
    ASSERT_EQ(w.coin + w.special, 100) << "n=" << c.spinsWithoutSkin;
    std::map<LuckySpinVorn::DrawKind, int> shares;
    for (int32_t r = 0; r < w.coin + w.special; ++r) ++shares[LuckySpinVorn::ClassifyDraw(r, w)];
    EXPECT_EQ(shares[LuckySpinVorn::DrawKind::Coin], c.coin) << "n=" << c.spinsWithoutSkin << " S=" << c.specialNum;
    EXPECT_EQ(shares[LuckySpinVorn::DrawKind::Special], c.special)
        << "n=" << c.spinsWithoutSkin << " S=" << c.specialNum;
    EXPECT_EQ(shares[LuckySpinVorn::DrawKind::FirstSector], c.first)
        << "n=" << c.spinsWithoutSkin << " S=" << c.specialNum;
  }
}

TEST(LuckySpinWeights, TheCoinPickFollowsTheWeightsOfCoinSectorsOnly) {
  SpinRewardDataVorn wheel;
  wheel.ListReward = {Sector(GiftType::Special, 500, 90), Sector(GiftType::Coin, 50, 30), Sector(GiftType::VHS, 1, 40),
                      Sector(GiftType::Coin, 100, 20)};
  ASSERT_EQ(LuckySpinVorn::TotalPercent(wheel, GiftType::Coin), 50);
  struct Case {
    int32_t r;
    int index;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {30, 1}, {31, 3}, {49, 3}, {50, 3}, {51, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(LuckySpinVorn::PickIndexOfType(wheel, GiftType::Coin, c.r), c.index) << "r=" << c.r;
  EXPECT_EQ(LuckySpinVorn::PickIndexOfType(wheel, GiftType::Special, 0), 0);

  SpinRewardDataVorn noCoins;
  noCoins.ListReward = {Sector(GiftType::Special, 500, 100)};
  EXPECT_EQ(LuckySpinVorn::PickIndexOfType(noCoins, GiftType::Coin, 0), -1);
}

TEST_F(LuckySpinTest, ADrawMovesTheCounterOfSpinsWithoutASkin) {
  LuckySpinVorn spin(*progress, SpecialFirstWheel(), SpecialSkins());
  struct Case {
    int32_t before, r;
    bool coinSector;  // otherwise the special sector, which is the wheel's first
    int32_t after;
  };
  const Case cases[] = {
      {40, 10, true, 41},   // coin band
      {40, 50, false, 0},   // special band
      {40, 40, false, 40},  // r = C: first sector, counter kept
      {40, 70, false, 40},  // above the special band: first sector
      {49, 0, true, 49},    // stored at most 49
  };
  for (const Case& c : cases) {
    progress->SetCurNumSpinNoSkin(c.before);
    const int index = spin.DrawSector(c.r, 25);
    ASSERT_GE(index, 0);
    EXPECT_EQ(spin.wheel().ListReward[static_cast<size_t>(index)].giftType,
              c.coinSector ? GiftType::Coin : GiftType::Special)
        << "n=" << c.before << " r=" << c.r;
    EXPECT_EQ(progress->CurNumSpinNoSkin(), c.after) << "n=" << c.before << " r=" << c.r;
  }
}

TEST_F(LuckySpinTest, WithTheSpecialSectorFirstTheSpecialPrizeKeepsItsShare) {
  LuckySpinVorn spin(*progress, SpecialFirstWheel(), SpecialSkins());
  struct Case {
    int32_t n;
    int specialLandings;  // of the 100 draw values
  };
  for (const Case c : {Case{0, 20}, Case{40, 60}, Case{49, 69}}) {
    int special = 0;
    for (int32_t r = 0; r < 100; ++r) {
      progress->SetCurNumSpinNoSkin(c.n);
      if (spin.DrawSector(r, 1) == spin.FirstSpecialIndex()) ++special;
    }
    EXPECT_EQ(special, c.specialLandings) << "n=" << c.n;
  }
}

TEST_F(LuckySpinTest, ARandomDrawAlwaysGivesASectorOfTheWheel) {
  LuckySpinVorn spin(*progress, AuthoredWheel(), SpecialSkins());
  Random rng(7);
  std::map<int, int> landings;
  for (int i = 0; i < 400; ++i) {
    const int index = spin.DrawSector(rng);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 8);
    ++landings[index];
  }
  EXPECT_GT(landings[0], 0);
  EXPECT_GT(landings.size(), 2u) << "coin sectors are picked too";
}

TEST_F(LuckySpinTest, SpecialPrizesHandOutTheSkinsInOrderThenCoins) {
  LuckySpinVorn spin(*progress, SpecialFirstWheel(), SpecialSkins());
  const int special = spin.FirstSpecialIndex();
  ASSERT_EQ(special, 0);
  const std::string order[] = {"sunlord", "ember", "royal"};
  for (int32_t k = 0; k < 3; ++k) {
    const LuckySpinVorn::SpecialDisplay before = spin.CurrentSpecialDisplay();
    EXPECT_EQ(before.icon, "sprites/skins/" + order[k]);
    EXPECT_FALSE(before.showQuantity);

    // The draw lands here through the first-sector band (r = C), which keeps the count of spins without
    // a skin; the skin it pays does not start the count over either.
    progress->SetCurNumSpinNoSkin(12);
    ASSERT_EQ(spin.DrawSector(spin.CurrentWeights().coin, 1), special);
    const LuckySpinVorn::Reward reward = spin.GetSpinReward(special);
    ASSERT_EQ(reward.kind, LuckySpinVorn::Reward::Kind::SkinWon) << "win " << k;
    ASSERT_NE(reward.skin, nullptr);
    EXPECT_EQ(reward.skin->ID, order[k]);
    EXPECT_FALSE(progress->IsEquipmentLocked(*reward.skin));
    EXPECT_EQ(progress->SelectedEquipmentID(EquipmentType::Skin), order[k]) << "the skin won is worn";
    EXPECT_EQ(progress->SpecialNum(), k + 1);
    EXPECT_EQ(progress->CurNumSpinNoSkin(), 12);
  }
  // All given: the sector shows and pays its coins, and the odds stay at 95/5.
  const LuckySpinVorn::SpecialDisplay after = spin.CurrentSpecialDisplay();
  EXPECT_EQ(after.icon, spin.wheel().ListReward[0].Icon);
  EXPECT_TRUE(after.showQuantity);
  EXPECT_EQ(after.value, spin.wheel().ListReward[0].value);
  const int coinsBefore = progress->NumCoin();
  const LuckySpinVorn::Reward coins = spin.GetSpinReward(special);
  EXPECT_EQ(coins.kind, LuckySpinVorn::Reward::Kind::ClaimCoins);
  EXPECT_EQ(progress->SpecialNum(), 3);
  EXPECT_EQ(progress->NumCoin(), coinsBefore) << "coins wait for the claim panel";
  EXPECT_EQ(spin.CurrentWeights().coin, 95);
}

TEST_F(LuckySpinTest, OtherSectorsRewardByTheirType) {
  SpinRewardDataVorn wheel;
  wheel.ListReward = {Sector(GiftType::Coin, 50, 10), Sector(GiftType::VHS, 1, 10)};
  LuckySpinVorn spin(*progress, wheel, SpecialSkins());
  EXPECT_EQ(spin.GetSpinReward(0).kind, LuckySpinVorn::Reward::Kind::ClaimCoins);
  EXPECT_EQ(spin.GetSpinReward(1).kind, LuckySpinVorn::Reward::Kind::ClaimTapes) << "a tape sector pays tapes";
  EXPECT_EQ(progress->NumVHS(), 0) << "tapes wait for the claim panel, as coins do";
  EXPECT_EQ(spin.GetSpinReward(2).kind, LuckySpinVorn::Reward::Kind::Nothing) << "no such sector";
  EXPECT_EQ(spin.CurrentSpecialDisplay().sectorIndex, -1) << "a wheel without a special sector shows none";
  EXPECT_EQ(progress->SpecialNum(), 0);
}

TEST_F(LuckySpinTest, AnEmptyWheelGivesNoSector) {
  LuckySpinVorn spin(*progress, SpinRewardDataVorn{}, SpecialSkins());
  EXPECT_EQ(spin.DrawSector(5, 0), -1);
  SpinRewardDataVorn specialOnly;
  specialOnly.ListReward = {Sector(GiftType::Special, 500, 100)};
  LuckySpinVorn noCoins(*progress, specialOnly, SpecialSkins());
  EXPECT_EQ(noCoins.DrawSector(5, 0), -1) << "a coin draw without coin sectors";
  EXPECT_EQ(progress->CurNumSpinNoSkin(), 0);
}
