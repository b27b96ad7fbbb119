// The weapon roster and the tape screen in the whole game: the roster's cards read the store at every
// opening, only owned weapons can be picked and the pick goes into the hero's hand for the next levels
// without being stored; the unlock button leads to the tape screen, which spends one tape for a weapon not
// yet owned (coins once all are owned), offers more spins only for a watched advert and at most
// MAX_SPIN_COUNT times, ignores taps while its roulette runs, and goes back to the screen it was given.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../ui/ScreensWorld.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "battle/presentation/PlayerModel.h"
#include "platform/base/Console.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ClaimVHSPopupControllerVorn.h"
#include "rewards/ItemWeaponControllerVorn.h"
#include "rewards/RewardsRegistration.h"
#include "rewards/UpgradeWeaponUIControllerVorn.h"
#include "rewards/VHSGiftControllerVorn.h"
#include "rewards/WeaponQualityControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"

namespace {

using screenstest::ShownNow;

// The helpers look screens up by name and weapons by their place in the progress data. That one
// index serves throughout the tests: `Weapons()[2]` is the weapon on `roster->cards[2]`, and a
// `CarriedWeapon()` of 5 means `Weapons()[5]`, the staff. Changing the order of the weapon data
// therefore changes what the literal indices below mean.
class WeaponScreensTest : public screenstest::ScreensWorld {
 protected:
  static HomeUIControllerVorn* Home() { return Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu); }
  static UpgradeWeaponUIControllerVorn* Roster() {
    return Screen<UpgradeWeaponUIControllerVorn>(UIConfigVorn::WeaponUpgradePopup);
  }
  static VHSGiftControllerVorn* Tapes() { return Screen<VHSGiftControllerVorn>(UIConfigVorn::VHSPopup); }
  static const std::vector<WeaponDataVorn>& Weapons() { return Progress()->weaponData.datas; }
  // Unlocks through the progress store, as the game would. An id that matches no weapon unlocks
  // nothing and reports nothing, so a misspelt id shows up later as a wrong count or a locked
  // card.
  static void Own(const std::string& id) {
    for (const WeaponDataVorn& w : Weapons())
      if (w.ID == id) Progress()->UnlockEquipment(w);
  }
  // Works only from home, since it presses home's own button; a test that has just left another
  // screen first runs frames to let home settle.
  UpgradeWeaponUIControllerVorn* OpenRoster() {
    Tap(Home()->WeaponButton);
    Frames(40);
    return Roster();
  }
  // Opens the tape screen directly instead of through a button. The first entry of `params` is the
  // screen that Back returns to, home by default. The result is null when the opened screen is not
  // a tape screen.
  VHSGiftControllerVorn* OpenTapes(const UIParams& params = {UIConfigVorn::HomeMenu}) {
    auto* tapes = dynamic_cast<VHSGiftControllerVorn*>(Manager()->OpenUI(UIConfigVorn::VHSPopup, params));
    Frames(40);  // the pop-in settles
    return tapes;
  }
  // Plays a tape and waits for the roulette to stop.
  void PlayTape(VHSGiftControllerVorn* tapes) {
    // Needs a tape and at least one locked weapon for the roulette to start. Without them
    // `IsRolling()` is already false and the wait below ends at once, so callers must check the
    // outcome themselves.
    Tap(tapes->PlayTapeButton);
    // A failed ASSERT here leaves this helper, not the test that called it; the caller goes on
    // with its own checks.
    ASSERT_TRUE(RunUntil([tapes] { return !tapes->IsRolling(); }, 5));
    Frames(2);
  }
  static int OwnedCount() {
    int n = 0;
    // A negated bool adds 1 for an unlocked weapon and 0 for a locked one.
    for (const WeaponDataVorn& w : Weapons()) n += !Progress()->IsEquipmentLocked(w);
    return n;
  }
};

