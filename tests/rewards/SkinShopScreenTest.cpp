// The skin and armour shop in the whole game: opened from the home screen's Skins button, one card per
// catalogue record; buying with and without the coins for it; advert items counted across runs, an advert
// closed early counting nothing; wearing, which redresses the hero on the home screen and in the next
// level; a skin won on the lucky spin (opened from here) owned here; the way back through an interstitial;
// and taps while the tower slides, or twice in a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ScreensWorld.h"
#include "battle/presentation/PlayerModel.h"
#include "platform/base/Console.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ArmorItemControllerVorn.h"
#include "rewards/ClaimSkinControllerVorn.h"
#include "rewards/ClaimSpinPopupControllerVorn.h"
#include "rewards/LuckySpinFlowVorn.h"
#include "rewards/RewardsRegistration.h"
#include "rewards/SkinItemControllerVorn.h"
#include "rewards/SkinUIControllerVorn.h"
#include "rewards/SpinUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"

namespace {

using screenstest::ShownNow;

class SkinShopTest : public screenstest::ScreensWorld {
 protected:
  HomeUIControllerVorn* Home() { return Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu); }
  // Opens the shop as a player does, through the home screen's Skins button, and lets the tower rise.
  SkinUIControllerVorn* OpenShop() {
    HomeUIControllerVorn* home = Home();
    if (!home || !WaitTappable(home->SkinButton)) return nullptr;
    Tap(home->SkinButton);
    auto* shop = Screen<SkinUIControllerVorn>(UIConfigVorn::SkinPopup);
    if (!shop || !RunUntil([shop] { return !shop->isAnimRuning; }, 2)) return nullptr;
    Frames(2);
    return shop;
  }
  static SkinItemControllerVorn* SkinCard(SkinUIControllerVorn* shop, const std::string& id) {
    for (SkinItemControllerVorn* c : shop->SkinItems)
      if (c && c->CurrentData.ID == id) return c;
    return nullptr;
  }
  static ArmorItemControllerVorn* ArmorCard(SkinUIControllerVorn* shop, const std::string& id) {
    for (ArmorItemControllerVorn* c : shop->ArmorItems)
      if (c && c->CurrentData.ID == id) return c;
    return nullptr;
  }
  const SkinDataVorn& SkinRecord(const std::string& id) {
    for (const SkinDataVorn& s : Progress()->skinData.skindatas)
      if (s.ID == id) return s;
    ADD_FAILURE() << "no skin " << id;
    return Progress()->skinData.skindatas.front();
  }
  // The worn look of a card: the worn frame and tag, and no wear button.
  template <class Card>
  static bool Worn(const Card* c) {
    return ShownNow(c->EquipedBox) && ShownNow(c->SelectedTag) && !ShownNow(c->EquipButton) && c->isSelected;
  }
  // Every body part of the figure wears the skin's pictures.
  static bool Dressed(const SceneObject* figure, const SkinDataVorn& skin) {
    const PlayerModel* model = figure ? figure->GetComponentInChildren<PlayerModel>(true) : nullptr;
    if (!model || model->meshRenderer.empty()) return false;
    for (const PlayerModel::SkinPart& p : model->meshRenderer)
      if (!p.renderer || p.renderer->sprite() != skin.SkinMat + "/" + p.part) return false;
    return true;
  }
  // Taps the back button and closes the interstitial when one comes; answers whether home came back.
  bool GoBack(SkinUIControllerVorn* shop) {
    Tap(shop->BackBtn);
    if (RunUntil([] { return AdOverlay::IsCardShown(); }, 1)) CloseAdvert(true);
    return WaitShown(UIConfigVorn::HomeMenu, 3);
  }
};

