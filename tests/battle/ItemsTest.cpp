// Items on floors: the chest that pays once and opens twice, power items with and without a goal, the weapon
// that arms the hero with what its icon shows, the energy shield of the worn skin, and the key's flight.
#include <string>

#include "BattleFixture.h"
#include "battle/ChestController.h"
#include "battle/EnergyItemController.h"
#include "battle/HammerController.h"
#include "battle/presentation/PlayerAnimationController.h"

using namespace battletest;

// Drives single items through a real drop and checks the hero's power, the coins and the goals at
// chosen moments after it. The item under test sits on the first floor of the first tower; the
// entity built for it is picked before the drop, while it still waits there. UseTestCatalogue has
// to run before Load, because the icons are read from the freshly built entities. An extra enemy
// elsewhere keeps the level going once the item is used.
class ItemsTest : public BattleFixture {
 protected:
  // A small catalogue: three weapons and two skins with their own shields.
  void UseTestCatalogue() {
    ListSkinDataVorn skins;
    for (int i = 0; i < 2; ++i) {
      SkinDataVorn s;
      s.ID = "skin" + std::to_string(i);
      s.Index = i;
      // The number ending each sprite name is the index of its record, so a sprite alone tells
      // which record was picked.
      s.ShieldSprite = "sprites/test/shield" + std::to_string(i);
      skins.skindatas.push_back(s);
    }
    ListWeaponDataVorn weapons;
    for (int i = 0; i < 3; ++i) {
      WeaponDataVorn w;
      w.ID = "w" + std::to_string(i);
      w.Avatar = "sprites/test/weapon" + std::to_string(i);
      w.AttackType = {i};
      weapons.datas.push_back(w);
    }
    progress->defaultSkinId = "skin0";
    progress->SetCatalogue(skins, ListArmorDataVorn{}, weapons);
  }
};

TEST_F(ItemsTest, AChestPaysOnceWhenTheActionEndsAndOpensTwice) {
  EntityDataVorn chest = Item(4, InfluenceType::None, 50);
  chest.IsTarget = false;
  // The second tower keeps the level open when the chest completes the first one.
  Load(Level(10, {Tower({Floor({chest}), Floor({Enemy(1)})}), Tower({Floor({Enemy(1)})})}));
  auto* box = dynamic_cast<ChestController*>(FloorOf(0, 0)->PickFirstEnemy());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(game->GoalsLeft()[0], 1);
  const int32_t coins = progress->NumCoin();
  DropOn(0, 0);
  // Payment waits for the end of the hero's action, so right after the hit the coins are
  // unchanged.
  EXPECT_EQ(progress->NumCoin(), coins);
  EXPECT_EQ(hero->playerHP, 10);
  // Every chest that is hit is a goal, whatever its record says: this tower had one goal.
  EXPECT_EQ(game->CurrentTower(), 1);
  ASSERT_TRUE(RunUntil([this] { return hero->passingEntity == nullptr; }, 3));
  // Two more seconds leave room for a second payment, which would show below as coins + 100.
  Run(2);
  EXPECT_EQ(progress->NumCoin(), coins + 50);
  EXPECT_EQ(box->CoinTextShownCount(), 2);
  EXPECT_FALSE(box->IsLocked());
}

TEST_F(ItemsTest, PowerItemsApplyTheirOperationAndCountAGoalOnlyAsTargets) {
  EntityDataVorn triple = Item(0, InfluenceType::Multiple, 3);
  triple.IsTarget = false;
  EntityDataVorn halve = Item(1, InfluenceType::Divive, 2);
  // The order on the floor decides the numbers: 7 * 3 = 21, then 21 / 2 = 10 with the half
  // dropped. Halving first would give 3 and then 9.
  Load(Level(7, {Tower({Floor({triple, halve}), Floor({Enemy(1)})})}));
  TowerEntityController* first = FloorOf(0, 0)->PickFirstEnemy();
  DropOn(0, 0);
  EXPECT_EQ(hero->playerHP, 21);
  // Two goals at the start, the halving item and the enemy: tripling leaves the count alone,
  // halving takes it to 1.
  EXPECT_EQ(game->GoalsLeft()[0], 2);
  Run(0.3f);
  EXPECT_FALSE(first->gameObject()->activeSelf());  // faded out
  ASSERT_TRUE(WaitForHero());
  EXPECT_EQ(hero->playerHP, 10);
  EXPECT_EQ(game->GoalsLeft()[0], 1);
}

