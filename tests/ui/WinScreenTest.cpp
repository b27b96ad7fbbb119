// The win screen in the whole game: the opening (events, labels, the delayed No thanks), the wheel's prize
// and when it is credited, the three ways out (next level with or without an interstitial, the castle
// when the princess was rescued, home) and that a screen left early is never driven again.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "ScreensWorld.h"
#include "platform/base/Console.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleSystem.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "screens/CoinBarControllerVorn.h"
#include "screens/GetCoinBar.h"
#include "ui/WinUIControllerVorn.h"

namespace {
class WinScreenTest : public screenstest::ScreensWorld {
 protected:
  // Plays `level` from the home screen to its win and waits for the win screen.
  WinUIControllerVorn* WinFrom(int level, bool rescuePrincess = false) {
    StartGame(level);
    // The advert controller built with the world does not outlive the gameplay scene's load.
    if (!AdsController::Ins()) BuildReady({{"MaxInstances", true}});
    Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
    if (!WinLevel()) return nullptr;
    // The rescue is what the princess sets on the controller when the hero reaches her.
    if (rescuePrincess) Game()->isSavePrinces = true;
    if (!WaitShown(UIConfigVorn::WinPopup)) return nullptr;
    return Screen<WinUIControllerVorn>(UIConfigVorn::WinPopup);
  }
  // Runs until the button is shown at full size and can be pressed (No thanks pops in late).
  bool WaitTappable(const Button* button, float seconds = 5) {
    return button && RunUntil(
                         [button] {
                           SceneObject* node = button->gameObject();
                           return node->activeInHierarchy() && button->IsInteractable() &&
                                  node->transform().localScale().x >= 1.0f;
                         },
                         seconds);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == event ? 1 : 0;
    return n;
  }
  // Claim, with the rewarded video watched to the end.
  void SpinForAdvert(WinUIControllerVorn* win) {
    ASSERT_TRUE(WaitTappable(win->ClaimButton));
    Tap(win->ClaimButton);
    ASSERT_TRUE(CloseAdvert(true));
    ASSERT_TRUE(win->IsSpinning());
  }
  // The castle mode opened, with its screen over the castle scene.
  static bool CastleRequested(const Console::Capture& capture) {
    SceneObject* castle = SceneObject::FindByName("Castle");
    return Shown(UIConfigVorn::CastlePopup) && !capture.Contains("The castle mode cannot open") && castle &&
           castle->activeInHierarchy();
  }
};

int64_t IntParameter(const AnalyticsEvent& e, const std::string& name) {
  for (const auto& p : e.parameters)
    if (p.name == name && std::holds_alternative<int64_t>(p.value)) return std::get<int64_t>(p.value);
  return -1;
}
std::string TextParameter(const AnalyticsEvent& e, const std::string& name) {
  for (const auto& p : e.parameters)
    if (p.name == name && std::holds_alternative<std::string>(p.value)) return std::get<std::string>(p.value);
  return {};
}
}  // namespace

