// The lucky-spin screen in the whole game: the free spin and its ten-minute countdown, the buttons kept quiet
// while the wheel turns, the special prize moving through the spin skins, the claim panel's double claim
// behind a rewarded advert, closing back to the screen it came from, and the wheel stopping with the drawn
// sector under the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../ui/ScreensWorld.h"
#include "platform/base/GameContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistration.h"
#include "rewards/ClaimSkinControllerVorn.h"
#include "rewards/ClaimSpinPopupControllerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "rewards/LuckySpinFlowVorn.h"
#include "rewards/RewardsRegistration.h"
#include "rewards/SpinRewardItemControllerVorn.h"
#include "rewards/SpinUIControllerVorn.h"
#include "rewards/TimerControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"

namespace {

using screenstest::ShownNow;

class SpinScreenTest : public screenstest::ScreensWorld {
 protected:
  SpinUIControllerVorn* OpenSpin(const UIParams& params = {}) {
    auto* spin = dynamic_cast<SpinUIControllerVorn*>(Manager()->OpenUI(UIConfigVorn::SpinPopup, params));
    Frames(40);  // the pop-in settles
    return spin;
  }
  // Runs frames until the wheel stops (a spin lasts 13 s).
  bool WaitSpinEnd(SpinUIControllerVorn* spin) {
    return RunUntil([spin] { return !spin->isSpinning(); }, 20);
  }
  // Taps a button that may be answered by an interstitial first; closes the interstitial when one comes.
  void TapThroughInterstitial(const Button* b) {
    Tap(b);
    if (RunUntil([] { return AdOverlay::IsCardShown(); }, 2)) CloseAdvert(true);
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == name;
    return n;
  }
  static std::string TimerText(SpinUIControllerVorn* spin) {
    return spin->FreeSpinTimer && spin->FreeSpinTimer->countDownText ? spin->FreeSpinTimer->countDownText->text : "";
  }
  static Vec2 Centre(const SceneObject* node) {
    Rect r = node->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

}  // namespace

TEST_F(SpinScreenTest, FreeSpinCountsDownTenMinutesThenComesBack) {
  StartWithAdverts();
  SpinUIControllerVorn* spin = OpenSpin();
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(Shown(UIConfigVorn::SpinPopup));
  EXPECT_TRUE(ShownNow(spin->SpinFreeButton)) << "a new player spins for free at once";
  EXPECT_FALSE(ShownNow(spin->WatchToSpinButton));
  EXPECT_FALSE(spin->timerGroup->activeInHierarchy());

  Tap(spin->SpinFreeButton);
  ASSERT_TRUE(spin->isSpinning());
  EXPECT_FALSE(ShownNow(spin->SpinFreeButton));
  EXPECT_TRUE(ShownNow(spin->WatchToSpinButton));
  EXPECT_TRUE(spin->timerGroup->activeInHierarchy());

  // Every second from 10:00 down to 00:01 is shown once, in order, and the free button stays away until
  // the countdown is over. Quarter-second frames keep the ten minutes short.
  std::vector<std::string> seen{TimerText(spin)};
  bool freeEarly = false;
  for (int frame = 0; frame < 4 * 605 && !ShownNow(spin->SpinFreeButton); ++frame) {
    engine.RunFrames(1, 0.25f);
    if (spin->ClaimSpinObject->IsOpen()) spin->ClaimSpinObject->Hide();  // the won coins are not the point here
    const std::string t = TimerText(spin);
    if (t != seen.back()) seen.push_back(t);
    if (ShownNow(spin->SpinFreeButton) && seen.back() != "00:01") freeEarly = true;
  }
  ASSERT_EQ(seen.size(), 600u);
  EXPECT_EQ(seen.front(), "10:00");
  EXPECT_EQ(seen[1], "09:59");
  EXPECT_EQ(seen[540], "01:00");
  EXPECT_EQ(seen.back(), "00:01");
  EXPECT_FALSE(freeEarly);
  EXPECT_TRUE(ShownNow(spin->SpinFreeButton));
  EXPECT_FALSE(ShownNow(spin->WatchToSpinButton));
  EXPECT_FALSE(spin->timerGroup->activeInHierarchy());
}

TEST_F(SpinScreenTest, TheCountdownGoesOnWhileTheScreenIsHidden) {
  StartWithAdverts();
  SpinUIControllerVorn* spin = OpenSpin({std::string()});
  ASSERT_NE(spin, nullptr);
  Tap(spin->SpinFreeButton);
  ASSERT_TRUE(WaitSpinEnd(spin));
  spin->ClaimSpinObject->Hide();
  Tap(spin->BackButton);
  if (AdOverlay::IsCardShown() || RunUntil([] { return AdOverlay::IsCardShown(); }, 2)) CloseAdvert(true);
  ASSERT_FALSE(Shown(UIConfigVorn::SpinPopup));

  engine.RunFrames(4 * 600, 0.25f);
  ASSERT_EQ(OpenSpin(), spin) << "the screen is built once";
  EXPECT_TRUE(ShownNow(spin->SpinFreeButton)) << "the countdown ended while the screen was closed";
  EXPECT_FALSE(ShownNow(spin->WatchToSpinButton));
}

TEST_F(SpinScreenTest, ButtonsAreQuietWhileTheWheelTurns) {
  StartWithAdverts();
  // Eight seconds of cooldown left: the free spin becomes due while an advert spin turns the wheel.
  Progress()->SetTimeSpin();
  Advance(592);
  SpinUIControllerVorn* spin = OpenSpin();
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(ShownNow(spin->WatchToSpinButton));
  EXPECT_EQ(TimerText(spin), "00:08");

  Tap(spin->WatchToSpinButton);
  EXPECT_EQ(Events("watch_spin"), 1);
  ASSERT_TRUE(CloseAdvert(true));
  ASSERT_TRUE(spin->isSpinning());
  const DateTime freeSpinTime = Progress()->TimeSpineFree();
  const int32_t spinsWithoutSkin = Progress()->CurNumSpinNoSkin();
  ASSERT_TRUE(WaitRewarded());
  Tap(spin->WatchToSpinButton);
  Frames(30);
  EXPECT_EQ(Events("watch_spin"), 1) << "the advert button is quiet while spinning";
  EXPECT_FALSE(AdOverlay::IsCardShown());

  ASSERT_TRUE(RunUntil([spin] { return ShownNow(spin->SpinFreeButton); }, 10));
  ASSERT_TRUE(spin->isSpinning()) << "the free spin came back before the wheel stopped";
  Tap(spin->SpinFreeButton);
  Tap(spin->BackButton);
  Frames(60);
  EXPECT_TRUE(Shown(UIConfigVorn::SpinPopup)) << "back does nothing while spinning";
  EXPECT_FALSE(AdOverlay::IsCardShown()) << "no interstitial for the ignored back press";
  EXPECT_EQ(Progress()->TimeSpineFree(), freeSpinTime) << "the free spin was not taken";
  EXPECT_EQ(spin->luckySpinAnim->timeSpin, 1);
  EXPECT_EQ(Progress()->CurNumSpinNoSkin(), spinsWithoutSkin) << "no second draw";
  EXPECT_TRUE(ShownNow(spin->SpinFreeButton)) << "still offered once the wheel stops";

  ASSERT_TRUE(WaitSpinEnd(spin));
}

TEST_F(SpinScreenTest, AnUnwatchedAdvertGivesNoSpin) {
  StartWithAdverts();
  Progress()->SetTimeSpin();
  SpinUIControllerVorn* spin = OpenSpin();
  ASSERT_NE(spin, nullptr);
  Tap(spin->WatchToSpinButton);
  ASSERT_TRUE(CloseAdvert(false));
  Frames(10);
  EXPECT_FALSE(spin->isSpinning());
  EXPECT_EQ(spin->luckySpinAnim->timeSpin, 0);
}

TEST_F(SpinScreenTest, TheSpecialPrizeGivesTheSpinSkinsInCatalogueOrderThenCoins) {
  StartWithAdverts();
  SpinUIControllerVorn* spin = OpenSpin();
  ASSERT_NE(spin, nullptr);
  // The catalogue's spin skins, in its order.
  ASSERT_EQ(spin->listSpecialSkinData.size(), 2u);
  EXPECT_EQ(spin->listSpecialSkinData[0].ID, "sunlord");
  EXPECT_EQ(spin->listSpecialSkinData[1].ID, "ember");
  size_t specialIndex = 0;
  while (specialIndex < spin->spinRewardDatas.ListReward.size() &&
         spin->spinRewardDatas.ListReward[specialIndex].giftType != GiftType::Special)
    ++specialIndex;
  ASSERT_LT(specialIndex, spin->spinRewardItems.size()) << "the wheel holds a special sector";
  SpinRewardItemControllerVorn* special = spin->spinRewardItems[specialIndex];
  EXPECT_EQ(special->mainIcon->sprite(), "sprites/skins/sunlord/avatar");
  EXPECT_FALSE(special->quantitiesText->gameObject()->activeSelf());

  // Spins (through the flow the buttons use) until the special sector pays; the chance is high here.
  auto winSkin = [&] {
    Progress()->SetCurNumSpinNoSkin(49);
    const int32_t before = Progress()->SpecialNum();
    for (int i = 0; i < 30 && Progress()->SpecialNum() == before; ++i) {
      spin->flow()->SpinSingle();
      ASSERT_TRUE(WaitSpinEnd(spin));
      Frames(2);
      spin->ClaimSpinObject->Hide();
    }
    ASSERT_EQ(Progress()->SpecialNum(), before + 1);
  };

  winSkin();
  const SkinDataVorn* sunlord = nullptr;
  for (const SkinDataVorn& s : Progress()->skinData.skindatas)
    if (s.ID == "sunlord") sunlord = &s;
  ASSERT_NE(sunlord, nullptr);
  EXPECT_FALSE(Progress()->IsEquipmentLocked(*sunlord));
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Skin), "sunlord");
  EXPECT_EQ(Progress()->CurNumSpinNoSkin(), 0);
  ASSERT_TRUE(Shown(UIConfigVorn::ClaimSkinPopup));
  auto* popup = Screen<ClaimSkinControllerVorn>(UIConfigVorn::ClaimSkinPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->AvartarCharacter->sprite(), "sprites/skins/sunlord/avatar");
  EXPECT_EQ(special->mainIcon->sprite(), "sprites/skins/ember/avatar") << "the display moves to the next skin";
  EXPECT_FALSE(spin->ClaimSpinObject->IsOpen()) << "a skin is not claimed as coins";