TEST_F(WeaponScreensTest, RosterBuildsItsCardsOnceAndRereadsOwnershipAtEveryOpening) {
  StartGame();
  UpgradeWeaponUIControllerVorn* roster = OpenRoster();
  ASSERT_NE(roster, nullptr);
  EXPECT_TRUE(Shown(UIConfigVorn::WeaponUpgradePopup));
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu)) << "the roster replaces home";
  // The size is asserted first because the tests index cards by weapon number.
  ASSERT_EQ(roster->cards.size(), Weapons().size());
  for (ItemWeaponControllerVorn* card : roster->cards) {
    SCOPED_TRACE(card->CurrentData.ID);
    EXPECT_FALSE(ShownNow(card->WeaponIcon)) << "a new player owns no weapon";
    EXPECT_FALSE(ShownNow(card->itemBtn));
    EXPECT_TRUE(ShownNow(card->lockMark));
    EXPECT_EQ(card->bgImage->sprite(), card->bgLockSprite);
  }
  EXPECT_FALSE(ShownNow(roster->weaponInfors));
  EXPECT_FALSE(ShownNow(roster->Upgrade));

  // A copy of the pointers, not of the cards, so that the comparison after reopening checks
  // identity: rebuilt cards would have other addresses even with equal contents.
  const std::vector<ItemWeaponControllerVorn*> first = roster->cards;
  Tap(roster->BackBtn);
  ASSERT_TRUE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::WeaponUpgradePopup));
  // Owned behind the screen's back: the next opening shows it, with the same cards.
  prefs.SetInt("IS_LOCKEDWeapon" + Weapons()[2].ID, 0);
  // The unlock above was written straight into the preferences, so `UnlockEquipment` did not run.
  // If the new state appears on the card, it was read from the store during the next opening.
  Frames(70);
  roster = OpenRoster();
  EXPECT_EQ(roster->cards, first) << "the cards are built once";
  ItemWeaponControllerVorn* owned = roster->cards[2];
  EXPECT_TRUE(ShownNow(owned->WeaponIcon));
  EXPECT_TRUE(ShownNow(owned->itemBtn));
  EXPECT_TRUE(ShownNow(owned->dmgFrame));
  EXPECT_FALSE(ShownNow(owned->lockMark));
  EXPECT_EQ(owned->WeaponIcon->sprite(), Weapons()[2].Avatar);
  // Quality counts from 1 and the sprites from 0, so a quality of 4 uses `bgSprites[3]`.
  EXPECT_EQ(owned->bgImage->sprite(), owned->bgSprites[static_cast<size_t>(Weapons()[2].Quality - 1)])
      << "an owned card shows its rarity";
  // A neighbouring card stays locked, which shows that ownership is read per weapon and not for
  // the roster as a whole.
  EXPECT_FALSE(ShownNow(roster->cards[1]->itemBtn));
}

