// The achievement screen in the whole game, opened from the home screen's Trophies button: one row per
// achievement, built once; each step's goal and reward double, progress is never reset, a claim pays once;
// coins spent count towards "SpendCoin"; the doubling stays inside the int32 range however many steps are
// stored.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../ui/ScreensWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/StaticDataManagerVorn.h"
#include "rewards/AchievementItemControllerVorn.h"
#include "rewards/AchievementPopupControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"

namespace {

using screenstest::ScreensWorld;

class AchievementScreenTest : public ScreensWorld {
 protected:
  const AchievementDatabaseVorn& Database() { return StaticDataManagerVorn::Ins()->AchievementData; }

  AchievementPopupControllerVorn* Open() {
    auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
    EXPECT_TRUE(WaitTappable(home ? home->AchievementButton : nullptr));
    Tap(home ? home->AchievementButton : nullptr);
    EXPECT_TRUE(Shown(UIConfigVorn::AchievementPopup));
    Frames(40);
    return Screen<AchievementPopupControllerVorn>(UIConfigVorn::AchievementPopup);
  }
  void CloseScreen(AchievementPopupControllerVorn* screen) {
    Tap(screen->CloseButton);
    EXPECT_FALSE(Shown(UIConfigVorn::AchievementPopup));
  }
  AchievementItemControllerVorn* Row(AchievementPopupControllerVorn* screen, const std::string& id) {
    for (AchievementItemControllerVorn* row : screen->listItem)
      if (row->data.ID == id) return row;
    ADD_FAILURE() << "no row for " << id;
    return nullptr;
  }
  // What a row shows: "progress/goal", the reward on both reward texts, and which of claim and its
  // stand-in is up.
  static void ExpectRow(const AchievementItemControllerVorn* row, const std::string& num, int32_t reward,
                        bool claimable) {
    EXPECT_EQ(row->Num->text, num);
    ASSERT_EQ(row->RewardNumText.size(), 2u);
    for (const Text* t : row->RewardNumText) EXPECT_EQ(t->text, "+" + std::to_string(reward));
    EXPECT_EQ(row->ClaimButton->gameObject()->activeInHierarchy(), claimable);
    EXPECT_EQ(row->NoClaim->activeInHierarchy(), !claimable);
    EXPECT_EQ(row->NotiIcon->activeInHierarchy(), claimable);
  }
};

TEST_F(AchievementScreenTest, OneRowPerAchievementBuiltOnceInDatabaseOrder) {
  StartGame();
  AchievementPopupControllerVorn* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->uiLayer, UILayer::Popup);
  const auto& records = Database().Data;
  ASSERT_EQ(records.size(), 7u);
  ASSERT_EQ(screen->listItem.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(screen->listItem[i]->id, static_cast<int>(i));
    EXPECT_EQ(screen->listItem[i]->Name->text, records[i].Name);
    EXPECT_EQ(screen->listItem[i]->Icon->sprite(), records[i].Icon);
  }
  // Rows stand one below the other, inside the panel.
  for (size_t i = 1; i < records.size(); ++i)
    EXPECT_GT(screen->listItem[i]->gameObject()->GetComponent<RectTransform>()->ScreenRect().y,
              screen->listItem[i - 1]->gameObject()->GetComponent<RectTransform>()->ScreenRect().y);
  CloseScreen(screen);
  Open();
  EXPECT_EQ(screen->listItem.size(), records.size());
  EXPECT_EQ(screen->ItemParent->transform().childCount(), static_cast<int>(records.size()));
}