TEST_F(SkinShopTest, TheHomeSkinsButtonOpensOneCardPerRecordInCatalogueOrder) {
  StartWithAdverts();
  HomeUIControllerVorn* home = Home();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(WaitTappable(home->SkinButton));
  Tap(home->SkinButton);
  auto* shop = Screen<SkinUIControllerVorn>(UIConfigVorn::SkinPopup);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(Shown(UIConfigVorn::SkinPopup));
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu)) << "the shop replaces the home screen";

  // The tower rises from rest to 256 in half a second; the cards show only once it stands.
  EXPECT_TRUE(shop->isAnimRuning);
  EXPECT_FALSE(ShownNow(shop->ContentGroup));
  EXPECT_LT(shop->Tower->anchoredPosition().y, 100);
  Frames(40);
  EXPECT_FALSE(shop->isAnimRuning);
  EXPECT_TRUE(ShownNow(shop->ContentGroup));
  EXPECT_FLOAT_EQ(shop->Tower->anchoredPosition().y, 256);

  const auto& skins = Progress()->skinData.skindatas;
  const auto& armors = Progress()->armorData.datas;
  ASSERT_EQ(shop->SkinItems.size(), skins.size());
  ASSERT_EQ(shop->ArmorItems.size(), armors.size());
  for (size_t i = 0; i < skins.size(); ++i) EXPECT_EQ(shop->SkinItems[i]->CurrentData.ID, skins[i].ID) << i;
  for (size_t i = 0; i < armors.size(); ++i) EXPECT_EQ(shop->ArmorItems[i]->CurrentData.ID, armors[i].ID) << i;

  // A new player: the default skin worn, coin items priced, advert items counting, spin items earned by
  // adverts too, everything else locked.
  EXPECT_TRUE(Worn(shop->SkinItems[0]));
  EXPECT_EQ(shop->selectedSkinItem, shop->SkinItems[0]);
  EXPECT_FALSE(ShownNow(shop->SkinItems[0]->LockImage));
  SkinItemControllerVorn* ranger = SkinCard(shop, "ranger");
  EXPECT_TRUE(ShownNow(ranger->LockImage));
  EXPECT_TRUE(ShownNow(ranger->BuyButton));
  EXPECT_FALSE(ShownNow(ranger->WatchButton));
  EXPECT_EQ(ranger->PriceText->text, "500");
  EXPECT_FALSE(ranger->BuyButton->IsInteractable()) << "a new player cannot afford it";
  for (const char* id : {"frost", "sunlord"}) {
    SkinItemControllerVorn* card = SkinCard(shop, id);
    EXPECT_TRUE(ShownNow(card->WatchButton)) << id;
    EXPECT_FALSE(ShownNow(card->BuyButton)) << id;
    EXPECT_EQ(card->WatchText->text, "0/" + std::to_string(card->CurrentData.NumRewardVideo)) << id;
  }
  EXPECT_EQ(SkinCard(shop, "frost")->WatchText->text, "0/3");

  // The tabs mirror each other.
  EXPECT_TRUE(ShownNow(shop->SkinGroup));
  EXPECT_FALSE(ShownNow(shop->ArmorGroup));
  EXPECT_FALSE(shop->SkinButton->interactable);
  EXPECT_TRUE(shop->ArmorButton->interactable);
  EXPECT_EQ(shop->SkinText->color, Color(1, 1, 1, 1));
  EXPECT_EQ(shop->ArmorText->color, Color(0, 0, 0, 1));
  Tap(shop->ArmorButton);
  EXPECT_FALSE(ShownNow(shop->SkinGroup));
  EXPECT_TRUE(ShownNow(shop->ArmorGroup));
  EXPECT_TRUE(shop->SkinButton->interactable);
  EXPECT_FALSE(shop->ArmorButton->interactable);
  EXPECT_EQ(shop->SkinText->color, Color(0, 0, 0, 1));
  EXPECT_EQ(shop->ArmorText->color, Color(1, 1, 1, 1));
  EXPECT_TRUE(Worn(shop->ArmorItems[0]));
  EXPECT_TRUE(ShownNow(ArmorCard(shop, "plate")->WatchButton)) << "a spin armour is earned by adverts";
}

TEST_F(SkinShopTest, EveryCardLogsHowItsButtonsWereDecided) {
  StartGame();
  Progress()->SetNumCoin(600);
  Console::Capture log;
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  // Locked skins at 600 coins: ranger (500) affordable, crimson and royal not; the four advert skins cost
  // no coins. The worn knight says nothing; armour cards say nothing either.
  EXPECT_EQ(log.Count("Check coin 1"), 1);
  EXPECT_EQ(log.Count("Check coin 3"), 2);
  EXPECT_EQ(log.Count("Check coin 2"), 4);
  EXPECT_EQ(log.Count("Check coin 4"), 0);
}

