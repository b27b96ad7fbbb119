// The daily-gift screen: a row of seven gifts (Day 1 to Day 7), one claimed per calendar day, in order.
// A gift is due once the calendar day of the last claim has passed; when a whole day was missed the row
// starts again at Day 1, and it starts again after Day 7 too. A last claim dated after today (the clock was
// moved back) gives nothing until its own day has passed. Coins and tapes are paid into the progress store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock/DateTime.h"
#include "progress/RewardDatabases.h"
#include "screens/BaseUIControllerVorn.h"

class Button;
class DailyItemControllerVorn;
class SceneObject;

class DailyRewardUIControllerVorn : public BaseUIControllerVorn {
 public:
  // What the day rule says of the next gift.
  enum class Due {
    NotYet,   // claimed today (or on a day still ahead): come back tomorrow
    Next,     // claimed yesterday: the next gift of the row
    Restart,  // a whole calendar day was missed: the row starts again at Day 1
  };
  // Compares local calendar days: the day of the last claim against the day of `now`.
  static Due DueState(DateTime lastClaim, DateTime now);

  // ---- authored widgets (node paths below this one) ----
  std::vector<DailyItemControllerVorn*> DailyItem;  // the seven gift displays, in day order
  Button* ClaimButton = nullptr;
  SceneObject* ClaimedButton = nullptr;  // marker shown once today's gift is claimed
  Button* CloseButton = nullptr;
  SceneObject* ReturnTomorowText = nullptr;  // notice that the next gift is not due yet
  std::string ClaimAudio = "sounds/gift_claim";

  // ---- state ----
  std::vector<DailyItemControllerVorn*> curItem;  // the displays the last claim updated
  std::vector<DailyGiftDataVorn> giftDatas;       // the database row, taken on the first opening

  // Shows the row as the stored index and last claim stand now.
  void Init(const UIParams& initParams) override;
  // The claim button: pays the due gift and moves the row on; does nothing when no gift is due.
  void OnClaimClick();
  // Whether a gift can be claimed on the screen as it stands.
  bool CanClaim() const { return claimable; }

  // Fields: those of a popup; node paths "DailyItem" (list), "ClaimButton", "ClaimedButton", "CloseButton",
  // "ReturnTomorowText"; the clip "ClaimAudio".
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override { Bind(); }

 private:
  void Lookup();
  void Bind();
  void Pay(const DailyGiftDataVorn& gift) const;
  static void SetShown(SceneObject* node, bool shown);

  std::vector<std::string> itemPaths;
  std::string claimPath = "Panel/ClaimButton";
  std::string claimedPath = "Panel/ClaimedButton";
  std::string closePath = "Panel/CloseButton";
  std::string tomorrowPath = "Panel/ReturnTomorowText";
  bool claimable = false;
  bool looked = false;
  bool bound = false;
  bool dataTaken = false;
};