  Frames(40);
  Tap(popup->ClaimSkinButton);
  EXPECT_FALSE(Shown(UIConfigVorn::ClaimSkinPopup));
  EXPECT_TRUE(Shown(UIConfigVorn::SpinPopup));

  winSkin();
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Skin), "ember");
  EXPECT_EQ(popup->AvartarCharacter->sprite(), "sprites/skins/ember/avatar");
  // All spin skins given: the special sector shows and pays its own coins.
  EXPECT_EQ(special->mainIcon->sprite(), spin->spinRewardDatas.ListReward[specialIndex].Icon);
  EXPECT_TRUE(special->quantitiesText->gameObject()->activeSelf());
  EXPECT_EQ(special->quantitiesText->text, "+" + std::to_string(spin->spinRewardDatas.ListReward[specialIndex].value));
}

TEST_F(SpinScreenTest, ClaimPaysOnceAndClaimX2PaysDoubleOnlyForAWatchedAdvert) {
  StartWithAdverts();
  SpinUIControllerVorn* spin = OpenSpin();
  ASSERT_NE(spin, nullptr);
  ClaimSpinPopupControllerVorn* panel = spin->ClaimSpinObject;
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden when the screen opens";
  SpinRewardVorn fifty;
  fifty.value = 50;
  fifty.Icon = "sprites/gifts/coins_small";
  fifty.giftType = GiftType::Coin;

  const int32_t start = Progress()->NumCoin();
  panel->Claim(fifty);
  Frames(2);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  EXPECT_EQ(panel->CoinText->text, "+50");
  EXPECT_EQ(panel->IconSprite->sprite(), "sprites/gifts/coins_small");

  Tap(panel->ClaimBtnX2);
  ASSERT_TRUE(CloseAdvert(false));
  EXPECT_EQ(Progress()->NumCoin(), start);
  EXPECT_TRUE(panel->gameObject()->activeInHierarchy()) << "an advert closed early keeps the panel";

  ASSERT_TRUE(WaitRewarded());
  Tap(panel->ClaimBtnX2);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_EQ(Progress()->NumCoin(), start + 100);
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());

  // A plain claim pays there and then, with no advert in the way (the interstitial waits for Back); pressed
  // twice in a row, it pays once.
  panel->Claim(fifty);
  Frames(2);
  Tap(panel->ClaimBtn);
  Tap(panel->ClaimBtn);
  EXPECT_EQ(Progress()->NumCoin(), start + 150);
  EXPECT_FALSE(RunUntil([] { return AdOverlay::IsCardShown(); }, 1)) << "an interstitial answered the claim";
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
}