TEST_F(AchievementScreenTest, GoalAndRewardDoubleWithEveryStepAndProgressKeepsCounting) {
  StartGame();
  const AchievementDataVorn* record = nullptr;
  for (const AchievementDataVorn& r : Database().Data)
    if (r.BaseNumNeed > 1 && r.ID != AchievementKeysVorn::SpendCoin) record = &r;
  ASSERT_NE(record, nullptr) << "no counted achievement with a goal above 1";
  const int32_t need = record->BaseNumNeed, reward = record->BaseNumReward;
  Progress()->CompleteAchievement(record->ID, need + 2);

  AchievementPopupControllerVorn* screen = Open();
  AchievementItemControllerVorn* row = Row(screen, record->ID);
  ASSERT_NE(row, nullptr);
  ExpectRow(row, std::to_string(need + 2) + "/" + std::to_string(need), reward, true);
  EXPECT_FLOAT_EQ(row->ProgressBar->fillAmount(), 1);

  const int32_t coins = Progress()->NumCoin();
  Button* claim = row->ClaimButton;
  Tap(claim);
  EXPECT_EQ(Progress()->NumCoin(), coins + reward);
  EXPECT_EQ(Progress()->GetAchievementStep(record->ID), 1);
  EXPECT_EQ(Progress()->GetAchievementProgress(record->ID), need + 2) << "progress is never reset";
  ExpectRow(row, std::to_string(need + 2) + "/" + std::to_string(2 * need), 2 * reward, false);
  EXPECT_NEAR(row->ProgressBar->fillAmount(), static_cast<float>(need + 2) / (2 * need), 1e-5f);
  // A second tap, and a claim called straight after, pay nothing while the goal is not met.
  Tap(claim);
  row->OnClaimClick();
  EXPECT_EQ(Progress()->NumCoin(), coins + reward);
  EXPECT_EQ(Progress()->GetAchievementStep(record->ID), 1);
  CloseScreen(screen);

  // Reaching the doubled goal while the screen is closed shows at the next opening.
  Progress()->CompleteAchievement(record->ID, need - 2);
  EXPECT_TRUE(AchievementPopupControllerVorn::AnyClaimable());
  screen = Open();
  ExpectRow(row, std::to_string(2 * need) + "/" + std::to_string(2 * need), 2 * reward, true);
  Tap(row->ClaimButton);
  EXPECT_EQ(Progress()->NumCoin(), coins + 3 * reward);
  ExpectRow(row, std::to_string(2 * need) + "/" + std::to_string(4 * need), 4 * reward, false);
}

TEST_F(AchievementScreenTest, CoinsSpentCountTowardsSpendCoin) {
  StartGame();
  Progress()->SetNumCoin(1000);
  Progress()->SetNumCoin(700);   // 300 spent
  Progress()->SetNumCoin(2000);  // earning counts nothing
  AchievementPopupControllerVorn* screen = Open();
  AchievementItemControllerVorn* row = Row(screen, AchievementKeysVorn::SpendCoin);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Num->text, "300/" + std::to_string(AchievementItemControllerVorn::Goal(row->data, 0)));
}

// Steps come from the store, so a damaged or very old value must not overflow the doubling.
TEST(AchievementStepTest, GoalAndRewardStayInRangeForAnyStoredStep) {
  AchievementDataVorn record;
  record.BaseNumNeed = 10;
  record.BaseNumReward = 50;
  struct Case {
    int32_t steps, goal, reward;
  };
  for (const Case& c : {Case{0, 10, 50}, Case{1, 20, 100}, Case{3, 80, 400}, Case{26, 671088640, INT_MAX},
                        Case{27, 1342177280, INT_MAX}, Case{28, INT_MAX, INT_MAX}, Case{40, INT_MAX, INT_MAX},
                        Case{INT_MAX, INT_MAX, INT_MAX}, Case{-5, 10, 50}}) {
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(AchievementItemControllerVorn::Goal(record, c.steps), c.goal);
    EXPECT_EQ(AchievementItemControllerVorn::Reward(record, c.steps), c.reward);
  }
  // An authored goal of 0 still needs one count: a row can never be claimed over and over with nothing.
  record.BaseNumNeed = 0;
  EXPECT_EQ(AchievementItemControllerVorn::Goal(record, 0), 1);
}

}  // namespace
