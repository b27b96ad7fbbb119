// Enemies, bosses and the princess in play: the fight and what a kill counts, achievements, the boss smash
// and the boss's long removal, and the princess counting her goal at once.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleEffect.h"
#include "battle/EnemyEntityController.h"
#include "battle/LevelSimulator.h"
#include "battle/PrincesController.h"
#include "battle/VornEnemyEntityController.h"
#include "battle/presentation/BreakTower.h"
#include "progress/RewardDatabases.h"
#include "screens/UIConfigVorn.h"

using namespace battletest;

class EntityTest : public BattleFixture {
 protected:
  // The world box of every part of the figure that is drawn.
  static Rect DrawnBox(const Component* entity) {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    std::vector<SpriteRenderer*> parts;
    entity->gameObject()->GetComponentsInChildren(parts);
    for (SpriteRenderer* p : parts) {
      if (!p->enabled() || !p->gameObject()->activeInHierarchy() || p->sprite().empty() || p->color.a <= 0) continue;
      Vec2 c[4];
      p->WorldCorners(c);
      for (const Vec2& v : c) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
      }
    }
    return left > right ? Rect{} : Rect{left, bottom, right - left, top - bottom};
  }
};

TEST_F(EntityTest, EveryKillCountsAGoalWhateverTheRecordSaysAndAdvancesItsAchievementOnce) {
  // TrollChief (enemy index 2) advances "DefeatTrollChief"; the first troll is not a target of its tower.
  EntityDataVorn untargeted = Enemy(1, 2);
  untargeted.IsTarget = false;
  Load(Level(10, {Tower({Floor({untargeted, Enemy(1, 2)}), Floor({Enemy(1)})}), Tower({Floor({Enemy(100)})})}));
  EXPECT_EQ(game->GoalsLeft()[0], 2);
  const int32_t trolls = progress->GetAchievementProgress("DefeatTrollChief");
  DropOn(0, 0);
  ASSERT_TRUE(WaitForHero());
  // Both kills count, so the tower of two targets is complete before its last floor is touched.
  EXPECT_EQ(hero->playerHP, 12);
  EXPECT_EQ(game->CurrentTower(), 1);
  EXPECT_EQ(progress->GetAchievementProgress("DefeatTrollChief") - trolls, 2);
  EXPECT_EQ(progress->GetAchievementProgress(""), 0);
}

TEST_F(EntityTest, AnEnemyAsStrongAsTheHeroBeatsHimAndStaysAlive) {
  Load(Level(7, {Tower({Floor({Enemy(7)}), Floor({Enemy(1)})})}));
  auto* enemy = dynamic_cast<EnemyEntityController*>(FloorOf(0, 0)->PickFirstEnemy());
  ASSERT_NE(enemy, nullptr);
  DropOn(0, 0);
  EXPECT_EQ(hero->playerHP, 0);
  EXPECT_FALSE(enemy->IsDead);
  Run(1.1f);
  EXPECT_FALSE(hero->isAlive);
  EXPECT_EQ(game->Outcome(), LevelOutcome::Lost);
  EXPECT_TRUE(enemy->gameObject()->activeSelf());
  EXPECT_EQ(game->GoalsLeft()[0], 2);
}

TEST_F(EntityTest, TheSecondFamilyFightsByTheSameRule) {
  // SkeletonGuard (enemy index 3) is of the second family; its own operation comes first.
  EntityDataVorn skeleton = Enemy(10, 3);
  skeleton.InfluenceType = InfluenceType::Add;
  Load(Level(5, {Tower({Floor({skeleton}), Floor({Enemy(100)})})}));
  auto* enemy = dynamic_cast<VornEnemyEntityController*>(FloorOf(0, 0)->PickFirstEnemy());
  ASSERT_NE(enemy, nullptr);
  DropOn(0, 0);
  EXPECT_EQ(hero->playerHP, 25);
  EXPECT_TRUE(enemy->IsDead);
  ASSERT_TRUE(RunUntil([&] { return game->GoalsLeft()[0] == 1; }, 3));
  Run(2.8f);
  EXPECT_TRUE(enemy->gameObject()->activeSelf());
  Run(0.3f);
  EXPECT_FALSE(enemy->gameObject()->activeSelf());
}

