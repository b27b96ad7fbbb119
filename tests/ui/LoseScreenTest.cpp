// The lose screen in the whole game: the opening, the five-second skip offer and the replay it turns
// into, the skip by advert (even when the offer ran out meanwhile), replay and home.
#include <string>

#include "ScreensWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/LoseUIControllerVorn.h"

namespace {
class LoseScreenTest : public screenstest::ScreensWorld {
 protected:
  // Loses `level` and waits for the lose screen.
  LoseUIControllerVorn* LoseAt(int level) {
    StartGame(level);
    // The advert controller built with the world does not outlive the gameplay scene's load.
    if (!AdsController::Ins()) BuildReady({{"MaxInstances", true}});
    Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
    if (!LoseLevel() || !WaitShown(UIConfigVorn::LosePopup)) return nullptr;
    return Screen<LoseUIControllerVorn>(UIConfigVorn::LosePopup);
  }
  static bool Visible(const Button* button) { return button && button->gameObject()->activeInHierarchy(); }
  // The offer is up: skip (and, once popped in, No thanks) shown, replay hidden.
  static void ExpectOffer(const LoseUIControllerVorn* lose) {
    EXPECT_TRUE(Visible(lose->SkipLevelButton));
    EXPECT_FALSE(Visible(lose->ReplayButton));
  }
  static void ExpectReplay(const LoseUIControllerVorn* lose) {
    EXPECT_FALSE(Visible(lose->SkipLevelButton));
    EXPECT_FALSE(Visible(lose->NoThankButton));
    EXPECT_TRUE(Visible(lose->ReplayButton));
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == event ? 1 : 0;
    return n;
  }
};
}  // namespace

TEST_F(LoseScreenTest, TheOfferBecomesAReplayAfterExactlyFiveSeconds) {
  LoseUIControllerVorn* lose = LoseAt(4);
  ASSERT_NE(lose, nullptr);
  ASSERT_NE(lose->LevelText, nullptr);
  EXPECT_EQ(lose->LevelText->text, "Level 4");
  ASSERT_NE(lose->ReasonText, nullptr);
  EXPECT_EQ(lose->ReasonText->text, LoseUIControllerVorn::kDefaultReason) << "a loss with no figure to name";
  EXPECT_EQ(Count("lose_level"), 1);
  ExpectOffer(lose);
  EXPECT_FALSE(Visible(lose->NoThankButton));
  ASSERT_NE(lose->CountDownBar, nullptr);

  Frames(66);  // 1.1 s: No thanks pops in, the bar has run a fifth down
  EXPECT_TRUE(Visible(lose->NoThankButton));
  EXPECT_NEAR(lose->CountDownBar->fillAmount(), 0.78f, 0.03f);
  Frames(228);  // 4.9 s
  ExpectOffer(lose);
  EXPECT_TRUE(Visible(lose->NoThankButton));
  Frames(8);  // 5.03 s
  ExpectReplay(lose);
  EXPECT_FLOAT_EQ(lose->CountDownBar->fillAmount(), 0.0f);
}

TEST_F(LoseScreenTest, NoThanksOffersTheReplayAtOnceAndTheTimerStaysStopped) {
  LoseUIControllerVorn* lose = LoseAt(4);
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(RunUntil([lose] { return Visible(lose->NoThankButton); }, 2));
  Frames(40);  // popped in fully
  const float fill = lose->CountDownBar->fillAmount();
  Tap(lose->NoThankButton);
  ExpectReplay(lose);
  Frames(60 * 5);
  ExpectReplay(lose);
  EXPECT_NEAR(lose->CountDownBar->fillAmount(), fill, 0.02f);
}

TEST_F(LoseScreenTest, ReopeningRestartsTheOfferWithoutTheOldTimersEnd) {
  LoseUIControllerVorn* lose = LoseAt(4);
  ASSERT_NE(lose, nullptr);
  Frames(60 * 3);
  Manager()->CloseUI(lose);
  Manager()->OpenUI(UIConfigVorn::LosePopup);
  EXPECT_FLOAT_EQ(lose->CountDownBar->fillAmount(), 1.0f);
  Frames(60 * 3);  // the first timer would have ended here
  ExpectOffer(lose);
  Frames(60 * 2 + 6);
  ExpectReplay(lose);
}

