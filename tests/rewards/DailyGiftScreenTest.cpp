// The daily-gift screen in the whole game, opened from the home screen's Gifts button and driven by taps:
// the first gift of a new player, the day rule against the local calendar (a gift a day, the row starting
// over after a missed day, nothing for a claim dated ahead of the clock), the end of the row, and what
// each kind of gift pays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ScreensWorld.h"
#include "platform/ui/Text.h"
#include "progress/RoundTripDate.h"
#include "progress/StaticDataManagerVorn.h"
#include "rewards/DailyItemControllerVorn.h"
#include "rewards/DailyRewardUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"

namespace {

using screenstest::ScreensWorld;
using State = DailyGiftItemState;

// Monday 4 March 2024, 15:00; tests run with TZ=UTC, so this is local time too.
const DateTime kMonday1500 = DateTime::FromParts(2024, 3, 4, 15, 0, 0, DateTimeKind::Utc);

class DailyGiftScreenTest : public ScreensWorld {
 protected:
  DailyGiftScreenTest() { wall = kMonday1500; }

  const std::vector<DailyGiftDataVorn>& Gifts() { return StaticDataManagerVorn::Ins()->DailyGiftData.Data; }

  // Opens the screen the way a player does, from home, and lets its pop-in finish.
  DailyRewardUIControllerVorn* Open() {
    auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
    EXPECT_TRUE(WaitTappable(home ? home->DailyGiftButton : nullptr));
    Tap(home ? home->DailyGiftButton : nullptr);
    auto* screen = Screen<DailyRewardUIControllerVorn>(UIConfigVorn::DailyPopup);
    EXPECT_TRUE(Shown(UIConfigVorn::DailyPopup));
    Frames(40);
    return screen;
  }
  void CloseScreen(DailyRewardUIControllerVorn* screen) {
    Tap(screen->CloseButton);
    EXPECT_FALSE(Shown(UIConfigVorn::DailyPopup));
    Frames(2);
  }
  // Moves the clock to `when` (forward only: the clock's own guard holds it otherwise).
  void AdvanceTo(DateTime when) { Advance(DateTime::SecondsBetween(when, wall)); }

  static std::vector<State> States(const DailyRewardUIControllerVorn* screen) {
    std::vector<State> out;
    for (const DailyItemControllerVorn* item : screen->DailyItem) out.push_back(item->State());
    return out;
  }
  // The row with `passed` gifts claimed and the next one `next` (Current when due, Lock when not).
  static std::vector<State> Row(int passed, State next) {
    std::vector<State> out(7, State::Lock);
    for (int i = 0; i < passed; ++i) out[static_cast<size_t>(i)] = State::Pass;
    if (passed < 7) out[static_cast<size_t>(passed)] = next;
    return out;
  }
  // What the screen shows around the row when a gift is due, or not.
  static void ExpectOffers(const DailyRewardUIControllerVorn* screen, bool due) {
    EXPECT_EQ(screen->CanClaim(), due);
    EXPECT_EQ(screen->ClaimButton->gameObject()->activeInHierarchy(), due);
    EXPECT_EQ(screen->ClaimedButton->activeInHierarchy(), !due);
    EXPECT_EQ(screen->ReturnTomorowText->activeInHierarchy(), !due);
  }
  int32_t StoredIndex() { return prefs.GetInt(PrefKeysVorn::CURRENT_DAILY_ITEM, -1); }
};

TEST_F(DailyGiftScreenTest, ANewPlayerGetsDayOneAtOnceAndOneClaimPaysOnce) {
  StartGame();
  DailyRewardUIControllerVorn* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->DailyItem.size(), 7u);
  ASSERT_EQ(Gifts().size(), 7u);
  EXPECT_EQ(screen->uiLayer, UILayer::Popup);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu)) << "the popup opens over home";
  ExpectOffers(screen, true);
  EXPECT_EQ(States(screen), Row(0, State::Current));
  EXPECT_EQ(screen->DailyItem[0]->DayText->text, "Day 1");
  EXPECT_EQ(screen->DailyItem[0]->NumText->text, "+" + std::to_string(Gifts()[0].Num));
  EXPECT_EQ(screen->DailyItem[6]->DayText->text, "Day 7");

  const int32_t coins = Progress()->NumCoin();
  Button* claim = screen->ClaimButton;
  Tap(claim);
  EXPECT_EQ(Progress()->NumCoin(), coins + Gifts()[0].Num);
  EXPECT_EQ(StoredIndex(), 1);
  DateTime stored;
  ASSERT_TRUE(ParseRoundTripDate(prefs.GetString(PrefKeysVorn::DAILY_ITEM_GET_TIME, ""), stored));
  EXPECT_EQ(stored.ToUniversalTime().Ticks(), kMonday1500.Ticks()) << "the claim is stored as its moment";
  EXPECT_EQ(States(screen), Row(1, State::Lock));
  ExpectOffers(screen, false);

  // A second tap where the button stood, and a claim called straight after, pay nothing more.
  Tap(claim);
  screen->OnClaimClick();
  EXPECT_EQ(Progress()->NumCoin(), coins + Gifts()[0].Num);
  EXPECT_EQ(StoredIndex(), 1);
}