TEST_F(WinScreenTest, OpeningLogsTheNextLevelLabelsTheWheelAndDelaysNoThanks) {
  WinUIControllerVorn* win = WinFrom(1);
  ASSERT_NE(win, nullptr);
  Frames(1);

  // The win event carries the level already advanced, then "win_level" follows it.
  auto& events = analytics->events;
  auto end = std::find_if(events.rbegin(), events.rend(), [](const AnalyticsEvent& e) {
    return e.name == "stage_end" && TextParameter(e, "type_pass") == "Win";
  });
  ASSERT_NE(end, events.rend());
  EXPECT_EQ(IntParameter(*end, "level"), 2);
  auto next = std::find_if(end.base(), events.end(), [](const AnalyticsEvent& e) { return e.name == "win_level"; });
  EXPECT_NE(next, events.end());

  ASSERT_EQ(win->listTextSpin.size(), 8u);
  const char* labels[] = {"x5", "x4", "x3", "x2", "x3", "x2", "x4", "x3"};
  for (size_t i = 0; i < 8; ++i) {
    ASSERT_NE(win->listTextSpin[i], nullptr);
    EXPECT_EQ(win->listTextSpin[i]->text, labels[i]) << "sector " << i;
  }
  // The screen says what the level paid and what a spin multiplies.
  ASSERT_NE(win->rewardText, nullptr);
  EXPECT_EQ(win->rewardText->text, "+100");
  ASSERT_NE(win->spinText, nullptr);
  EXPECT_EQ(win->spinText->text, "Spin: x2 to x5 of 100 coins");
  ASSERT_NE(win->princes, nullptr);
  EXPECT_FALSE(win->princes->gameObject()->activeSelf());
  ASSERT_NE(win->winEffect, nullptr);
  EXPECT_TRUE(win->winEffect->IsPlaying());

  SceneObject* noThanks = win->NoThankButton->gameObject();
  EXPECT_FALSE(noThanks->activeSelf());
  Frames(80);  // ~1.35 s
  EXPECT_FALSE(noThanks->activeSelf());
  Frames(15);  // past 1.5 s: it pops in from nothing
  EXPECT_TRUE(noThanks->activeSelf());
  EXPECT_LT(noThanks->transform().localScale().x, 0.6f);
  Frames(40);
  EXPECT_FLOAT_EQ(noThanks->transform().localScale().x, 1.0f);
  EXPECT_TRUE(win->ClaimButton->IsInteractable());
}

// The screen's parts stand apart at the shipped screen size, the rescued princess's row included: the
// title, the wheel, what was won and what a spin does, the princess, the buttons and the coin bar.
TEST_F(WinScreenTest, NoTwoPartsOverlapWithThePrincessRowShown) {
  WinUIControllerVorn* win = WinFrom(1, true);
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(engine.ScreenSize(), (Vec2{540, 960}));
  ASSERT_TRUE(WaitTappable(win->NoThankButton));
  ASSERT_TRUE(screenstest::ShownNow(win->princes));
  struct Part {
    std::string name;
    Rect box;
  };
  std::vector<Part> parts;
  for (const char* path : {"Ribbon", "WheelArea/Rim", "WheelArea/Pointer", "RewardText", "SpinText", "Princess",
                           "Princess/Caption", "ClaimButton", "NoThankButton", "HomeButton", "CoinBar/Background"}) {
    SceneObject* node = win->gameObject()->FindOrNull(path);
    ASSERT_NE(node, nullptr) << path;
    if (node->activeInHierarchy()) parts.push_back({path, node->GetComponent<RectTransform>()->ScreenRect()});
  }
  for (const Part& p : parts) {
    EXPECT_GE(p.box.x, 0) << p.name;
    EXPECT_LE(p.box.x + p.box.w, 540) << p.name;
    EXPECT_GE(p.box.y, 0) << p.name;
    EXPECT_LE(p.box.y + p.box.h, 960) << p.name;
  }
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      // The pointer stands on the wheel's rim by design, and the caption is the princess's own.
      if (parts[i].name == "WheelArea/Rim" && parts[j].name == "WheelArea/Pointer") continue;
      if (parts[i].name == "Princess" && parts[j].name == "Princess/Caption") continue;
      EXPECT_FALSE(overlap(parts[i].box, parts[j].box)) << parts[i].name << " overlaps " << parts[j].name;
    }
}