TEST_F(SkinShopTest, BuyingWearsTheSkinAndRedrawsEveryCardForTheNewBalance) {
  StartWithAdverts();
  Progress()->SetNumCoin(520);
  const int32_t spentBefore = Progress()->GetAchievementProgress("SpendCoin");
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  SkinItemControllerVorn* ranger = SkinCard(shop, "ranger");
  ASSERT_TRUE(ranger->BuyButton->IsInteractable());
  EXPECT_FALSE(SkinCard(shop, "crimson")->BuyButton->IsInteractable());
  EXPECT_TRUE(ArmorCard(shop, "leather")->BuyButton->interactable) << "300 coins are covered";

  Tap(ranger->BuyButton);
  EXPECT_EQ(Progress()->NumCoin(), 20);
  EXPECT_EQ(Progress()->GetAchievementProgress("SpendCoin"), spentBefore + 500);
  EXPECT_FALSE(Progress()->IsEquipmentLocked(ranger->CurrentData));
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Skin), "ranger");
  EXPECT_TRUE(Worn(ranger));
  EXPECT_FALSE(ShownNow(ranger->LockImage));
  EXPECT_FALSE(ShownNow(ranger->BuyButton));
  EXPECT_EQ(shop->selectedSkinItem, ranger);
  SkinItemControllerVorn* knight = shop->SkinItems[0];
  EXPECT_FALSE(Worn(knight)) << "the skin worn before lost its worn mark";
  EXPECT_TRUE(ShownNow(knight->EquipButton));
  // Every coin card in both tabs costing more than 20 can no longer be bought.
  for (SkinItemControllerVorn* c : shop->SkinItems)
    if (c->IsLocked() && c->CurrentData.Type == UnlockType::Coin) {
      EXPECT_FALSE(c->BuyButton->interactable) << c->CurrentData.ID;
    }
  EXPECT_FALSE(ArmorCard(shop, "leather")->BuyButton->interactable);
  // The hero figure behind the shop redressed at once.
  EXPECT_TRUE(Dressed(Game()->ScreenFigure(), ranger->CurrentData));

  // A second tap on the same place buys nothing more.
  Tap(ranger->BuyButton);
  EXPECT_EQ(Progress()->NumCoin(), 20);
}

TEST_F(SkinShopTest, WithoutTheCoinsNothingIsBought) {
  StartWithAdverts();
  Progress()->SetNumCoin(499);
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  SkinItemControllerVorn* ranger = SkinCard(shop, "ranger");
  EXPECT_FALSE(ranger->BuyButton->IsInteractable());
  Tap(ranger->BuyButton);
  EXPECT_EQ(Progress()->NumCoin(), 499);
  EXPECT_TRUE(Progress()->IsEquipmentLocked(ranger->CurrentData));

  // The balance fell after the cards were drawn: the purchase is refused, not taken below zero.
  Progress()->SetNumCoin(600);
  shop->ResestSetupCardInfo();
  ASSERT_TRUE(ranger->BuyButton->IsInteractable());
  Progress()->SetNumCoin(100);
  Console::Capture log;
  ranger->OnBuyClick();
  EXPECT_EQ(Progress()->NumCoin(), 100);
  EXPECT_TRUE(Progress()->IsEquipmentLocked(ranger->CurrentData));
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Skin), "knight");
  EXPECT_FALSE(ranger->BuyButton->interactable) << "the card shows the balance it found";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "do not buy"));
}

