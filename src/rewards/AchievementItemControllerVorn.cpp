// One achievement row.
#include "rewards/AchievementItemControllerVorn.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

namespace {
// Held in 64 bits so that the doubled value can be compared with it before being narrowed.
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

// base × 2^steps, saturating: after 31 doublings any positive base is past the int32 range anyway.
int32_t Doubled(int32_t base, int32_t steps) {
  // Zero and negative bases are returned unscaled; Goal and Reward raise them to their own
  // minimum.
  if (base <= 0) return base;
  const int32_t s = std::max(0, steps);
  if (s >= 31) return static_cast<int32_t>(kMaxInt);
  // The shift is at most 30 here, so the product fits in 64 bits. Base 50 after 3 steps gives 400;
  // base 100 after 25 steps would be 3355443200 and is cut to 2147483647.
  return static_cast<int32_t>(std::min(kMaxInt, static_cast<int64_t>(base) << s));
}
}  // namespace

// The minimum of 1 also keeps the division for the progress bar in UpdateUI from having a zero
// divisor.
int32_t AchievementItemControllerVorn::Goal(const AchievementDataVorn& record, int32_t steps) {
  return std::max(1, Doubled(record.BaseNumNeed, steps));
}

int32_t AchievementItemControllerVorn::Reward(const AchievementDataVorn& record, int32_t steps) {
  return std::max(0, Doubled(record.BaseNumReward, steps));
}

bool AchievementItemControllerVorn::Claimable(const AchievementDataVorn& record,
                                              const DynamicDataManagerVorn& progress) {
  return progress.GetAchievementProgress(record.ID) >= Goal(record, progress.GetAchievementStep(record.ID));
}

// Each current path is passed as the fallback, so a field the scene leaves out keeps its built-in
// path.
void AchievementItemControllerVorn::ReadFields(const Fields& fields) {
  iconPath = fields.String("Icon", iconPath);
  namePath = fields.String("Name", namePath);
  numPath = fields.String("Num", numPath);
  claimPath = fields.String("ClaimButton", claimPath);
  noClaimPath = fields.String("NoClaim", noClaimPath);
  rewardPaths = fields.Strings("RewardNumText", rewardPaths);
  barPath = fields.String("ProgressBar", barPath);
  notiPath = fields.String("NotiIcon", notiPath);
  ClaimAudio = fields.String("ClaimAudio", ClaimAudio);
  looked = false;
}

void AchievementItemControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Achievement row");
  Icon = widgets.Get<Image>(iconPath);
  Name = widgets.Get<Text>(namePath);
  Num = widgets.Get<Text>(numPath);
  ClaimButton = widgets.Get<Button>(claimPath);
  NoClaim = widgets.Node(noClaimPath);
  // Emptied first so that a repeated lookup doesn't list the same texts twice.
  RewardNumText.clear();
  for (const std::string& path : rewardPaths) RewardNumText.push_back(widgets.Get<Text>(path));
  ProgressBar = widgets.Get<Image>(barPath);
  // The marker is decoration a row may leave out.
  NotiIcon = notiPath.empty() ? nullptr : gameObject()->FindOrNull(notiPath);
}

// Called from Awake, SetData and UpdateUI, so the row works whichever comes first. The flag keeps
// the click handler from being added twice, which would run OnClaimClick twice for one tap.
void AchievementItemControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (ClaimButton) ClaimButton->onClick.Add([this] { OnClaimClick(); });
}

void AchievementItemControllerVorn::SetData(int index, const AchievementDataVorn& record) {
  Bind();
  id = index;
  // The row keeps its own copy, which later refreshes and claims read without needing the table
  // again.
  data = record;
  if (Icon) {
    Icon->SetSprite(record.Icon);
    Icon->SetNativeSize();
  }
  UpdateUI();
}

void AchievementItemControllerVorn::UpdateUI() {
  Bind();
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // Without the progress store the row shows step 0 with nothing counted, and the claim stays
  // hidden.
  const int32_t steps = progress ? progress->GetAchievementStep(data.ID) : 0;
  const int32_t count = progress ? progress->GetAchievementProgress(data.ID) : 0;
  if (Name) Name->text = data.Name;
  numCoinAdd = Reward(data, steps);
  for (Text* text : RewardNumText)
    if (text) text->text = "+" + std::to_string(numCoinAdd);
  const int32_t goal = Goal(data, steps);
  if (Num) Num->text = std::to_string(count) + "/" + std::to_string(goal);
  // Progress isn't reset between steps and can exceed the goal, so the ratio is clamped: 250 of
  // 100 fills the bar to 1.
  if (ProgressBar)
    ProgressBar->SetFillAmount(static_cast<float>(std::clamp(static_cast<double>(count) / goal, 0.0, 1.0)));
  const bool canClaim = progress && count >= goal;
  if (ClaimButton) ClaimButton->gameObject()->SetActive(canClaim);
  if (NoClaim) NoClaim->SetActive(!canClaim);
  if (NotiIcon) NotiIcon->SetActive(canClaim);
}

void AchievementItemControllerVorn::OnClaimClick() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // Checked again here: a second tap before the row updated must not pay the next step too.
  if (!progress || !Claimable(data, *progress)) return;
  // The reward is worked out from the stored step before that step is completed below. Done
  // afterwards, it would pay the next step's amount: with a base of 50 and one step claimed, 200
  // in place of 100.
  numCoinAdd = Reward(data, progress->GetAchievementStep(data.ID));
  Console::LogDebug(std::to_string(numCoinAdd));
  progress->AddNumCoin(numCoinAdd);
  progress->CompleteAchievementStep(data.ID);
  if (!ClaimAudio.empty())
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(ClaimAudio);
  // The next step may be claimable at once: with a base goal of 100 and 250 counted, claiming step
  // 0 leaves a goal of 200 already met, and the one after it, 400, is not.
  UpdateUI();
}