TEST_F(WinScreenTest, ThePrizeIsCreditedBeforeTheCoinFlightAndTheWheelStopsOnIt) {
  WinUIControllerVorn* win = WinFrom(1);
  ASSERT_NE(win, nullptr);
  ASSERT_NE(win->coinBar, nullptr);
  GetCoinBar* flight = win->coinBar->coinBar();
  ASSERT_NE(flight, nullptr);
  const int32_t before = Progress()->NumCoin();

  // Coins in the air when the balance changed, and the balance when the first coin took off.
  int inFlightAtCredit = -1;
  int32_t balanceAtTakeOff = -1;
  auto id = Progress()->OnNumCoinChange.Add([&](int32_t) { inFlightAtCredit = flight->CoinsInFlight(); });
  SpinForAdvert(win);
  EXPECT_FALSE(win->ClaimButton->interactable);
  EXPECT_FALSE(win->NoThankButton->interactable);
  EXPECT_EQ(Progress()->NumCoin(), before) << "credited before the wheel stopped";
  ASSERT_TRUE(RunUntil([&] { return flight->CoinsInFlight() > 0; }, 8));
  balanceAtTakeOff = Progress()->NumCoin();
  Progress()->OnNumCoinChange.Remove(id);

  const int32_t prize = win->LastPrize();
  EXPECT_TRUE((std::set<int32_t>{200, 300, 400, 500}.count(prize))) << prize;
  EXPECT_EQ(prize, win->listRewardStep[static_cast<size_t>(win->LastRewardIndex())] * 100);
  EXPECT_EQ(inFlightAtCredit, 0);
  EXPECT_EQ(balanceAtTakeOff, before + prize);
  EXPECT_EQ(win->coinBar->NumCoinText()->text, std::to_string(before + prize));
  EXPECT_EQ(win->spinText->text, "x" + std::to_string(prize / 100) + " \u2192 +" + std::to_string(prize));

  // The drawn sector is the one under the pointer: sector i rests after a turn of −45·i degrees.
  float z = std::fmod(win->luckySpinAnimControllerVorn->Spiner->transform().localEulerAngles().z, 360.0f);
  float expected = std::fmod(-45.0f * static_cast<float>(win->LastRewardIndex()), 360.0f);
  float off = std::fmod(std::fabs(z - expected), 360.0f);
  EXPECT_LT(std::min(off, 360.0f - off), 0.5f) << "rest angle " << z << " for sector " << win->LastRewardIndex();

  // Two seconds later the next level is loaded behind the curtain and the win screen goes with it.
  const int loads = Count("load_new_level");
  Frames(100);
  EXPECT_EQ(Count("load_new_level"), loads);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(Count("load_new_level"), loads + 1);
  EXPECT_EQ(Progress()->CurLevel(), 2);
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  EXPECT_EQ(Progress()->NumCoin(), before + prize);
}

// Coins are not power: a balance near the top stays at the top through the wheel's prize (it used to wrap
// into a debt of about two billion).
TEST_F(WinScreenTest, ABalanceNearTheTopStaysThereThroughTheWheelsPrize) {
  WinUIControllerVorn* win = WinFrom(1);
  ASSERT_NE(win, nullptr);
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  Progress()->SetNumCoin(kTop - 10);
  SpinForAdvert(win);
  ASSERT_TRUE(RunUntil([&] { return Progress()->NumCoin() != kTop - 10; }, 8));
  EXPECT_GT(win->LastPrize(), 10);
  EXPECT_EQ(Progress()->NumCoin(), kTop);
}

TEST_F(WinScreenTest, ASpinAdvertClosedEarlyLeavesClaimAndNoThanksUsable) {
  WinUIControllerVorn* win = WinFrom(1);
  ASSERT_NE(win, nullptr);
  const int32_t before = Progress()->NumCoin();
  ASSERT_TRUE(WaitTappable(win->NoThankButton));
  Tap(win->ClaimButton);
  ASSERT_TRUE(CloseAdvert(false));
  Frames(30);
  EXPECT_FALSE(win->IsSpinning());
  EXPECT_EQ(Progress()->NumCoin(), before);
  EXPECT_TRUE(Shown(UIConfigVorn::WinPopup));
  EXPECT_TRUE(win->ClaimButton->IsInteractable());
  EXPECT_TRUE(win->NoThankButton->IsInteractable());

  Tap(win->NoThankButton);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(Progress()->CurLevel(), 2);
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
}

struct NoThanksCase {
  int levelWon;
  bool interstitial;
};
class WinNoThanksTest : public WinScreenTest, public ::testing::WithParamInterface<NoThanksCase> {};