TEST_F(SkinShopTest, AdvertsWatchedToTheEndCountAcrossRunsAndTheLastOneUnlocks) {
  StartWithAdverts();
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  SkinItemControllerVorn* frost = SkinCard(shop, "frost");
  ASSERT_EQ(frost->CurrentData.NumRewardVideo, 3);
  ASSERT_EQ(frost->WatchText->text, "0/3");

  Tap(frost->WatchButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_EQ(frost->WatchText->text, "1/3");
  ASSERT_TRUE(WaitRewarded());
  Tap(frost->WatchButton);
  ASSERT_TRUE(CloseAdvert(false));
  EXPECT_EQ(frost->WatchText->text, "1/3") << "an advert closed early counts nothing";
  EXPECT_EQ(Progress()->NumWatchShopPack("frost"), 1);

  // A new run of the game: the count is in the store.
  StartWithAdverts();
  shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  frost = SkinCard(shop, "frost");
  EXPECT_EQ(frost->WatchText->text, "1/3");
  Tap(frost->WatchButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_EQ(frost->WatchText->text, "2/3");
  EXPECT_TRUE(frost->IsLocked());
  EXPECT_TRUE(Worn(shop->SkinItems[0]));

  ASSERT_TRUE(WaitRewarded());
  Tap(frost->WatchButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(frost->IsLocked());
  EXPECT_TRUE(Worn(frost)) << "earned and worn at once";
  EXPECT_FALSE(ShownNow(frost->WatchButton));
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Skin), "frost");
  EXPECT_FALSE(Worn(shop->SkinItems[0])) << "the skin worn before lost its worn mark";
  EXPECT_EQ(shop->selectedSkinItem, frost);
  EXPECT_EQ(ArmorCard(shop, "chain")->WatchText->text, "0/3") << "another item's count is its own";
}

TEST_F(SkinShopTest, ASpinItemIsEarnedThroughItsWatchButton) {
  StartWithAdverts();
  Progress()->SetCurNumSpinNoSkin(0);
  for (int i = 0; i < 4; ++i) Progress()->WatchShopPack("plate");
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Tap(shop->ArmorButton);
  ArmorItemControllerVorn* plate = ArmorCard(shop, "plate");
  ASSERT_EQ(plate->CurrentData.Type, UnlockType::Spin);
  ASSERT_EQ(plate->WatchText->text, "4/5");
  Tap(plate->WatchButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(plate->IsLocked());
  EXPECT_TRUE(Worn(plate));
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Armor), "plate");
  EXPECT_FALSE(Worn(shop->ArmorItems[0]));
}

TEST_F(SkinShopTest, WearingRedressesTheHeroOnTheHomeScreenAndInTheNextLevel) {
  StartWithAdverts();
  Progress()->UnlockEquipment(SkinRecord("crimson"));
  Progress()->SelectEquipment(SkinRecord("knight"));
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  SkinItemControllerVorn* crimson = SkinCard(shop, "crimson");
  ASSERT_TRUE(ShownNow(crimson->EquipButton)) << "owned, not worn";
  Tap(crimson->EquipButton);
  EXPECT_TRUE(Worn(crimson));
  EXPECT_FALSE(Worn(shop->SkinItems[0]));
  EXPECT_TRUE(ShownNow(shop->SkinItems[0]->EquipButton));
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Skin), "crimson");
  EXPECT_EQ(shop->WornSkinPicture->sprite(), crimson->CurrentData.Avatar) << "the tower shows the worn look";

  ASSERT_TRUE(GoBack(shop));
  EXPECT_TRUE(Dressed(Game()->ScreenFigure(), crimson->CurrentData)) << "on the home screen";
  HomeUIControllerVorn* home = Home();
  ASSERT_TRUE(WaitTappable(home->PlayButton));
  Tap(home->PlayButton);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_TRUE(Dressed(Game()->player->gameObject(), crimson->CurrentData)) << "in the next level";
}

TEST_F(SkinShopTest, ASkinWonOnTheSpinOpenedFromHereIsOwnedHere) {
  StartWithAdverts();
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->SpinButton, nullptr);
  Tap(shop->SpinButton);
  EXPECT_FALSE(Shown(UIConfigVorn::SkinPopup));
  auto* spin = Screen<SpinUIControllerVorn>(UIConfigVorn::SpinPopup);
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(Shown(UIConfigVorn::SpinPopup));
  EXPECT_EQ(spin->previousUIName, UIConfigVorn::SkinPopup);

  Progress()->SetCurNumSpinNoSkin(49);
  for (int i = 0; i < 30 && Progress()->SpecialNum() == 0; ++i) {
    spin->flow()->SpinSingle();
    ASSERT_TRUE(RunUntil([spin] { return !spin->isSpinning(); }, 20));
    Frames(2);
    spin->ClaimSpinObject->Hide();
  }
  ASSERT_EQ(Progress()->SpecialNum(), 1);
  auto* claim = Screen<ClaimSkinControllerVorn>(UIConfigVorn::ClaimSkinPopup);
  ASSERT_NE(claim, nullptr);
  Frames(40);
  Tap(claim->ClaimSkinButton);
  Tap(spin->BackButton);
  if (RunUntil([] { return AdOverlay::IsCardShown(); }, 1)) CloseAdvert(true);
  ASSERT_TRUE(WaitShown(UIConfigVorn::SkinPopup, 3)) << "the spin returns to the shop";
  ASSERT_TRUE(RunUntil([shop] { return !shop->isAnimRuning; }, 2));
  SkinItemControllerVorn* sunlord = SkinCard(shop, "sunlord");
  EXPECT_FALSE(sunlord->IsLocked());
  EXPECT_FALSE(ShownNow(sunlord->WatchButton));
  EXPECT_TRUE(Worn(sunlord));
  EXPECT_FALSE(Worn(shop->SkinItems[0]));
}