TEST_F(WeaponScreensTest, OnlyOwnedWeaponsArePickedAndThePickIsCarriedIntoLevelsWithoutBeingStored) {
  StartGame();
  Own("axe");
  Own("staff");
  // The listener is added after the two unlocks, so the count starts at 0 whatever events those
  // may raise.
  int changes = 0;
  Progress()->OnChangeEquipment.Add([&changes] { ++changes; });
  UpgradeWeaponUIControllerVorn* roster = OpenRoster();
  ASSERT_NE(roster, nullptr);
  // Sword, axe and staff sit at 0, 1 and 5; the sword is left locked on purpose. The same numbers
  // are expected from `CarriedWeapon()` further down.
  ItemWeaponControllerVorn* sword = roster->cards[0];
  ItemWeaponControllerVorn* axe = roster->cards[1];
  ItemWeaponControllerVorn* staff = roster->cards[5];
  EXPECT_FALSE(roster->weaponInfors->activeInHierarchy()) << "nothing picked yet";

  Tap(sword->itemBtn);  // a locked card has no button to press
  EXPECT_FALSE(sword->isSelected);
  EXPECT_EQ(changes, 0);
  // -1 stands for no weapon in hand, distinct from 0, which is the sword.
  EXPECT_EQ(Game()->CarriedWeapon(), -1);

  // One tap has to reach four places: the card's tag, the change event, the weapon carried by the
  // game and the roster's info panel.
  Tap(axe->itemBtn);
  EXPECT_TRUE(axe->isSelected);
  EXPECT_TRUE(ShownNow(axe->selectedTag));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Game()->CarriedWeapon(), 1);
  EXPECT_TRUE(roster->weaponInfors->activeInHierarchy());
  EXPECT_EQ(roster->WeaponText->text, "Battle Axe");
  // Without this rule a repeated tap would raise `OnChangeEquipment` again and make its listeners
  // redo their work.
  Tap(axe->itemBtn);
  EXPECT_EQ(changes, 1) << "picking the picked card again does nothing";

  // Picking another card must also clear the old one; the two flags are checked separately because
  // the tag is what the player sees and `isSelected` is what the code reads.
  Tap(staff->itemBtn);
  EXPECT_TRUE(staff->isSelected);
  EXPECT_FALSE(axe->isSelected);
  EXPECT_FALSE(ShownNow(axe->selectedTag)) << "one pick at a time";
  EXPECT_EQ(Game()->CarriedWeapon(), 5);
  EXPECT_EQ(roster->WeaponText->text, "Fire Staff");
  EXPECT_EQ(Progress()->SelectedEquipmentID(EquipmentType::Weapon), "");
  EXPECT_FALSE(prefs.HasKey("SELECTED_WEAPON")) << "the pick is not stored";

  // Reopened, the roster shows the weapon in hand; then the next level starts with it.
  Tap(roster->BackBtn);
  Frames(70);
  roster = OpenRoster();
  // The `staff` pointer taken before closing is still good because the roster keeps its cards
  // between openings. As nothing was stored, the selection can only be restored from what the game
  // holds in memory.
  EXPECT_TRUE(staff->isSelected);
  EXPECT_EQ(roster->selectedItem, staff);
  Tap(roster->BackBtn);
  Frames(70);
  Tap(Home()->PlayButton);
  ASSERT_TRUE(WaitPlayable());
  const WeaponDataVorn* inHand = Game()->player->playerAnimationController->CurrentWeaponData();
  ASSERT_NE(inHand, nullptr) << "the hero starts the level with the weapon picked";
  EXPECT_EQ(inHand->ID, "staff");
  const PlayerModel* model = Game()->player->playerModelController;
  ASSERT_NE(model, nullptr);
  // The hero has one model per weapon, in the order of the weapon data. The size is asserted
  // before index 5 is read below, since a shorter list would make that read run out of bounds.
  ASSERT_EQ(model->weaponCharacter.size(), Weapons().size());
  EXPECT_TRUE(model->weaponCharacter[5] && model->weaponCharacter[5]->activeSelf()) << "and shows it in his hand";
}

TEST_F(WeaponScreensTest, TheTapeScreenGoesBackToTheScreenItWasOpenedFrom) {
  StartGame();
  // Set before the roster opens, so the label checked next must pick the number up during the
  // opening.
  Progress()->SetNumVHS(3);
  UpgradeWeaponUIControllerVorn* roster = OpenRoster();
  EXPECT_EQ(roster->tapeCountText->text, "3") << "the unlock button shows the tapes in hand";
  Tap(roster->UnlockNewWeapon);
  Frames(40);
  VHSGiftControllerVorn* tapes = Tapes();
  ASSERT_NE(tapes, nullptr);
  EXPECT_TRUE(Shown(UIConfigVorn::VHSPopup));
  EXPECT_FALSE(Shown(UIConfigVorn::WeaponUpgradePopup));
  // The roster passes its own name when it opens the tape screen; Back depends on this field.
  EXPECT_EQ(tapes->previousUIName, UIConfigVorn::WeaponUpgradePopup);
  EXPECT_EQ(tapes->tapeCountText->text, "x 3");
  Tap(tapes->BackBtn);
  EXPECT_TRUE(Shown(UIConfigVorn::WeaponUpgradePopup));
  EXPECT_FALSE(Shown(UIConfigVorn::VHSPopup));
  Tap(roster->BackBtn);
  Frames(70);

  Tap(Home()->VHSButton);
  Frames(40);
  EXPECT_TRUE(Shown(UIConfigVorn::VHSPopup));
  // The same tape screen object is used for both visits. If the second opening kept the earlier
  // name, Back would lead to the roster instead of home.
  EXPECT_EQ(tapes->previousUIName, UIConfigVorn::HomeMenu);
  Tap(tapes->BackBtn);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::WeaponUpgradePopup));
}

