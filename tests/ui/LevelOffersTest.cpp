// The offers made over a level that lies ready underneath, in the whole game: which levels get which
// offer, the bonus level played for a rewarded advert, the challenge's fee and the prize a win pays, the
// weapon taken into a level for an advert, skipping to the next level, going home, and taps that come
// twice or while an offer covers the gameplay screen.
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BonusLevelAskUIControllerVorn.h"
#include "ui/ChallengeAskUIControllerVorn.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/SelectWeaponPopup.h"

namespace {
// Level numbers of the stored level database with the kind a test needs.
constexpr int kBonusLevel = 7;
constexpr int kHardLevel = 8;       // the smaller prize
constexpr int kLateHardLevel = 13;  // the bigger prize
constexpr int kNormalLevel = 3;     // the first with a weapon offer

using Bonus = BonusLevelAskUIControllerVorn;
using Challenge = ChallengeAskUIControllerVorn;

class LevelOffersTest : public screenstest::ScreensWorld {
 protected:
  // Starts `level` from the home screen, with `coins` when given, and waits until its play begins (the
  // camera tour is over and the offers of the level have opened).
  void PlayFrom(int level, int32_t coins = -1) {
    StartGame(level);
    if (coins >= 0) Progress()->SetNumCoin(coins);
    Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
    ASSERT_TRUE(RunUntil([] { return Game()->Interactable(); }, 15)) << "level " << level << " never started";
    Frames(2);
  }
  static Bonus* BonusOffer() { return Screen<Bonus>(UIConfigVorn::AskToPlayBonusPopup); }
  static Challenge* ChallengeOffer() { return Screen<Challenge>(UIConfigVorn::AskToPlayHardPopup); }
  static SelectWeaponPopup* WeaponOffer() { return Screen<SelectWeaponPopup>(UIConfigVorn::SelectWeapon); }
  static GameplayUIControllerVorn* Hud() { return Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu); }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == event ? 1 : 0;
    return n;
  }
  bool AdvertReady() {
    return RunUntil(
        [] { return !AdsController::State().isShowing && AdsController::Ins()->IsRewardedVideoAvailable(); }, 5);
  }
  // Waits until the weapon cards have slid in and No thanks has grown in.
  bool WeaponOfferSettled() {
    SelectWeaponPopup* offer = WeaponOffer();
    return offer && RunUntil([offer] { return offer->noThankButton->transform().localScale().x >= 1; }, 5);
  }
  static float CardX(const Button* card) {
    return card->gameObject()->GetComponent<RectTransform>()->anchoredPosition().x;
  }
  static const WeaponDataVorn* HeroWeapon() { return Game()->player->playerAnimationController->CurrentWeaponData(); }
};

struct KindCase {
  int level;
  bool weapon, bonus, challenge;
};

TEST_F(LevelOffersTest, EachOfferOpensOnItsLevelKindsOnly) {
  const KindCase cases[] = {
      {1, false, false, false}, {2, false, false, false},         {kNormalLevel, true, false, false},
      {5, true, false, false},  {kBonusLevel, true, true, false}, {kHardLevel, true, false, true},
      {9, true, false, false},  // Vertical
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    PlayFrom(c.level);
    EXPECT_EQ(Shown(UIConfigVorn::SelectWeapon), c.weapon);
    EXPECT_EQ(Shown(UIConfigVorn::AskToPlayBonusPopup), c.bonus);
    EXPECT_EQ(Shown(UIConfigVorn::AskToPlayHardPopup), c.challenge);
  }
}