TEST_F(SkinShopTest, BackGoesThroughAnInterstitialAndTheSinkingTowerToHome) {
  StartWithAdverts();
  SkinUIControllerVorn* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Advance(60);  // an interstitial is due
  Console::Capture log;
  Tap(shop->BackBtn);
  EXPECT_EQ(log.Count("Show Inter at 1"), 1);
  EXPECT_TRUE(shop->isAnimRuning);
  EXPECT_FALSE(ShownNow(shop->ContentGroup)) << "the cards go while the tower sinks";
  ASSERT_TRUE(CloseAdvert(true));
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu, 2));
  EXPECT_FALSE(Shown(UIConfigVorn::SkinPopup));
  EXPECT_FALSE(shop->isAnimRuning);
  EXPECT_FLOAT_EQ(shop->Tower->anchoredPosition().y, 0);
  EXPECT_EQ(log.Count("CloseUI"), 1);
  for (const auto& layer : Manager()->OpenedUI)
    for (BaseUIMenu* open : layer) EXPECT_NE(open, shop) << "closed through the manager";

  // Opened again, it starts over: the skin tab, the tower at rest, rising.
  Tap(Home()->SkinButton);
  ASSERT_TRUE(Shown(UIConfigVorn::SkinPopup));
  EXPECT_TRUE(shop->isAnimRuning);
  EXPECT_TRUE(shop->SkinTabShown());
}

TEST_F(SkinShopTest, TapsWhileTheTowerSlidesOrTwiceInARowActOnce) {
  StartWithAdverts();
  HomeUIControllerVorn* home = Home();
  ASSERT_TRUE(WaitTappable(home->SkinButton));
  Tap(home->SkinButton);
  auto* shop = Screen<SkinUIControllerVorn>(UIConfigVorn::SkinPopup);
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->isAnimRuning);

  // Back and the spin button during the opening slide do nothing; the cards cannot be reached yet.
  Console::Capture log;
  Tap(shop->BackBtn);
  Tap(shop->SpinButton);
  ASSERT_TRUE(RunUntil([shop] { return !shop->isAnimRuning; }, 2));
  EXPECT_TRUE(Shown(UIConfigVorn::SkinPopup));
  EXPECT_FALSE(Shown(UIConfigVorn::SpinPopup));
  EXPECT_EQ(log.Count("Show Inter"), 0);

  // The watch button pressed twice over one advert counts one advert.
  SkinItemControllerVorn* frost = SkinCard(shop, "frost");
  Tap(frost->WatchButton);
  Tap(frost->WatchButton);
  ASSERT_TRUE(CloseAdvert(true));
  Frames(10);
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_EQ(Progress()->NumWatchShopPack("frost"), 1);
  EXPECT_EQ(log.Count("Show reward at 1"), 1);

  // Back pressed twice: one interstitial request, one way home.
  Tap(shop->BackBtn);
  Tap(shop->BackBtn);
  if (RunUntil([] { return AdOverlay::IsCardShown(); }, 1)) CloseAdvert(true);
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu, 3));
  Frames(40);
  EXPECT_EQ(log.Count("Show Inter at 1"), 1);
  EXPECT_EQ(log.Count("CloseUI"), 1);
  int homeEntries = 0;
  for (BaseUIMenu* open : Manager()->OpenedUI[static_cast<int>(UILayer::Menu)]) homeEntries += open == home;
  EXPECT_EQ(homeEntries, 1);
}

}  // namespace