TEST_F(WeaponScreensTest, ATapeIsSpentForOneWeaponNotYetOwnedAndRefusedWithoutOne) {
  StartGame();
  VHSGiftControllerVorn* tapes = OpenTapes();
  ASSERT_NE(tapes, nullptr);
  EXPECT_TRUE(ShownNow(tapes->noticeText)) << "without tapes the screen says where they come from";
  // With no tape the tap has to leave everything as it was: no roll, no negative tape count, no
  // weapon and no claim panel.
  Tap(tapes->PlayTapeButton);
  EXPECT_FALSE(tapes->IsRolling());
  EXPECT_EQ(Progress()->NumVHS(), 0);
  EXPECT_EQ(OwnedCount(), 0);
  EXPECT_FALSE(tapes->claimPanel->IsOpen()) << "refused: nothing is won";

  Own("sword");
  // The tape screen is already open and no frame runs before the next checks, so its notice and
  // its counter must react to the store's change itself.
  Progress()->SetNumVHS(2);
  EXPECT_FALSE(ShownNow(tapes->noticeText));
  EXPECT_EQ(tapes->tapeCountText->text, "x 2");
  Tap(tapes->PlayTapeButton);
  ASSERT_TRUE(tapes->IsRolling());
  // Taps while the roulette runs change nothing.
  Tap(tapes->PlayTapeButton);
  Tap(tapes->BackBtn);
  EXPECT_TRUE(Shown(UIConfigVorn::VHSPopup));
  // The tape is taken when the roulette starts, not when it ends: 2 - 1 = 1 while it still runs.
  // Had the second tap counted, the number would be 0.
  EXPECT_EQ(Progress()->NumVHS(), 1) << "one tape for one spin";
  ASSERT_TRUE(RunUntil([tapes] { return !tapes->IsRolling(); }, 5));
  // The sword owned beforehand plus the weapon won.
  EXPECT_EQ(OwnedCount(), 2);
  ASSERT_TRUE(tapes->claimPanel->IsOpen());
  const WeaponDataVorn* won = nullptr;
  // The search starts at 1 to skip the sword. If the draw had given the sword again, no other
  // weapon would be unlocked and `won` would stay null.
  for (size_t i = 1; i < Weapons().size(); ++i)
    if (!Progress()->IsEquipmentLocked(Weapons()[i])) won = &Weapons()[i];
  ASSERT_NE(won, nullptr) << "the weapon already owned cannot come again";
  EXPECT_EQ(tapes->claimPanel->skinRewardImage->sprite(), won->Avatar);
  EXPECT_TRUE(ShownNow(tapes->claimPanel->skinGroup));
  EXPECT_FALSE(ShownNow(tapes->claimPanel->coinGroup));
  EXPECT_EQ(Weapons()[static_cast<size_t>(Game()->CarriedWeapon())].ID, won->ID) << "the weapon won is in hand";
  // Claiming just closes the panel. The weapon was unlocked when the roll ended, so the count is
  // the same before and after the tap.
  Tap(tapes->claimPanel->claimBtn);
  EXPECT_FALSE(tapes->claimPanel->IsOpen());
  EXPECT_EQ(OwnedCount(), 2);
}

TEST_F(WeaponScreensTest, TheRarityDrawChoosesAmongLockedWeaponsOnly) {
  StartGame();
  // These four leave the sword, at 0, and the staff, at 5, as the locked weapons, so the two draws
  // below have a known order.
  for (const char* id : {"axe", "hammer", "spear", "mace"}) Own(id);
  VHSGiftControllerVorn* tapes = OpenTapes();
  ASSERT_NE(tapes->quality, nullptr);
  // Every draw asks for a legendary weapon: the staff is the only one.
  tapes->quality->rarity = {0, 0, 0, 50};
  Progress()->SetNumVHS(2);
  // r = 0 lands on the first entry even when it weighs nothing, so a legendary draw needs r above 0.
  Random::Global().Seed(3);
  // Doubled and added up, the weights give 0, 0, 0, 100, so a draw above 0 lands on the fourth
  // quality. The fixed seed keeps the draw the same from run to run.
  PlayTape(tapes);
  EXPECT_FALSE(Progress()->IsEquipmentLocked(Weapons()[5])) << "the legendary staff";
  EXPECT_TRUE(Progress()->IsEquipmentLocked(Weapons()[0]));
  Tap(tapes->claimPanel->claimBtn);
  // The draw asks for a legendary again but none is locked. It has to fall back to the remaining
  // weapon, otherwise the second tape would be spent for nothing.
  PlayTape(tapes);
  EXPECT_FALSE(Progress()->IsEquipmentLocked(Weapons()[0])) << "no legendary left: any locked weapon comes";
  // Four unlocked at the start and one from each tape.
  EXPECT_EQ(OwnedCount(), 6);
}