// The advert is tapped early, or late enough for the offer to run out while it plays.
class LoseSkipTest : public LoseScreenTest, public ::testing::WithParamInterface<float> {};

TEST_P(LoseSkipTest, ASkipPaidByAdvertMovesToTheNextLevelThoughItWasLost) {
  LoseUIControllerVorn* lose = LoseAt(4);
  ASSERT_NE(lose, nullptr);
  const float tapAt = GetParam();
  Frames(static_cast<int>(tapAt * 60));
  Tap(lose->SkipLevelButton);
  ASSERT_TRUE(RunUntil([] { return AdOverlay::IsCardShown(); }, 2));
  Frames(50);
  // The offer is not paused under the advert.
  EXPECT_EQ(Visible(lose->ReplayButton), tapAt > 4) << "tapped at " << tapAt << " s";
  ASSERT_TRUE(CloseAdvert(true));
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(Progress()->CurLevel(), 5);
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
}

INSTANTIATE_TEST_SUITE_P(TapTimes, LoseSkipTest, ::testing::Values(0.2f, 4.5f));

TEST_F(LoseScreenTest, ASkipAdvertClosedEarlyChangesNothing) {
  LoseUIControllerVorn* lose = LoseAt(4);
  ASSERT_NE(lose, nullptr);
  const int loads = Count("load_new_level");
  Tap(lose->SkipLevelButton);
  ASSERT_TRUE(CloseAdvert(false));
  Frames(30);
  EXPECT_EQ(Progress()->CurLevel(), 4);
  EXPECT_EQ(Count("load_new_level"), loads);
  EXPECT_TRUE(Shown(UIConfigVorn::LosePopup));
}

struct LeaveCase {
  const char* button;  // "Replay" or "Home"
  bool toHome;
};
class LoseLeaveTest : public LoseScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LoseLeaveTest, ReplayReloadsTheSameLevelAndHomeGoesHome) {
  const LeaveCase& c = GetParam();
  LoseUIControllerVorn* lose = LoseAt(4);
  ASSERT_NE(lose, nullptr);
  Button* button = c.toHome ? lose->HomeButton : lose->ReplayButton;
  if (!c.toHome) {
    ASSERT_TRUE(RunUntil([lose] { return Visible(lose->ReplayButton); }, 6));
  }
  Advance(60);  // an interstitial is due: the action waits for it to close
  const int loads = Count("load_new_level");
  Tap(button);
  ASSERT_TRUE(CloseAdvert(true)) << c.button;
  if (c.toHome) {
    ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
    Frames(60);
    EXPECT_EQ(Count("load_new_level"), loads);
  } else {
    ASSERT_TRUE(WaitPlayable());
    EXPECT_EQ(Count("load_new_level"), loads + 1);
  }
  EXPECT_EQ(Progress()->CurLevel(), 4);
  EXPECT_FALSE(Shown(UIConfigVorn::LosePopup));
}

INSTANTIATE_TEST_SUITE_P(Buttons, LoseLeaveTest, ::testing::Values(LeaveCase{"Replay", false}, LeaveCase{"Home", true}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(LoseScreenTest, TheScreenNamesTheFigureThatBeatTheHero) {
  StartGame(4);
  if (!AdsController::Ins()) BuildReady({{"MaxInstances", true}});
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(WaitPlayable());
  Game()->SetLoseReason("The troll had 21");
  Game()->SetLoseReason("The orc had 5");  // a later blow does not replace the first
  Game()->Lose();
  ASSERT_TRUE(WaitShown(UIConfigVorn::LosePopup));
  auto* lose = Screen<LoseUIControllerVorn>(UIConfigVorn::LosePopup);
  ASSERT_NE(lose->ReasonText, nullptr);
  EXPECT_EQ(lose->ReasonText->text, "The troll had 21");
}
