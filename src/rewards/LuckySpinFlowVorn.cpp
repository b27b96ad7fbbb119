// The lucky spin screen's behaviour.
#include "rewards/LuckySpinFlowVorn.h"

#include "ads/AdsController.h"
#include "platform/base/Console.h"
#include "rewards/FreeSpinControllerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "rewards/LuckySpinVorn.h"
#include "rewards/SpinClaimVorn.h"
#include "services/GameAnalytics.h"

// Runs a spin from button press to prize. The free and advert buttons both lead to SpinSingle,
// which draws the sector first and lets the wheel show it; Finish then hands out the reward. The
// spinning flag blocks the buttons during a turn, and callbacks that arrive later check the alive
// token before using this object.
LuckySpinFlowVorn::LuckySpinFlowVorn(LuckySpinVorn& spin, FreeSpinControllerVorn& freeSpin, SpinClaimVorn& claim,
                                     LuckySpinAnimControllerVorn* anim, Random& rng)
    : spin(spin), freeSpin(freeSpin), claim(claim), anim(anim), rng(rng) {}

void LuckySpinFlowVorn::OnFreeSpinButton() {
  // Tested before UseFreeSpin, so a press during a turn does not use up the free spin.
  if (spinning) return;
  if (!freeSpin.UseFreeSpin()) return;
  SpinSingle();
}

void LuckySpinFlowVorn::OnWatchToSpinButton() {
  if (spinning) return;
  GameAnalytics::LogEventFirebase("watch_spin");
  AdsController* ads = AdsController::Instances();
  if (!ads) {
    Console::LogError("LuckySpin: no advert controller for the advert spin");
    return;
  }
  ads->ShowRewardedVideo([] {},
                         [this, token = std::weak_ptr<int>(alive)](bool gotRewarded) {
                           if (!token.expired() && gotRewarded) SpinSingle();
                         },
                         1, "StartGame");
}

void LuckySpinFlowVorn::OnBackButton() {
  if (spinning) return;
  auto close = [this, token = std::weak_ptr<int>(alive)] {
    if (!token.expired() && onClose) onClose();
  };
  if (AdsController* ads = AdsController::Instances()) {
    ads->ShowInterstitial(close, 1);
  } else {
    close();
  }
}

void LuckySpinFlowVorn::SpinSingle() {
  // Tested again because an advert's answer comes after the press, when another spin may already
  // be turning.
  if (spinning) return;
  const int index = spin.DrawSector(rng);
  if (index < 0) return;  // logged by the draw; the wheel stays still
  if (onSpinStart) onSpinStart();
  spinning = true;
  // Without a wheel the prize is given at once, and Finish clears the flag.
  if (!anim) {
    Finish(index);
    return;
  }
  anim->PlaySpinAnim(index, [this, index, token = std::weak_ptr<int>(alive)] {
    if (!token.expired()) Finish(index);
  });
}

void LuckySpinFlowVorn::Finish(int sectorIndex) {
  // Cleared before the callbacks below, so one of them may already start a spin or close the
  // screen.
  spinning = false;
  const LuckySpinVorn::Reward reward = spin.GetSpinReward(sectorIndex);
  const bool special = spin.wheel().ListReward[static_cast<size_t>(sectorIndex)].giftType == GiftType::Special;
  switch (reward.kind) {
    case LuckySpinVorn::Reward::Kind::SkinWon:
      if (onSkinWon && reward.skin) onSkinWon(*reward.skin);
      break;
    case LuckySpinVorn::Reward::Kind::ClaimCoins:
    case LuckySpinVorn::Reward::Kind::ClaimTapes:
      claim.Open(spin.wheel().ListReward[static_cast<size_t>(sectorIndex)]);
      // A special sector that pays coins or tapes still opens the claim but skips the coin popup;
      // its display change is raised after the switch, whatever the reward's kind.
      if (!special && onCoinPopup) onCoinPopup();
      break;
    case LuckySpinVorn::Reward::Kind::Nothing:
      break;
  }
  if (special && onSpecialDisplayChange) onSpecialDisplayChange();
}