struct BackCase {
  bool withPrevious;
  bool homeShownAfter;
};

class SpinScreenBackTest : public SpinScreenTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SpinScreenBackTest, BackClosesAndReopensTheScreenItCameFrom) {
  StartWithAdverts();
  Manager()->CloseUI(UIConfigVorn::HomeMenu);
  ASSERT_FALSE(Shown(UIConfigVorn::HomeMenu));
  UIParams params;
  if (GetParam().withPrevious) params.push_back(UIConfigVorn::HomeMenu);
  SpinUIControllerVorn* spin = OpenSpin(params);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->previousUIName, GetParam().withPrevious ? UIConfigVorn::HomeMenu : "");
  TapThroughInterstitial(spin->BackButton);
  EXPECT_FALSE(Shown(UIConfigVorn::SpinPopup));
  EXPECT_EQ(Shown(UIConfigVorn::HomeMenu), GetParam().homeShownAfter);
}

INSTANTIATE_TEST_SUITE_P(Previous, SpinScreenBackTest, ::testing::Values(BackCase{true, true}, BackCase{false, false}));

TEST_F(SpinScreenTest, TheWheelStopsWithTheDrawnSectorUnderThePointer) {
  StartWithAdverts();
  SpinUIControllerVorn* spin = OpenSpin();
  ASSERT_NE(spin, nullptr);
  SceneObject* wheel = spin->luckySpinAnim->gameObject();
  SceneObject* pointer = wheel->parent()->FindOrNull("Pointer");
  ASSERT_NE(pointer, nullptr);
  const int sector = spin->luckySpinAnim->SectorAngle();
  ASSERT_EQ(sector, 45);

  // The angle (screen space) from the wheel's centre to each sector display; the nearest to the pointer's
  // direction is the one under it, and it must lie within its half sector.
  for (int n = 0; n < 6; ++n) {
    if (spin->ClaimSpinObject->IsOpen()) spin->ClaimSpinObject->Hide();
    if (Shown(UIConfigVorn::ClaimSkinPopup)) Manager()->CloseUI(UIConfigVorn::ClaimSkinPopup);
    spin->flow()->SpinSingle();
    ASSERT_TRUE(WaitSpinEnd(spin));
    const int drawn = static_cast<int>(spin->luckySpinAnim->currentAngle) / sector;
    const Vec2 c = Centre(wheel);
    const Vec2 p = Centre(pointer);
    const float pointerDeg = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / 3.14159265f;
    int under = -1;
    float best = 360;
    for (size_t i = 0; i < spin->spinRewardItems.size(); ++i) {
      const Vec2 s = Centre(spin->spinRewardItems[i]->gameObject());
      float d = std::atan2(s.y - c.y, s.x - c.x) * 180.0f / 3.14159265f - pointerDeg;
      d = std::fabs(std::remainder(d, 360.0f));
      if (d < best) {
        best = d;
        under = static_cast<int>(i);
      }
    }
    EXPECT_EQ(under, drawn) << "spin " << n;
    EXPECT_LT(best, sector / 2.0f) << "spin " << n;
    if (spin->ClaimSpinObject->IsOpen()) {
      EXPECT_EQ(spin->ClaimSpinObject->currentData()->value, spin->spinRewardDatas.ListReward[drawn].value);
    }
  }
}