TEST_F(WeaponScreensTest, ATapeGivesCoinsOnceEveryWeaponIsOwned) {
  StartGame();
  for (const WeaponDataVorn& w : Weapons()) Own(w.ID);
  VHSGiftControllerVorn* tapes = OpenTapes();
  Progress()->SetNumVHS(1);
  // Read before the tap because the coins are paid at once; the check below compares the
  // difference and not a fixed total.
  const int32_t coins = Progress()->NumCoin();
  Tap(tapes->PlayTapeButton);
  EXPECT_FALSE(tapes->IsRolling()) << "no roulette over no weapon";
  EXPECT_EQ(Progress()->NumCoin(), coins + tapes->coinReward);
  EXPECT_EQ(Progress()->NumVHS(), 0);
  ASSERT_TRUE(tapes->claimPanel->IsOpen());
  EXPECT_TRUE(ShownNow(tapes->claimPanel->coinGroup));
  EXPECT_FALSE(ShownNow(tapes->claimPanel->skinGroup));
  EXPECT_EQ(tapes->claimPanel->coinRewardText->text, "+" + std::to_string(tapes->coinReward));
}

TEST_F(WeaponScreensTest, SpinMoreNeedsAWatchedAdvertAndStopsAfterMaxSpinCount) {
  StartWithAdverts();
  VHSGiftControllerVorn* tapes = OpenTapes();
  // A single tape pays for the first spin. From then on the count is 0, so further spins cannot be
  // paid with tapes.
  Progress()->SetNumVHS(1);
  PlayTape(tapes);
  ClaimVHSPopupControllerVorn* panel = tapes->claimPanel;
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_EQ(tapes->spinCount, 1);
  ASSERT_TRUE(ShownNow(panel->spinMoreButton));

  Tap(panel->spinMoreButton);
  // `false` closes the advert before its reward. The spin count must stay at 1, or a player would
  // lose one of the limited spins without getting a weapon.
  ASSERT_TRUE(CloseAdvert(false));
  EXPECT_EQ(OwnedCount(), 1) << "an advert closed early gives no spin";
  EXPECT_TRUE(panel->IsOpen()) << "and the panel comes back";
  EXPECT_EQ(tapes->spinCount, 1);

  // `spin` is the total including the first one paid with a tape, hence the start at 2 and the end
  // at MAX_SPIN_COUNT + 1. With a limit of 2, for example, adverts would pay for spins 2 and 3,
  // and the button would be gone after spin 3.
  for (int spin = 2; spin <= ClaimVHSPopupControllerVorn::MAX_SPIN_COUNT + 1; ++spin) {
    SCOPED_TRACE(spin);
    ASSERT_TRUE(WaitRewarded());
    Tap(panel->spinMoreButton);
    ASSERT_TRUE(CloseAdvert(true));
    // The checks that follow read the panel's button, so the panel has to be open again and not
    // just the roulette at rest.
    ASSERT_TRUE(RunUntil([tapes] { return !tapes->IsRolling() && tapes->claimPanel->IsOpen(); }, 5));
    EXPECT_EQ(tapes->spinCount, spin);
    EXPECT_EQ(OwnedCount(), spin);
    EXPECT_EQ(ShownNow(panel->spinMoreButton), spin <= ClaimVHSPopupControllerVorn::MAX_SPIN_COUNT);
  }
  EXPECT_EQ(Progress()->NumVHS(), 0) << "the extra spins cost adverts, not tapes";
}