TEST_F(LevelOffersTest, TheBonusLevelIsPlayedOnlyForAWatchedAdvert) {
  PlayFrom(kBonusLevel);
  Bonus* offer = BonusOffer();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(WaitTappable(offer->playButton));

  // Closed early: the offer stays over the level.
  Tap(offer->playButton);
  EXPECT_EQ(Count("play_challenge_level"), 1);
  ASSERT_TRUE(CloseAdvert(false));
  Frames(10);
  EXPECT_TRUE(Shown(UIConfigVorn::AskToPlayBonusPopup));

  // No advert to show at all: the offer stays too.
  ASSERT_TRUE(AdvertReady());
  Reachability::SetForcedOffline(true);
  Tap(offer->playButton);
  Frames(10);
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_TRUE(Shown(UIConfigVorn::AskToPlayBonusPopup));
  EXPECT_EQ(Count("play_challenge_level"), 2);
  Reachability::SetForcedOffline(false);

  // Watched to the end: the offer goes and the bonus level, still the same, is played.
  ASSERT_TRUE(AdvertReady());
  Tap(offer->playButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(Shown(UIConfigVorn::AskToPlayBonusPopup));
  EXPECT_EQ(Progress()->CurLevel(), kBonusLevel);
  EXPECT_TRUE(Game()->IsPlayingGame);
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_EQ(Count("load_new_level"), 1);
}

TEST_F(LevelOffersTest, ADoubleTapOnAcceptAsksAndPaysOnce) {
  PlayFrom(kBonusLevel);
  Bonus* bonus = BonusOffer();
  ASSERT_TRUE(AdvertReady());
  // Two clicks in one frame, before the advert has come up.
  bonus->playButton->onClick.Invoke();
  bonus->playButton->onClick.Invoke();
  EXPECT_EQ(Count("play_challenge_level"), 1);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(Shown(UIConfigVorn::AskToPlayBonusPopup));

  PlayFrom(kHardLevel, 250);
  Challenge* challenge = ChallengeOffer();
  challenge->playButton->onClick.Invoke();
  challenge->playButton->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(Progress()->NumCoin(), 150);
  EXPECT_FALSE(Shown(UIConfigVorn::AskToPlayHardPopup));
}

struct FeeCase {
  int32_t coins;
  bool coinGroup;  // else the free-play group
  int32_t after;
};

TEST_F(LevelOffersTest, TheFeeIsTakenOnlyFromAPlayerWhoHasIt) {
  for (const FeeCase& c : {FeeCase{99, false, 99}, FeeCase{100, true, 0}, FeeCase{250, true, 150}}) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins");
    PlayFrom(kHardLevel, c.coins);
    Challenge* offer = ChallengeOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->coinGroup->activeSelf(), c.coinGroup);
    EXPECT_EQ(offer->videoGroup->activeSelf(), !c.coinGroup);
    EXPECT_EQ(offer->feeText->text, "100");
    ASSERT_TRUE(WaitTappable(offer->playButton));
    Tap(offer->playButton);
    EXPECT_FALSE(Shown(UIConfigVorn::AskToPlayHardPopup));
    EXPECT_EQ(Progress()->NumCoin(), c.after);
    EXPECT_TRUE(Game()->ChallengeAccepted());
    EXPECT_EQ(Progress()->CurLevel(), kHardLevel);
    EXPECT_FALSE(AdOverlay::IsCardShown()) << "the challenge costs coins, never an advert";
  }
}

struct SkipCase {
  int level;
  const std::string* offer;
};

TEST_F(LevelOffersTest, SkipLoadsTheNextLevelAndPaysNothing) {
  for (const SkipCase& c : {SkipCase{kBonusLevel, &UIConfigVorn::AskToPlayBonusPopup},
                            SkipCase{kHardLevel, &UIConfigVorn::AskToPlayHardPopup}}) {
    SCOPED_TRACE(*c.offer);
    PlayFrom(c.level, 300);
    const int loads = Count("load_new_level");
    Button* skip = c.level == kBonusLevel ? BonusOffer()->skipButton : ChallengeOffer()->skipButton;
    ASSERT_TRUE(WaitTappable(skip));
    Tap(skip);
    EXPECT_FALSE(Shown(*c.offer));
    EXPECT_EQ(Progress()->CurLevel(), c.level + 1);
    ASSERT_TRUE(RunUntil([] { return Game()->Interactable(); }, 15));
    EXPECT_EQ(Count("load_new_level"), loads + 1);
    EXPECT_EQ(Hud()->LevelText->text, "Level " + std::to_string(c.level + 1));
    EXPECT_EQ(Progress()->NumCoin(), 300);
  }
}