TEST_P(WinNoThanksTest, NoThanksGoesToTheNextLevelWithAnInterstitialFromTheFourth) {
  const NoThanksCase& c = GetParam();
  WinUIControllerVorn* win = WinFrom(c.levelWon);
  ASSERT_NE(win, nullptr);
  ASSERT_FALSE(Game()->isSavePrinces) << "this row needs a level without a princess";
  Advance(60);  // an interstitial is due, so only the screen's rule decides
  ASSERT_TRUE(WaitTappable(win->NoThankButton));
  const int loads = Count("load_new_level");
  Tap(win->NoThankButton);

  if (c.interstitial) {
    // The level loads only once the advert has closed.
    ASSERT_TRUE(RunUntil([] { return AdOverlay::IsCardShown(); }, 5));
    EXPECT_EQ(Count("load_new_level"), loads);
    ASSERT_TRUE(CloseAdvert(true));
  }
  bool sawAdvert = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        sawAdvert = sawAdvert || AdOverlay::IsCardShown();
        return Game()->Interactable();
      },
      15));
  EXPECT_FALSE(sawAdvert);
  EXPECT_EQ(Count("load_new_level"), loads + 1);
  EXPECT_EQ(Progress()->CurLevel(), c.levelWon + 1);
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
}

INSTANTIATE_TEST_SUITE_P(Levels, WinNoThanksTest,
                         ::testing::Values(NoThanksCase{1, false}, NoThanksCase{2, false}, NoThanksCase{3, true}));

class WinPrincessTest : public WinScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinPrincessTest, ARescuedPrincessLeadsIntoTheCastleNeverToTheNextLevel) {
  const bool viaSpin = GetParam();
  WinUIControllerVorn* win = WinFrom(1, true);
  ASSERT_NE(win, nullptr);
  Frames(1);
  EXPECT_TRUE(win->princes->gameObject()->activeInHierarchy());
  Console::Capture capture;
  const int loads = Count("load_new_level");
  if (viaSpin) {
    SpinForAdvert(win);
  } else {
    ASSERT_TRUE(WaitTappable(win->NoThankButton));
    Tap(win->NoThankButton);
  }
  EXPECT_FALSE(AdOverlay::IsCardShown());
  ASSERT_TRUE(RunUntil([&] { return CastleRequested(capture); }, 12));
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  Frames(120);
  EXPECT_EQ(Count("load_new_level"), loads);
  EXPECT_EQ(Progress()->CurLevel(), 2);
}

INSTANTIATE_TEST_SUITE_P(Exits, WinPrincessTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FinishedSpin" : "NoThanks"; });

// A finger that does not wait: Claim pressed twice over one advert, then Claim, No thanks and the wheel
// tapped while it turns. One advert, one spin, one prize, one level load.
TEST_F(WinScreenTest, ClaimPressedTwiceAndTapsDuringTheSpinActOnce) {
  WinUIControllerVorn* win = WinFrom(1);
  ASSERT_NE(win, nullptr);
  const int32_t before = Progress()->NumCoin();
  ASSERT_TRUE(WaitTappable(win->NoThankButton));
  const int loads = Count("load_new_level");
  Tap(win->ClaimButton);
  Tap(win->ClaimButton);
  ASSERT_TRUE(CloseAdvert(true));
  ASSERT_TRUE(win->IsSpinning());
  EXPECT_EQ(win->luckySpinAnimControllerVorn->timeSpin, 1);

  Frames(30);
  ASSERT_TRUE(WaitRewarded());  // a second advert could be shown now, if anything asked for one
  Tap(win->ClaimButton);
  Tap(win->NoThankButton);
  // And on the turning wheel itself.
  const Rect wheel = win->luckySpinAnimControllerVorn->Spiner->GetComponent<RectTransform>()->ScreenRect();
  engine.input().QueuePointerDown(wheel.Center());
  Frames(1);
  engine.input().QueuePointerUp(wheel.Center());
  Frames(2);
  EXPECT_FALSE(RunUntil([] { return AdOverlay::IsCardShown(); }, 1)) << "a tap during the spin asked for an advert";
  EXPECT_EQ(Count("load_new_level"), loads) << "a tap during the spin left the screen";
  EXPECT_TRUE(win->IsSpinning());
  EXPECT_EQ(win->luckySpinAnimControllerVorn->timeSpin, 1);

  ASSERT_TRUE(WaitPlayable(20));
  EXPECT_EQ(Count("load_new_level"), loads + 1);
  EXPECT_EQ(Progress()->NumCoin(), before + win->LastPrize());
  EXPECT_EQ(Progress()->CurLevel(), 2);
}

TEST_F(WinScreenTest, HomeDuringASpinKeepsThePrizeAndNeverLoadsALevelLater) {
  WinUIControllerVorn* win = WinFrom(1);
  ASSERT_NE(win, nullptr);
  const int32_t before = Progress()->NumCoin();
  SpinForAdvert(win);
  const int32_t prize = win->LastPrize();
  const int loads = Count("load_new_level");
  Advance(60);
  Tap(win->HomeButton);
  CloseAdvert(true, 2);  // the interstitial, when one is shown
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  EXPECT_EQ(Progress()->NumCoin(), before + prize);

  // Long past the wheel's stop and the two-second wait: nothing more happens.
  Frames(60 * 10);
  EXPECT_EQ(Count("load_new_level"), loads);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::WinPopup));
  EXPECT_EQ(Progress()->NumCoin(), before + prize);
  EXPECT_EQ(Progress()->CurLevel(), 2);
}

