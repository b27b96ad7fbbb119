// One lucky spin end to end: the free button starts it, the buttons are quiet while the wheel turns, and
// the reward matches the sector the wheel stopped on.
#include "rewards/LuckySpinFlowVorn.h"

#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "platform/base/Random.h"
#include "rewards/FreeSpinControllerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "rewards/LuckySpinVorn.h"
#include "rewards/SpinClaimVorn.h"

namespace {
// Each sector has its own value, 100 to 800, so the value in the claim panel identifies the sector
// that paid it. Only sector 0 is special.
SpinRewardDataVorn Wheel() {
  SpinRewardDataVorn wheel;
  for (int i = 0; i < 8; ++i) {
    SpinRewardVorn s;
    s.giftType = i == 0 ? GiftType::Special : GiftType::Coin;
    s.value = 100 * (i + 1);
    s.Percent = 10;
    s.Icon = "sector" + std::to_string(i);
    wheel.ListReward.push_back(s);
  }
  return wheel;
}

class LuckySpinFlowTest : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    SceneObject* obj = SceneObject::Create("Wheel");
    anim = obj->AddComponent<LuckySpinAnimControllerVorn>();
    anim->Spiner = SceneObject::Create("Spiner");
    anim->spinTime = 0.5f;
    anim->spinTime2 = 0.25f;
    // With a single special skin, the first special result wins it and later ones have to pay
    // coins, which lets one test see both outcomes.
    spin = std::make_unique<LuckySpinVorn>(*progress, Wheel(), std::vector<SkinDataVorn>{Skin("sunlord")});
    freeSpin = std::make_unique<FreeSpinControllerVorn>(*progress, nullptr);
    claim = std::make_unique<SpinClaimVorn>(*progress);
    flow = std::make_unique<LuckySpinFlowVorn>(*spin, *freeSpin, *claim, anim, rng);
    flow->onSkinWon = [this](const SkinDataVorn& s) { skinsWon.push_back(s.ID); };
    flow->onClose = [this] { ++closed; };
    flow->onSpecialDisplayChange = [this] { ++specialRefreshes; };
  }

  // The fixed seed makes the sequence of draws the same on each run.
  Random rng{3};
  LuckySpinAnimControllerVorn* anim = nullptr;
  std::unique_ptr<LuckySpinVorn> spin;
  std::unique_ptr<FreeSpinControllerVorn> freeSpin;
  std::unique_ptr<SpinClaimVorn> claim;
  // Declared after the objects it is built from, so it is destroyed before them.
  std::unique_ptr<LuckySpinFlowVorn> flow;
  std::vector<std::string> skinsWon;
  int closed = 0;
  int specialRefreshes = 0;
};
}  // namespace

TEST_F(LuckySpinFlowTest, TheRewardIsTheSectorTheWheelStoppedOn) {
  // Several spins, so both kinds of result come up with this seed.
  bool sawSkin = false, sawCoins = false;
  for (int i = 0; i < 12; ++i) {
    // Clears what the previous spin left behind, so the checks below see this spin's result alone.
    claim->Hide();
    skinsWon.clear();
    specialRefreshes = 0;
    flow->SpinSingle();
    ASSERT_TRUE(flow->isSpinning());
    ASSERT_TRUE(engine->RunUntil([&] { return !flow->isSpinning(); }, 600));
    // The sector is worked out from the wheel's angle, not from the draw, so a mismatch between
    // the two would show. An angle of 90 over 45 is sector 2, which pays 300.
    const int rested = static_cast<int>(anim->currentAngle) / anim->SectorAngle();
    EXPECT_EQ(specialRefreshes, rested == 0 ? 1 : 0) << "the special display follows special results";
    // Once the skin is given, sector 0 goes to the other branch and must offer its own 100 coins.
    // The special display is refreshed in both cases.
    if (rested == 0 && !sawSkin) {
      EXPECT_EQ(skinsWon, std::vector<std::string>{"sunlord"});
      EXPECT_FALSE(claim->IsOpen());
      sawSkin = true;
    } else {
      ASSERT_TRUE(claim->IsOpen()) << "spin " << i;
      EXPECT_EQ(claim->CurrentData()->value, 100 * (rested + 1));
      EXPECT_TRUE(skinsWon.empty());
      sawCoins = true;
    }
  }
  // Guards against a seed that reaches only one branch, which would leave the other's checks
  // unrun.
  EXPECT_TRUE(sawSkin);
  EXPECT_TRUE(sawCoins);
}

TEST_F(LuckySpinFlowTest, ButtonsAreQuietWhileTheWheelTurns) {
  freeSpin->Check();
  ASSERT_TRUE(freeSpin->ShowsFreeButton());
  flow->OnFreeSpinButton();
  ASSERT_TRUE(flow->isSpinning());
  // The free spin is spent when the wheel starts, not when it stops.
  EXPECT_TRUE(freeSpin->ShowsWatchButton()) << "the free spin was used";
  EXPECT_EQ(anim->timeSpin, 1);

  // All three presses come in mid-turn. A back press that got through would raise closed, and a
  // new spin would raise timeSpin.
  flow->OnBackButton();
  flow->OnWatchToSpinButton();
  flow->SpinSingle();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(anim->timeSpin, 1) << "no second spin started";

  ASSERT_TRUE(engine->RunUntil([&] { return !flow->isSpinning(); }, 600));
  // Only frames have passed and the fixture's clock has not moved, so the free spin is still
  // cooling down and the press does nothing.
  flow->OnFreeSpinButton();
  EXPECT_FALSE(flow->isSpinning()) << "the next free spin is ten minutes away";
  flow->OnBackButton();
  EXPECT_EQ(closed, 1);
}