TEST_F(LevelOffersTest, AHardWinPaysTheCoinsAndTapesTheOfferShowed) {
  for (int level : {kHardLevel, kLateHardLevel}) {
    SCOPED_TRACE("level " + std::to_string(level));
    PlayFrom(level, 100);
    Challenge* offer = ChallengeOffer();
    const std::string coins = offer->coinText->text, tapes = offer->vHSText->text;
    EXPECT_EQ(coins, level == kHardLevel ? "200" : "500");
    EXPECT_EQ(tapes, level == kHardLevel ? "1" : "2");
    Tap(offer->playButton);
    ASSERT_EQ(Progress()->NumCoin(), 0);

    const int32_t tapesBefore = Progress()->NumVHS();
    // The last change of the balance is the win's (chests pay on the way).
    int32_t balance = Progress()->NumCoin(), lastStep = 0;
    const auto id = Progress()->OnNumCoinChange.Add([&](int32_t now) {
      lastStep = now - balance;
      balance = now;
    });
    const bool won = WinLevel();
    Progress()->OnNumCoinChange.Remove(id);
    ASSERT_TRUE(won);
    EXPECT_EQ(std::to_string(lastStep), coins);
    EXPECT_EQ(std::to_string(Progress()->NumVHS() - tapesBefore), tapes);
  }
}

TEST_F(LevelOffersTest, AHardLevelPlayedWithoutAcceptingPaysNoTapes) {
  PlayFrom(kHardLevel);
  // The offer went without an answer (closed from outside): the level is played as it stands.
  Manager()->CloseUI(UIConfigVorn::AskToPlayHardPopup);
  const int32_t tapes = Progress()->NumVHS();
  ASSERT_TRUE(WinLevel());
  EXPECT_FALSE(Game()->ChallengeAccepted());
  EXPECT_EQ(Progress()->NumVHS(), tapes);
  // An acceptance is for its level only: a Normal level ignores it and the next load forgets it.
  PlayFrom(kNormalLevel);
  Game()->AcceptChallenge();
  EXPECT_FALSE(Game()->ChallengeAccepted());
}

TEST_F(LevelOffersTest, HomeFromTheBonusOfferLeavesTheLevelAndEveryOfferBehind) {
  PlayFrom(kBonusLevel);
  ASSERT_TRUE(Shown(UIConfigVorn::SelectWeapon)) << "the weapon offer stands under the bonus offer";
  Bonus* offer = BonusOffer();
  ASSERT_TRUE(WaitTappable(offer->backButton));
  Advance(60);  // past the wait between interstitials
  Tap(offer->backButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(Game()->IsPlayingGame);
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
  for (const std::string* name :
       {&UIConfigVorn::AskToPlayBonusPopup, &UIConfigVorn::SelectWeapon, &UIConfigVorn::GameplayMenu})
    EXPECT_FALSE(Shown(*name)) << *name;
  EXPECT_EQ(Progress()->CurLevel(), kBonusLevel);
  EXPECT_FALSE(Game()->Interactable());
}

TEST_F(LevelOffersTest, TheGameplayScreensHomeIsCoveredWhileAnOfferIsUp) {
  PlayFrom(kHardLevel);
  Advance(60);
  Tap(Hud()->HomeButton);
  Frames(30);
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_TRUE(Shown(UIConfigVorn::AskToPlayHardPopup));
  EXPECT_TRUE(Game()->IsPlayingGame);
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
}

TEST_F(LevelOffersTest, AWeaponIsTakenIntoTheLevelOnlyForAWatchedAdvert) {
  PlayFrom(kNormalLevel);
  SelectWeaponPopup* offer = WeaponOffer();
  ASSERT_TRUE(WeaponOfferSettled());
  const int32_t power = Game()->Player()->PlayerHP();

  Tap(offer->selectWeapon1Button);
  ASSERT_TRUE(CloseAdvert(false));
  Frames(10);
  EXPECT_TRUE(Shown(UIConfigVorn::SelectWeapon));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power);
  EXPECT_EQ(HeroWeapon(), nullptr);

  ASSERT_TRUE(AdvertReady());
  Reachability::SetForcedOffline(true);
  Tap(offer->selectWeapon1Button);
  Frames(10);
  EXPECT_TRUE(Shown(UIConfigVorn::SelectWeapon));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power);
  Reachability::SetForcedOffline(false);

  // Two clicks in one frame: one advert, one weapon, two more power once.
  ASSERT_TRUE(AdvertReady());
  offer->selectWeapon2Button->onClick.Invoke();
  offer->selectWeapon2Button->onClick.Invoke();
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_FALSE(Shown(UIConfigVorn::SelectWeapon));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power + 2);
  ASSERT_NE(HeroWeapon(), nullptr);
  EXPECT_EQ(HeroWeapon()->ID, Progress()->weaponData.datas[static_cast<size_t>(offer->randWeapon2)].ID);
  // The buttons went back to the side, so the next opening slides them in again.
  EXPECT_FLOAT_EQ(CardX(offer->selectWeapon2Button), offer->startPosWeapon2.x);

  // The weapon is the hero's for this level only, and never stored as worn.
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Weapon), "");
  Game()->LoadNewLevel();
  ASSERT_TRUE(RunUntil([] { return Game()->Interactable(); }, 15));
  EXPECT_EQ(HeroWeapon(), nullptr);
}