// A template missing its widgets: each missing path is named, a bad sector list keeps the default wheel,
// and the screen still opens and leaves without the game around it.
TEST_F(WinScreenTest, MissingWidgetsAreNamedAndTheScreenStillOpensAndLeaves) {
  Console::Capture capture;
  auto tpl = Template::FromJson(
      "test/BrokenWinUI",
      {{"name", "BrokenWinUI"},
       {"components",
        {{{"type", "RectTransform"}},
         {{"type", "WinUIControllerVorn"}, {"listTextSpin", {"Wheel/Label0"}}, {"listRewardStep", {5, "x4"}}}}}});
  SceneObject* root = tpl->Instantiate();
  auto* win = root->GetComponent<WinUIControllerVorn>();
  ASSERT_NE(win, nullptr);
  win->Init({});
  Frames(1);
  for (const char* path : {"\"HomeButton\"", "\"ClaimButton\"", "\"NoThankButton\"", "\"Wheel/Label0\""})
    EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("Win screen: no node at ") + path)) << path;
  for (const char* what : {"wheel animation", "coin bar", "princess image", "win effect"})
    EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("Win screen: no ") + what)) << what;
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "listRewardStep"));
  EXPECT_EQ(win->listRewardStep, (std::vector<int32_t>{5, 4, 3, 2, 3, 2, 4, 3}));

  win->OnNoThankButtonClick();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no gameplay controller"));
  EXPECT_FALSE(root->activeSelf());
}

// A sector's multiplier makes a prize of step × 100 coins: a step below 1 would take coins away and one
// above 21,474,836 would not fit, so a list holding one keeps the default wheel.
TEST_F(WinScreenTest, SectorMultipliersOutsideOneTo21474836KeepTheDefaultWheel) {
  const std::vector<int32_t> defaults = {5, 4, 3, 2, 3, 2, 4, 3};
  struct Case {
    nlohmann::json steps;
    std::vector<int32_t> expected;
  } cases[] = {
      {{5, 0}, defaults},
      {{5, -2}, defaults},
      {{5, 21474837}, defaults},
      {{1, 21474836}, {1, 21474836}},
  };
  for (const Case& c : cases) {
    Console::Capture capture;
    auto tpl = Template::FromJson(
        "test/WinSteps",
        {{"name", "WinSteps"},
         {"components",
          {{{"type", "RectTransform"}}, {{"type", "WinUIControllerVorn"}, {"listRewardStep", c.steps}}}}});
    SceneObject* root = tpl->Instantiate();
    auto* win = root->GetComponent<WinUIControllerVorn>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->listRewardStep, c.expected) << c.steps.dump();
    EXPECT_EQ(capture.Contains(LogLevel::Error, "listRewardStep"), c.expected == defaults) << c.steps.dump();
    SceneObject::DestroyImmediate(root);
  }
}

TEST(WinScreenLabels, ThePrizeLabelNamesCoinsAndTapesAndIsEmptyForNothing) {
  struct Case {
    int32_t coins, tapes;
    const char* label;
  };
  for (const Case& c :
       {Case{100, 0, "+100"}, Case{500, 2, "+500 +2 tapes"}, Case{200, 1, "+200 +1 tape"}, Case{0, 0, ""}})
    EXPECT_EQ(WinUIControllerVorn::PrizeLabel(c.coins, c.tapes), c.label) << c.coins << "/" << c.tapes;
}
