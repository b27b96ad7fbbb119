// The daily-gift screen.
#include "rewards/DailyRewardUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/clock/CheatClock.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"
#include "rewards/DailyItemControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"

namespace {
// The local calendar day of a moment, as the ticks of its midnight. A moment stored without a zone is
// taken as local wall-clock time, as it was written.
int64_t LocalDay(DateTime t) {
  if (t.Kind() == DateTimeKind::Utc) t = t.ToLocalTime();
  return t.Date().Ticks() / DateTime::TicksPerDay;
}
}  // namespace

DailyRewardUIControllerVorn::Due DailyRewardUIControllerVorn::DueState(DateTime lastClaim, DateTime now) {
  const int64_t days = LocalDay(now) - LocalDay(lastClaim);
  if (days <= 0) return Due::NotYet;
  return days == 1 ? Due::Next : Due::Restart;
}

void DailyRewardUIControllerVorn::ReadFields(const Fields& fields) {
  BaseUIControllerVorn::ReadFields(fields);
  itemPaths = fields.Strings("DailyItem", itemPaths);
  claimPath = fields.String("ClaimButton", claimPath);
  claimedPath = fields.String("ClaimedButton", claimedPath);
  closePath = fields.String("CloseButton", closePath);
  tomorrowPath = fields.String("ReturnTomorowText", tomorrowPath);
  ClaimAudio = fields.String("ClaimAudio", ClaimAudio);
  looked = false;
}

void DailyRewardUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Daily gift screen");
  DailyItem.clear();
  for (const std::string& path : itemPaths)
    DailyItem.push_back(widgets.Get<DailyItemControllerVorn>(path, "gift display"));
  ClaimButton = widgets.Get<Button>(claimPath);
  ClaimedButton = widgets.Node(claimedPath);
  CloseButton = widgets.Get<Button>(closePath);
  ReturnTomorowText = widgets.Node(tomorrowPath);
}

void DailyRewardUIControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (ClaimButton) ClaimButton->onClick.Add([this] { OnClaimClick(); });
  if (CloseButton) CloseButton->onClick.Add([this] { CloseThroughManager(); });
}

void DailyRewardUIControllerVorn::SetShown(SceneObject* node, bool shown) {
  if (node) node->SetActive(shown);
}

void DailyRewardUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  Bind();
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  claimable = false;
  if (!progress) {
    Console::LogError("Daily gift screen: no progress store; no gift can be claimed");
    SetShown(ClaimButton ? ClaimButton->gameObject() : nullptr, false);
    return;
  }
  int32_t k = progress->CurDailyItem();
  Console::LogDebug("CurrentDaily" + std::to_string(k));

  const Due due = DueState(progress->DailyItemGetTime(), CheatClock::Global().Now());
  DailyGiftItemState dueState = DailyGiftItemState::Lock;
  if (due != Due::NotYet) {
    if (due == Due::Restart) {
      k = 0;
      progress->SetCurDailyItem(k);
    }
    claimable = true;
    dueState = DailyGiftItemState::Current;
  }
  // Not due means today's gift was claimed: the marker says so, and the notice says when to come back.
  SetShown(ClaimButton ? ClaimButton->gameObject() : nullptr, claimable);
  SetShown(ClaimedButton, !claimable);
  SetShown(ReturnTomorowText, !claimable);

  if (!dataTaken) {
    dataTaken = true;
    if (StaticDataManagerVorn* data = StaticDataManagerVorn::Ins())
      giftDatas = data->DailyGiftData.Data;
    else
      Console::LogError("Daily gift screen: no game data; the row is empty");
    if (giftDatas.size() > DailyItem.size())
      Console::LogError("Daily gift screen: " + std::to_string(giftDatas.size()) + " gifts but only " +
                        std::to_string(DailyItem.size()) + " gift displays");
  }
  // A row shorter than the stored index (a changed database) cannot pay the gift it points at.
  if (k >= static_cast<int32_t>(giftDatas.size())) claimable = false;
  if (!claimable) SetShown(ClaimButton ? ClaimButton->gameObject() : nullptr, false);
  for (size_t i = 0; i < DailyItem.size(); ++i) {
    if (!DailyItem[i]) continue;
    // A display with no gift to show stays out of sight rather than showing its template's placeholder.
    DailyItem[i]->gameObject()->SetActive(i < giftDatas.size());
    if (i >= giftDatas.size()) continue;
    const auto index = static_cast<int32_t>(i);
    DailyItem[i]->SetData(giftDatas[i], index < k    ? DailyGiftItemState::Pass
                                        : index == k ? dueState
                                                     : DailyGiftItemState::Lock);
  }
}

void DailyRewardUIControllerVorn::OnClaimClick() {
  // A second tap on the same gift (or a tap after the screen went stale) pays nothing.
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!claimable || !progress) return;
  claimable = false;
  SetShown(ClaimButton ? ClaimButton->gameObject() : nullptr, false);
  SetShown(ClaimedButton, true);
  SetShown(ReturnTomorowText, true);

  curItem.clear();
  for (DailyItemControllerVorn* item : DailyItem)
    if (item) curItem.push_back(item);
  if (!ClaimAudio.empty())
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(ClaimAudio);

  const int32_t claimed = progress->CurDailyItem();
  progress->SetCurDailyItem(claimed + 1);
  progress->SetDailyItemGetTime(CheatClock::Global().Now());
  const int32_t next = progress->CurDailyItem();
  for (int32_t i = 0; i < next && i < static_cast<int32_t>(DailyItem.size()); ++i)
    if (DailyItem[static_cast<size_t>(i)]) DailyItem[static_cast<size_t>(i)]->UpdateState(DailyGiftItemState::Pass);
  // After the last gift the row starts over: the claimed gift still shows as taken until the screen closes.
  if (next == 0 && claimed >= 0 && claimed < static_cast<int32_t>(DailyItem.size()))
    if (DailyItemControllerVorn* last = DailyItem[static_cast<size_t>(claimed)])
      last->UpdateState(DailyGiftItemState::Pass);

  if (claimed >= 0 && claimed < static_cast<int32_t>(giftDatas.size())) Pay(giftDatas[static_cast<size_t>(claimed)]);
}

void DailyRewardUIControllerVorn::Pay(const DailyGiftDataVorn& gift) const {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress || gift.Num <= 0) return;
  switch (gift.Type) {
    case GiftType::Coin:
      progress->AddNumCoin(gift.Num);
      Console::LogDebug(std::to_string(gift.Num));
      break;
    case GiftType::VHS:
      progress->AddVHS(gift.Num);
      Console::LogDebug(std::to_string(gift.Num));
      break;
    case GiftType::Special:
      // Nothing in the row can give a special prize; the row moves on all the same.
      Console::LogWarning("Daily gift screen: a special gift pays nothing");
      break;
  }
}