// Monday 15:00 claim → Tuesday due → a missed Wednesday restarts the row on Thursday.
TEST_F(DailyGiftScreenTest, AGiftADayByTheCalendarAndAMissedDayStartsTheRowAgain) {
  StartGame();
  DailyRewardUIControllerVorn* screen = Open();
  ASSERT_NE(screen, nullptr);
  Tap(screen->ClaimButton);  // Day 1 on Monday at 15:00
  CloseScreen(screen);

  // Late on Monday today's gift is taken.
  AdvanceTo(DateTime::FromParts(2024, 3, 4, 23, 59, 0, DateTimeKind::Utc));
  screen = Open();
  ExpectOffers(screen, false);
  EXPECT_EQ(States(screen), Row(1, State::Lock));
  CloseScreen(screen);

  // Just after midnight Day 2 is due, although a whole day has not passed since the claim.
  AdvanceTo(DateTime::FromParts(2024, 3, 5, 0, 1, 0, DateTimeKind::Utc));
  screen = Open();
  ExpectOffers(screen, true);
  EXPECT_EQ(States(screen), Row(1, State::Current));
  const int32_t coins = Progress()->NumCoin();
  Tap(screen->ClaimButton);  // Day 2 on Tuesday
  EXPECT_EQ(Progress()->NumCoin(), coins + Gifts()[1].Num);
  EXPECT_EQ(StoredIndex(), 2);
  CloseScreen(screen);

  // Nothing on Wednesday; on Thursday the row starts again at Day 1.
  AdvanceTo(DateTime::FromParts(2024, 3, 7, 9, 0, 0, DateTimeKind::Utc));
  screen = Open();
  ExpectOffers(screen, true);
  EXPECT_EQ(States(screen), Row(0, State::Current));
  EXPECT_EQ(StoredIndex(), 0) << "the restart is stored at once";
  const int32_t before = Progress()->NumCoin();
  Tap(screen->ClaimButton);
  EXPECT_EQ(Progress()->NumCoin(), before + Gifts()[0].Num);
  EXPECT_EQ(StoredIndex(), 1);
}

// The clock set back a day after a claim gives nothing; neither does a claim stored with a date ahead of
// the clock (the device clock was turned back between two runs), until that date's own day has passed.
TEST_F(DailyGiftScreenTest, AClockMovedBackGivesNothing) {
  StartGame();
  DailyRewardUIControllerVorn* screen = Open();
  Tap(screen->ClaimButton);
  CloseScreen(screen);
  wall = wall.AddDays(-1).AddSeconds(-1);  // Sunday, on the device clock
  Advance(60);
  screen = Open();
  ExpectOffers(screen, false);
  EXPECT_EQ(States(screen), Row(1, State::Lock));
}

TEST_F(DailyGiftScreenTest, AClaimDatedAheadOfTheClockWaitsForItsOwnDayToPass) {
  // Stored on Tuesday 10:00 while the clock now says Monday 15:00.
  prefs.SetString(PrefKeysVorn::DAILY_ITEM_GET_TIME,
                  FormatRoundTripDate(DateTime::FromParts(2024, 3, 5, 10, 0, 0, DateTimeKind::Local)));
  prefs.SetInt(PrefKeysVorn::CURRENT_DAILY_ITEM, 3);
  StartGame();
  DailyRewardUIControllerVorn* screen = Open();
  ExpectOffers(screen, false);
  EXPECT_EQ(States(screen), Row(3, State::Lock));
  CloseScreen(screen);

  AdvanceTo(DateTime::FromParts(2024, 3, 5, 22, 0, 0, DateTimeKind::Utc));  // Tuesday, the claim's own day
  screen = Open();
  ExpectOffers(screen, false);
  CloseScreen(screen);

  AdvanceTo(DateTime::FromParts(2024, 3, 6, 0, 30, 0, DateTimeKind::Utc));  // Wednesday: the next gift
  screen = Open();
  ExpectOffers(screen, true);
  EXPECT_EQ(States(screen), Row(3, State::Current));
}

// Each kind of gift pays what it shows: coins into the balance, tapes into the tape count. The seventh
// gift ends the row, and the next day's gift is Day 1 again.
TEST_F(DailyGiftScreenTest, EveryGiftPaysWhatItShowsAndTheRowEndsAfterDaySeven) {
  StartGame();
  const std::vector<DailyGiftDataVorn> gifts = Gifts();
  bool sawTape = false;
  for (size_t k = 0; k < gifts.size(); ++k) {
    SCOPED_TRACE("Day " + std::to_string(gifts[k].Day));
    if (k > 0) Advance(24 * 3600);
    DailyRewardUIControllerVorn* screen = Open();
    ASSERT_TRUE(screen->CanClaim());
    EXPECT_EQ(States(screen), Row(static_cast<int>(k), State::Current));
    const int32_t coins = Progress()->NumCoin();
    const int32_t tapes = Progress()->NumVHS();
    Tap(screen->ClaimButton);
    const bool tape = gifts[k].Type == GiftType::VHS;
    sawTape = sawTape || tape;
    EXPECT_EQ(Progress()->NumCoin() - coins, gifts[k].Type == GiftType::Coin ? gifts[k].Num : 0);
    EXPECT_EQ(Progress()->NumVHS() - tapes, tape ? gifts[k].Num : 0);
    EXPECT_EQ(StoredIndex(), k + 1 < gifts.size() ? static_cast<int32_t>(k + 1) : 0);
    CloseScreen(screen);
  }
  EXPECT_TRUE(sawTape) << "the row authored no tape gift to check";
  Advance(24 * 3600);
  DailyRewardUIControllerVorn* screen = Open();
  ExpectOffers(screen, true);
  EXPECT_EQ(States(screen), Row(0, State::Current));
}

}  // namespace
