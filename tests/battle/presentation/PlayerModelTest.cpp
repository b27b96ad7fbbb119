// The hero's equipment on his rig: armour pieces by ArmorId, one weapon model at a time, skin pictures, and
// the refresh that follows the progress store.
#include "battle/presentation/PlayerModel.h"

#include <gtest/gtest.h>

#include "battle/presentation/PresentationTestSupport.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {

// Each test works on a hero instantiated from his real template, so the piece counts and part
// names expected below depend on how that prefab is authored.
class PlayerModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types must be registered before the template is instantiated, and clearing the cache
    // keeps a template loaded by an earlier test from being reused.
    RegisterPresentationTestTypes();
    Template::ClearCache();
    hero = Template::Load("prefabs/figures/Hero")->Instantiate();
    ASSERT_NE(hero, nullptr);
    model = hero->GetComponent<PlayerModel>();
    ASSERT_NE(model, nullptr);
  }
  std::vector<int> ShownWeapons() const {
    std::vector<int> shown;
    for (size_t i = 0; i < model->weaponCharacter.size(); ++i)
      if (model->weaponCharacter[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  // Counts pieces by their own active flag, adding one for each true. The id indexes the list
  // unchecked, so it must be from 0 to below the list's size.
  int ShownArmorPieces(int id) const {
    int n = 0;
    for (SceneObject* p : model->armorCharacter[static_cast<size_t>(id)]) n += p->activeSelf();
    return n;
  }
  Engine engine;
  SceneObject* hero = nullptr;
  PlayerModel* model = nullptr;
};

TEST_F(PlayerModelTest, ArmourShowsEveryPieceOfItsIdAndANegativeIdShowsNone) {
  ASSERT_EQ(model->armorCharacter.size(), 3u);
  ArmorDataVorn chain;
  chain.ArmorId = 1;
  model->RefreshArmor(&chain);
  EXPECT_EQ(ShownArmorPieces(0), 0);
  EXPECT_EQ(ShownArmorPieces(1), 3);  // helmet, chest and shoulder
  ArmorDataVorn none;
  none.ArmorId = -1;
  model->RefreshArmor(&none);
  for (int id = 0; id < 3; ++id) EXPECT_EQ(ShownArmorPieces(id), 0);
}

TEST_F(PlayerModelTest, OneWeaponModelIsShownAtATime) {
  model->SetWeapon(2);
  EXPECT_EQ(ShownWeapons(), std::vector<int>({2}));
  model->SetWeapon(4);
  EXPECT_EQ(ShownWeapons(), std::vector<int>({4}));
  // An id that matches no model still hides the one shown before, here 4.
  model->SetWeapon(17);
  EXPECT_TRUE(ShownWeapons().empty());
  model->SetWeapon(0);
  model->ResetWeapon();
  EXPECT_TRUE(ShownWeapons().empty());
}

TEST_F(PlayerModelTest, TheSkinDressesEveryBodyPart) {
  SkinDataVorn skin;
  skin.SkinMat = "sprites/skins/frost/body";
  model->RefreshSkin(&skin);
  ASSERT_EQ(model->meshRenderer.size(), 7u);
  // Each picture is the skin's folder plus the part's name, so the part "head" gets
  // "sprites/skins/frost/body/head".
  for (const auto& part : model->meshRenderer)
    EXPECT_EQ(part.renderer->sprite(), "sprites/skins/frost/body/" + part.part);
  SkinDataVorn bare;
  model->RefreshSkin(&bare);  // no picture named: the parts keep theirs
  EXPECT_EQ(model->meshRenderer[0].renderer->sprite(), "sprites/skins/frost/body/head");
}

TEST_F(PlayerModelTest, ItWaitsForTheProgressStoreAndThenFollowsEveryChoice) {
  auto* store = SceneObject::Create("Progress")->AddComponent<DynamicDataManagerVorn>();
  engine.RunFrames(3);
  EXPECT_EQ(model->meshRenderer[0].renderer->sprite(),
            "sprites/skins/knight/body/head");  // not loaded yet: as authored
  store->IsDataLoaded = true;
  // Shown before the store is first followed, so that the refresh has a weapon to hide.
  model->SetWeapon(1);
  engine.RunFrames(2);
  EXPECT_TRUE(ShownWeapons().empty());  // the first refresh hides the weapons
  // These sizes guard the indexing below, and ASSERT stops the test before an element out of range
  // is read.
  ASSERT_GE(store->skinData.skindatas.size(), 2u);
  ASSERT_GE(store->armorData.datas.size(), 3u);
  const SkinDataVorn& skin = store->skinData.skindatas[1];
  // No frame runs between the unlock and the check, so the model has to change within this call;
  // the same holds for the armour below.
  store->UnlockEquipment(skin);
  EXPECT_EQ(model->meshRenderer[0].renderer->sprite(), skin.SkinMat + "/head");
  const ArmorDataVorn& armor = store->armorData.datas[2];
  store->UnlockEquipment(armor);
  ASSERT_GE(armor.ArmorId, 0);
  EXPECT_EQ(ShownArmorPieces(armor.ArmorId), 3);
}

}  // namespace