TEST_F(WeaponScreensTest, TheRouletteRunsTwicePastEveryCardThenToItsPickAndFreesTheScreen) {
  StartGame();
  UpgradeWeaponUIControllerVorn* roster = OpenRoster();
  // Three cards keep the expected path short. They are locked ones, as the player is new; the
  // roulette runs over whatever cards it is given.
  const std::vector<ItemWeaponControllerVorn*> three(roster->cards.begin(), roster->cards.begin() + 3);
  Random::Global().Seed(11);
  int finished = 0;
  roster->RandomUpgrade(three, [&finished] { ++finished; });
  ASSERT_TRUE(roster->IsRandomming());
  // The highlighted card, each time it moves.
  std::vector<int> path;
  auto lit = [&three] {
    for (int i = 0; i < 3; ++i)
      if (ShownNow(three[static_cast<size_t>(i)]->selectedTag)) return i;
    return -1;
  };
  // The highlight is sampled once per frame. Frames with no card lit and repeats of the same card
  // are left out, so `path` holds moves and not durations. The limit of 120 frames ends the loop
  // if the roulette does not stop.
  for (int f = 0; f < 120 && roster->IsRandomming(); ++f) {
    const int now = lit();
    if (now >= 0 && (path.empty() || path.back() != now)) path.push_back(now);
    if (f == 10) {
      // The buttons' own handlers, without the frames a tap takes (the highlight would move unseen).
      roster->OnBack();
      roster->UnlockNewWeaponOnClick();
      EXPECT_TRUE(Shown(UIConfigVorn::WeaponUpgradePopup)) << "back and unlock wait for the roulette";
    }
    Frames(1);
  }
  EXPECT_FALSE(roster->IsRandomming()) << "the screen listens again once the roulette stops";
  EXPECT_EQ(finished, 1);
  ASSERT_GE(path.size(), 7u);
  const std::vector<int> passes = {0, 1, 2, 0, 1, 2, 0};
  EXPECT_EQ(std::vector<int>(path.begin(), path.begin() + 7), passes);
  const int k = path.back();
  // Seven entries cover two passes and the first card of the last run. A pick of card 0 ends there
  // with 7 entries; a pick of card 2 adds 1 and 2, which makes 9.
  EXPECT_EQ(path.size(), 7u + static_cast<size_t>(k)) << "then from the first card to the pick";
  EXPECT_EQ(lit(), -1) << "the pick shows its own look again";

  // One card: picked at once.
  roster->RandomUpgrade({roster->cards[4]}, [&finished] { ++finished; });
  // No frame has run since the call, so the callback must have been called inside `RandomUpgrade`
  // itself.
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(roster->IsRandomming());
  Tap(roster->BackBtn);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu));
}

TEST_F(WeaponScreensTest, ATapeSpentStillGivesItsWeaponWhenTheScreenIsOpenedAgainMidRoll) {
  StartGame();
  VHSGiftControllerVorn* tapes = OpenTapes();
  Progress()->SetNumVHS(1);
  Tap(tapes->PlayTapeButton);
  ASSERT_TRUE(tapes->IsRolling());
  EXPECT_FALSE(tapes->PlayTapeButton->IsInteractable()) << "the buttons show they are waiting";
  // The second opening names another previous screen and runs the opening code in the middle of a
  // roll. The tape is already spent by then, so the pending win has to survive it and the buttons
  // have to be released at the end.
  Manager()->OpenUI(UIConfigVorn::VHSPopup, {UIConfigVorn::WeaponUpgradePopup});
  ASSERT_TRUE(RunUntil([tapes] { return !tapes->IsRolling(); }, 5));
  EXPECT_EQ(OwnedCount(), 1);
  EXPECT_TRUE(tapes->claimPanel->IsOpen());
  EXPECT_TRUE(tapes->PlayTapeButton->IsInteractable());
}

TEST(WeaponQualityPick, DoubledRaritiesPickTheQualityAndEveryDrawStartsAfresh) {
  WeaponQualityControllerVorn quality;
  quality.rarity = {25, 12, 8, 5};
  // The doubled weights add up to 50, 74, 90 and 100, and a draw belongs to the first sum it does
  // not exceed. So 50 still gives quality 1, 51 gives 2, 75 gives 3 and 91 gives 4.
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {50, 1}, {51, 2}, {74, 2}, {75, 3}, {90, 3}, {91, 4}, {99, 4}};
  for (const auto& [r, q] : cases) EXPECT_EQ(quality.WeaponQualityPick(r), q) << "r = " << r;
  // Rarities that do not reach the draw answer 0, and the next draw is not tilted by the last one.
  quality.rarity = {10, 10, 0, 0};
  // Here the sums stop at 40, so 60 finds no quality.
  EXPECT_EQ(quality.WeaponQualityPick(60), 0);
  EXPECT_EQ(quality.totalRarity, 0);
  // 30 lies between 20 and 40, which is quality 2. Had the 40 been carried over from the last
  // draw, the first sum would be 60 and the answer 1.
  EXPECT_EQ(quality.WeaponQualityPick(30), 2);
}
}  // namespace