TEST_F(EntityTest, TheBossLevelEndsWithTheSmashAndTheBossIsRemovedAfterTwentyFiveSeconds) {
  TowerBodyDataVorn bossFloor = Floor({Boss(12)});
  bossFloor.IsBoss = true;
  Load(Level(10, {Tower({Floor({Enemy(3)})}), Tower({bossFloor})}, MapType::Boss));
  auto* boss = dynamic_cast<EnemyEntityController*>(game->Boss());
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->isBoss);
  auto* normal = dynamic_cast<EnemyEntityController*>(FloorOf(0, 0)->PickFirstEnemy());
  ASSERT_NE(normal, nullptr);

  DropOn(0, 0);
  ASSERT_TRUE(RunUntil([this] { return hero->isScale; }, 5)) << "the smash never began";
  const float bossX = boss->transform().position().x;
  ASSERT_TRUE(RunUntil([&] { return boss->IsDead; }, 5));
  const float heldX = game->cameraController->transform().position().x;
  EXPECT_NEAR(hero->model->transform().localScale().x, 48, 1e-3f) << "the hero outgrows the boss";
  EXPECT_FALSE(FloorOf(0, 0)->wall->activeSelf());
  EXPECT_EQ(hero->playerHP, 25);
  ASSERT_TRUE(RunUntil([this] { return game->Outcome() == LevelOutcome::Won; }, 5));
  const double won = engine.time().time;
  EXPECT_NEAR(game->cameraController->camera()->orthographicSize, 10, 1e-4f);
  Run(3.6f);
  // The camera holds the scene and the boss falls where he stood (drawn back into the picture when he
  // would leave it), not off across the scenery.
  EXPECT_NEAR(game->cameraController->transform().position().x, heldX, 1e-3f);
  EXPECT_LE(boss->transform().position().x, bossX + 1e-3f);
  EXPECT_NEAR(std::fabs(boss->transform().localEulerAngles().z), 90, 1) << "the boss did not fall";
  EXPECT_FALSE(normal->gameObject()->activeSelf());  // a normal body goes after 3 s
  // By the time the win screen opens, no effect of the finish is left showing.
  Run(1.5f);
  ASSERT_NE(game->BossBreakEffect(), nullptr);
  EXPECT_FALSE(game->BossBreakEffect()->gameObject()->activeSelf());
  // The scenery towers took no part in the level: none broke, and none shows a burst.
  EXPECT_FALSE(game->BreakableScenery().empty());
  for (BreakTower* t : game->BreakableScenery()) {
    EXPECT_TRUE(t->IsStanding());
    ASSERT_NE(t->breakTowerParticles, nullptr);
    EXPECT_FALSE(t->breakTowerParticles->gameObject()->activeInHierarchy());
  }

  RunUntil([&] { return engine.time().time - won >= 24.8; }, 30);
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  Run(0.4f);
  EXPECT_FALSE(boss->gameObject()->activeSelf());
}

TEST_F(EntityTest, AFigureThatBeatsTheHeroIsNamedAsTheReasonForTheLoss) {
  // Index 2 is the troll; the hero's 10 does not beat its 21.
  Load(Level(10, {Tower({Floor({Enemy(21, 2)})})}));
  EXPECT_TRUE(game->LoseReason().empty());
  DropOn(0, 0);
  EXPECT_EQ(game->LoseReason(), "The troll had 21");
  // The next level forgets it.
  Load(Level(10, {Tower({Floor({Enemy(3)})})}));
  EXPECT_TRUE(game->LoseReason().empty());
}

TEST_F(EntityTest, FreeingThePrincessCountsHerGoalAtOnce) {
  EntityDataVorn princess = Item(9, InfluenceType::Add, 5);
  Load(Level(10, {Tower({Floor({princess}), Floor({Enemy(100)})}), Tower({Floor({Enemy(1)})})}));
  EXPECT_EQ(game->GoalsLeft()[0], 2);
  ASSERT_NE(dynamic_cast<PrincesController*>(FloorOf(0, 0)->PickFirstEnemy()), nullptr);
  const int32_t girls = progress->GirlWasSave();
  const int32_t rescues = progress->GetAchievementProgress(AchievementKeysVorn::RescueRovev);
  DropOn(0, 0);
  EXPECT_EQ(game->GoalsLeft()[0], 1);
  EXPECT_NE(hero->passingEntity, nullptr);  // the pick-up is still playing
  EXPECT_EQ(hero->playerHP, 15);
  EXPECT_TRUE(game->isSavePrinces);
  EXPECT_EQ(progress->GirlWasSave(), girls + 1);
  EXPECT_EQ(progress->GetAchievementProgress(AchievementKeysVorn::RescueRovev), rescues + 1) << "the rescue trophy";
}