TEST_F(LevelOffersTest, TheWeaponsSlideInAndNoThanksGrowsInLate) {
  PlayFrom(kNormalLevel);
  SelectWeaponPopup* offer = WeaponOffer();
  ASSERT_NE(offer, nullptr);
  // Opened during the level's set-up: by the end of the camera tour the cards have arrived.
  EXPECT_FLOAT_EQ(CardX(offer->selectWeapon1Button), offer->showPosWeapon1.x);
  EXPECT_FLOAT_EQ(CardX(offer->selectWeapon2Button), offer->showPosWeapon2.x);
  const auto& weapons = Progress()->weaponData.datas;
  EXPECT_EQ(offer->WeaponImage1->sprite(), weapons[static_cast<size_t>(offer->randWeapon1)].Avatar);
  EXPECT_EQ(offer->WeaponName2->text, weapons[static_cast<size_t>(offer->randWeapon2)].Name);

  // Reopened: the cards start at the sides again, and No thanks is nothing until 1.5 s have passed.
  Manager()->OpenUI(UIConfigVorn::SelectWeapon);
  EXPECT_FLOAT_EQ(CardX(offer->selectWeapon1Button), offer->startPosWeapon1.x);
  EXPECT_EQ(offer->noThankButton->transform().localScale().x, 0);
  Frames(40);
  EXPECT_FLOAT_EQ(CardX(offer->selectWeapon1Button), offer->showPosWeapon1.x);
  EXPECT_FLOAT_EQ(CardX(offer->selectWeapon2Button), offer->showPosWeapon2.x);
  Frames(50);  // 1.5 s
  EXPECT_LT(offer->noThankButton->transform().localScale().x, 0.2f);
  ASSERT_TRUE(WeaponOfferSettled());

  const int32_t power = Game()->Player()->PlayerHP();
  Tap(offer->noThankButton);
  EXPECT_FALSE(Shown(UIConfigVorn::SelectWeapon));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power);
  EXPECT_EQ(HeroWeapon(), nullptr);
  EXPECT_FALSE(AdOverlay::IsCardShown());
}

TEST_F(LevelOffersTest, ACatalogueOfOneWeaponOffersItOnBothCards) {
  StartGame(kNormalLevel);
  Progress()->weaponData.datas.resize(1);
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  ASSERT_TRUE(WaitShown(UIConfigVorn::SelectWeapon));
  SelectWeaponPopup* offer = WeaponOffer();
  EXPECT_EQ(offer->randWeapon1, 0);
  EXPECT_EQ(offer->randWeapon2, 0);
  EXPECT_EQ(offer->WeaponImage2->sprite(), Progress()->weaponData.datas[0].Avatar);

  // With no weapon at all there is nothing to offer: the offer does not stay up.
  Progress()->weaponData.datas.clear();
  Manager()->OpenUI(UIConfigVorn::SelectWeapon);
  EXPECT_FALSE(Shown(UIConfigVorn::SelectWeapon));
}

TEST_F(LevelOffersTest, AnOfferStillUpWhenAnotherLevelIsBuiltCloses) {
  PlayFrom(kNormalLevel);
  ASSERT_TRUE(Shown(UIConfigVorn::SelectWeapon));
  // A level below the third has no weapon offer: the one left from level 3 must not stand over it.
  Game()->JumpLevel(1);
  ASSERT_TRUE(RunUntil([] { return Game()->Interactable(); }, 15));
  EXPECT_FALSE(Shown(UIConfigVorn::SelectWeapon));
  // One opened by the build itself stays.
  Game()->JumpLevel(4);
  ASSERT_TRUE(RunUntil([] { return Game()->Interactable(); }, 15));
  EXPECT_TRUE(Shown(UIConfigVorn::SelectWeapon));
}
}  // namespace
