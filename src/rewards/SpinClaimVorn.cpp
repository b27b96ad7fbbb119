// The lucky spin's coin-claim bookkeeping.
#include "rewards/SpinClaimVorn.h"

#include <algorithm>
#include <limits>

#include "ads/AdsController.h"
#include "platform/base/Console.h"
#include "progress/DynamicDataManagerVorn.h"

// Holds at most one sector awaiting payment. Claim pays it once, ClaimDouble pays it twice over
// after a rewarded advert, and both end in Pay, which clears it so that a second claim finds
// nothing.
void SpinClaimVorn::Open(const SpinRewardVorn& sector) {
  current = sector;
  if (onChange) onChange();
}

void SpinClaimVorn::Hide() {
  current.reset();
  if (onChange) onChange();
}

void SpinClaimVorn::Claim() {
  // Paid at once: a prize just won is not answered with an advert; leaving the spin screen is where its
  // interstitial comes.
  if (!current) return;
  Pay(1);
}

void SpinClaimVorn::ClaimDouble() {
  if (!current) return;
  AdsController* ads = AdsController::Instances();
  if (!ads) {
    Console::LogError("SpinClaim: no advert controller for the double claim");
    return;
  }
  ads->ShowRewardedVideo([] {},
                         [this, token = std::weak_ptr<int>(alive)](bool gotRewarded) {
                           // The advert may answer after this object is gone, so the token is
                           // tested before the object is used.
                           if (!token.expired()) OnDoubleAdvertClosed(gotRewarded);
                         },
                         1, "Start");
}

void SpinClaimVorn::OnDoubleAdvertClosed(bool gotRewarded) {
  if (gotRewarded) Pay(2);
}

void SpinClaimVorn::Pay(int32_t multiplier) {
  // Hide or Claim may have emptied the slot while the advert ran.
  if (!current) return;
  // Widened before multiplying: 1,500,000,000 doubled is 3,000,000,000, which overflows 32 bits.
  // Tapes are then capped at 2,147,483,647.
  const int64_t amount = static_cast<int64_t>(current->value) * multiplier;
  if (current->giftType == GiftType::VHS) {
    progress.AddVHS(static_cast<int32_t>(
        std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  } else {
    progress.AddNumCoin(amount);
  }
  current.reset();
  if (onChange) onChange();
}