TEST_F(SpinScreenTest, TheClaimSkinPopupShowsOnlyASkinItIsGiven) {
  StartWithAdverts();
  SkinDataVorn skin;
  skin.ID = "ember";
  skin.Avatar = "sprites/skins/ember/avatar";
  auto* popup = dynamic_cast<ClaimSkinControllerVorn*>(Manager()->OpenUI(UIConfigVorn::ClaimSkinPopup, {skin}));
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->AvartarCharacter, nullptr);
  EXPECT_EQ(popup->AvartarCharacter->sprite(), "sprites/skins/ember/avatar");
  // Without a skin the popup keeps what it showed; a parameter holding nothing is logged, not shown.
  Console::Capture log;
  Manager()->OpenUI(UIConfigVorn::ClaimSkinPopup);
  EXPECT_EQ(popup->AvartarCharacter->sprite(), "sprites/skins/ember/avatar");
  EXPECT_EQ(log.Count("ParamNull"), 0);
  Manager()->OpenUI(UIConfigVorn::ClaimSkinPopup, {std::any()});
  EXPECT_EQ(popup->AvartarCharacter->sprite(), "sprites/skins/ember/avatar");
  EXPECT_EQ(log.Count("ParamNull"), 1);
}

// The countdown's layout is authored on the template as "timerType" (the record's "type" names the component).
struct TimerLayoutCase {
  int timerType;
  const char* shown;
};

class SpinTimerLayoutTest : public ::testing::TestWithParam<TimerLayoutCase> {};