// Every boss level that ships, played through its winning drops: the beaten boss lies on the ground he
// stood on, wholly inside the picture, whichever boss it is and however many towers came before him, and
// no roof is left lying about.
TEST_F(EntityTest, EveryShippedBossFallsOntoHisGroundInsideThePicture) {
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  std::vector<int> bossLevels;
  for (int n = 1; n <= data->LevelCount(); ++n)
    if (data->GetLevel(n)->MapType == MapType::Boss) bossLevels.push_back(n);
  ASSERT_FALSE(bossLevels.empty());
  Camera* camera = game->cameraController->camera();
  for (int level : bossLevels) {
    SCOPED_TRACE("level " + std::to_string(level));
    progress->SetCurLevel(level);
    game->LoadNewLevel();
    ASSERT_TRUE(RunUntil([this] { return game->IsPlayingGame; }, 15));
    // The screens over the level (home, which the scene opens at its start, and the weapon offer) are put
    // away: this looks at the battle.
    for (const std::string* name : {&UIConfigVorn::HomeMenu, &UIConfigVorn::SelectWeapon})
      if (CanvasManager::Ins()->IsShown(*name)) CanvasManager::Ins()->CloseUI(*name);
    auto* boss = dynamic_cast<EnemyEntityController*>(game->Boss());
    ASSERT_NE(boss, nullptr);
    // The line his feet stand on, as he is drawn waiting for the hero.
    const float ground = DrawnBox(boss).y;
    for (const LevelSimulator::Drop& drop : LevelSimulator::Solve(*data->GetLevel(level))) {
      if (boss->IsDead) break;
      // As a player would, he waits for the floor to be free (a key on its way unlocks it).
      FloorControllerVorn* target = FloorOf(drop.first, drop.second);
      ASSERT_TRUE(RunUntil([&] { return HeroReady() && !target->IsLocked && target->CanPass(); }, 20));
      DragHeroTo(target);
    }
    ASSERT_TRUE(RunUntil([this] { return game->Outcome() == LevelOutcome::Won; }, 20)) << "the level was not won";
    Run(2);  // he has fallen; the win screen is about to open over him

    EXPECT_NEAR(std::fabs(std::remainder(boss->transform().rotationZ(), 360.0f)), 90, 1) << "he is not lying";
    const Rect lying = DrawnBox(boss);
    const float left = lying.x, right = lying.x + lying.w, bottom = lying.y, top = lying.y + lying.h;
    ASSERT_GT(lying.w, 0) << "nothing of him is drawn";
    EXPECT_NEAR(bottom, ground, 0.1f) << "he does not lie on the ground his feet stood on";
    const Vec3 lens = camera->transform().position();
    const Vec2 screen = camera->ScreenSize();
    const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * screen.x / screen.y;
    EXPECT_GE(left, lens.x - halfWidth) << "he lies partly off the left of the picture";
    EXPECT_LE(right, lens.x + halfWidth) << "he lies partly off the right of the picture";
    EXPECT_GE(bottom, lens.y - halfHeight);
    EXPECT_LE(top, lens.y + halfHeight);
    // The grown hero carries his power label over his head, not on his belt.
    const Rect giant = DrawnBox(hero);
    const float label = hero->playerHPText->transform().position().y;
    EXPECT_GT(label, giant.y + giant.h * 0.8f) << "the hero's label is not at his head";
    EXPECT_LT(label, giant.y + giant.h + 1.0f) << "the hero's label floats far above him";
    EXPECT_LE(label, lens.y + halfHeight);
    // The towers broke with him: no floor left standing shows a roof over walls that are gone.
    for (auto& tower : game->entityFloors)
      for (FloorControllerVorn* f : tower) {
        if (!f->gameObject()->activeInHierarchy() || f->transform().localScale().x <= 0 || !f->roof || !f->wall)
          continue;
        EXPECT_FALSE(f->roof->activeInHierarchy() && !f->wall->activeInHierarchy())
            << "a roof stands alone on tower " << f->TowerIndex;
      }
  }
}