TEST_F(ItemsTest, TheWeaponItemShowsTheWeaponItGivesAndArmsTheHeroWithIt) {
  UseTestCatalogue();
  Load(Level(10, {Tower({Floor({Item(6, InfluenceType::Add, 2)}), Floor({Enemy(1)})})}));
  auto* hammer = dynamic_cast<HammerController*>(FloorOf(0, 0)->PickFirstEnemy());
  ASSERT_NE(hammer, nullptr);
  // Which of the three weapons the item gives is left open; the icon and the weapon in the hero's
  // hand are both held to the id it chose.
  ASSERT_GE(hammer->weaponId, 0);
  ASSERT_LT(hammer->weaponId, 3);
  EXPECT_EQ(hammer->weaponIcon->sprite(), "sprites/test/weapon" + std::to_string(hammer->weaponId));
  DropOn(0, 0);
  EXPECT_EQ(hero->playerHP, 12);
  ASSERT_NE(hero->playerAnimationController, nullptr) << "the hero figure is missing";
  const WeaponDataVorn* held = hero->playerAnimationController->CurrentWeaponData();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->ID, "w" + std::to_string(hammer->weaponId));
}

TEST_F(ItemsTest, TheEnergyItemWearsTheShieldOfTheSkinWornWhenTheLevelWasBuilt) {
  UseTestCatalogue();
  // The second skin is selected because the default is skin0: shield1 below can then only come
  // from the selection.
  progress->SelectEquipment(progress->skinData.skindatas[1]);
  Load(Level(10, {Tower({Floor({Item(3, InfluenceType::Add, 4)}), Floor({Enemy(1)})})}));
  auto* energy = dynamic_cast<EnergyItemController*>(FloorOf(0, 0)->PickFirstEnemy());
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->shieldImage->sprite(), "sprites/test/shield1");
  DropOn(0, 0);
  EXPECT_EQ(hero->playerHP, 14);
}

TEST_F(ItemsTest, AKeyFliesToItsFloorOpensItAndFadesAfterwards) {
  EntityDataVorn key = Item(5, InfluenceType::None, 0);
  key.Special = "gate";
  TowerBodyDataVorn gate = Floor({Enemy(1)});
  gate.LockId = "gate";
  gate.IsLocked = true;
  Load(Level(10, {Tower({Floor({key}), gate, Floor({Enemy(1)})})}));
  TowerEntityController* keyEntity = FloorOf(0, 0)->PickFirstEnemy();
  DropOn(0, 0);
  EXPECT_EQ(hero->playerHP, 10);
  EXPECT_EQ(game->GoalsLeft()[0], 2);  // the key was a goal
  EXPECT_EQ(hero->passingEntity, nullptr);
  // Counted from the drop, the floor is still locked at 0.4 s and open by 0.55 s with the key
  // still visible; the key is gone by 0.8 s.
  Run(0.4f);
  EXPECT_TRUE(FloorOf(0, 1)->IsLocked);
  Run(0.15f);
  EXPECT_FALSE(FloorOf(0, 1)->IsLocked);
  EXPECT_FALSE(FloorOf(0, 1)->Chain->activeSelf());
  EXPECT_TRUE(keyEntity->gameObject()->activeSelf());
  Run(0.25f);
  EXPECT_FALSE(keyEntity->gameObject()->activeSelf());
}

TEST_F(ItemsTest, OnlyABonusLevelSkipsTheChestOpeningAnimation) {
  for (MapType type : {MapType::Normal, MapType::Bonus}) {
    Load(Level(10, {Tower({Floor({Item(4, InfluenceType::None, 5)}), Floor({Enemy(1)})})}, type));
    DropOn(0, 0);
    ASSERT_NE(hero->playerAnimationController, nullptr) << "the hero figure is missing";
    // Both sides are truth values: the pose must be there in the Normal level and absent in the
    // Bonus one.
    EXPECT_EQ(hero->playerAnimationController->currentState == CharacterAnimState::OpenChest, type != MapType::Bonus)
        << MapTypeName(type);
  }
}