TEST_P(SpinTimerLayoutTest, TheAuthoredLayoutIsReadFromTheTemplate) {
  GameContext context;
  Engine engine;
  RegisterUiToolkitComponents();
  RegisterRewardsComponents();
  Console::Capture log;
  auto tpl = Template::FromJson("test/SpinTimer",
                                {{"name", "Timer"},
                                 {"components",
                                  {{{"type", "RectTransform"}},
                                   {{"type", "Text"}},
                                   {{"type", "TimerControllerVorn"}, {"timerType", GetParam().timerType}}}}});
  SceneObject* obj = tpl->Instantiate();
  auto* timer = obj->GetComponent<TimerControllerVorn>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(static_cast<int>(timer->type), GetParam().timerType);
  timer->CountDown(3725);
  ASSERT_NE(timer->countDownText, nullptr);
  EXPECT_EQ(timer->countDownText->text, GetParam().shown);
  EXPECT_FALSE(log.Contains("Template field error"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SpinTimerLayoutTest,
                         ::testing::Values(TimerLayoutCase{0, "01:02:05"}, TimerLayoutCase{1, "62:05"},
                                           TimerLayoutCase{2, "3725"}));

// Opened over the home screen, whose header shows through the dim, the back button overlaps none of the
// spin screen's parts and none of the home screen's, and the spin screen's parts stand apart, at the
// shipped screen size.
TEST_F(SpinScreenTest, TheBackButtonCoversNothingOfEitherScreenAndNoPartsOverlap) {
  StartWithAdverts();
  ASSERT_EQ(engine.ScreenSize(), (Vec2{540, 960}));
  auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
  ASSERT_NE(home, nullptr);
  Tap(home->SpinButton);
  ASSERT_TRUE(Shown(UIConfigVorn::SpinPopup));
  ASSERT_TRUE(Shown(UIConfigVorn::HomeMenu));
  auto* spin = Screen<SpinUIControllerVorn>(UIConfigVorn::SpinPopup);
  ASSERT_NE(spin, nullptr);
  Frames(40);  // the pop-in settles
  const Rect back = spin->BackButton->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GE(back.x, 0);
  EXPECT_GE(back.y, 0);
  EXPECT_LE(back.x + back.w, 540);

  auto overlaps = [&back](const Rect& r) {
    return back.x < r.x + r.w && r.x < back.x + back.w && back.y < r.y + r.h && r.y < back.y + back.h;
  };
  // Every part of the spin screen (the ribbon, the wheel, its buttons, the timer, the coin bar), shown or
  // not; and everything of the home screen in its header, its side columns and its Play button.
  std::vector<SceneObject*> parts;
  SceneObject* content = spin->BackButton->gameObject()->parent();
  for (int i = 0; i < content->childCount(); ++i)
    if (content->GetChild(i) != spin->BackButton->gameObject()) parts.push_back(content->GetChild(i));
  for (const char* path : {"Title", "LevelBox", "Strip", "PlayButton", "CoinBar"})
    parts.push_back(home->gameObject()->FindOrNull(path));
  for (const char* column : {"Columns/LeftGroup", "Columns/RightGroup"}) {
    SceneObject* group = home->gameObject()->FindOrNull(column);
    ASSERT_NE(group, nullptr) << column;
    for (int i = 0; i < group->childCount(); ++i) parts.push_back(group->GetChild(i));
  }
  int compared = 0;
  for (SceneObject* part : parts) {
    ASSERT_NE(part, nullptr);
    std::vector<RectTransform*> rects;
    part->GetComponentsInChildren(rects, true);
    for (RectTransform* r : rects) {
      ++compared;
      EXPECT_FALSE(overlaps(r->ScreenRect()))
          << "the back button covers " << r->gameObject()->name() << " of " << part->name();
    }
  }
  EXPECT_GT(compared, 20);

  // Nor do the spin screen's own parts run into each other (the free and the advert spin buttons share a
  // place: one of them is shown at a time).
  std::vector<std::pair<std::string, Rect>> own;
  for (SceneObject* part : parts)
    if (part->parent() == content) own.push_back({part->name(), part->GetComponent<RectTransform>()->ScreenRect()});
  own.push_back({"Pointer", content->FindOrNull("WheelGroup/Pointer")->GetComponent<RectTransform>()->ScreenRect()});
  for (size_t i = 0; i < own.size(); ++i)
    for (size_t j = i + 1; j < own.size(); ++j) {
      const std::string pair = own[i].first + "/" + own[j].first;
      if (pair == "SpinFreeButton/WatchToSpinButton" || pair == "WheelGroup/Pointer") continue;
      const Rect &a = own[i].second, &b = own[j].second;
      EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) << pair;
    }
}
