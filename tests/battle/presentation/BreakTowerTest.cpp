// Breakable scenery: a flying enemy breaks the tagged towers it passes through, once, and a level load
// stands them up again.
#include "battle/presentation/BreakTower.h"

#include <gtest/gtest.h>

#include "battle/presentation/PresentationTestSupport.h"
#include "platform/scene/Engine.h"

namespace {

// Two towers ten units apart are probed with the static HitAt, which is given a point and no
// tower, and answers with 1 or 0 here. A hit is then checked on the tower itself, through
// IsStanding and its towerObject. SetUp registers the types and clears the template cache before
// Place loads anything.
class BreakTowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPresentationTestTypes();
    Template::ClearCache();
    near = Place({10, 0, 0});
    far = Place({20, 0, 0});
  }
  BreakTower* Place(Vec3 at) {
    SceneObject* o = Template::Load("prefabs/scenery/BreakableTower")->Instantiate();
    o->transform().SetPosition(at);
    return o->GetComponent<BreakTower>();
  }
  Engine engine;
  BreakTower* near = nullptr;
  BreakTower* far = nullptr;
};

TEST_F(BreakTowerTest, OnlyTheTowerWhoseAreaHoldsThePointBreaksAndOnlyOnce) {
  ASSERT_NE(near->towerObject, nullptr);
  EXPECT_EQ(BreakTower::HitAt({10, 1}), 1);
  EXPECT_FALSE(near->IsStanding());
  EXPECT_FALSE(near->towerObject->activeSelf());
  EXPECT_TRUE(far->IsStanding());
  // The same point now finds nothing, because the near tower has already fallen.
  EXPECT_EQ(BreakTower::HitAt({10, 1}), 0);
  EXPECT_EQ(BreakTower::HitAt({0, 1}), 0);
}

TEST_F(BreakTowerTest, AnUntaggedOrHiddenTowerIsNotHitAndRespawningStandsItUp) {
  far->gameObject()->SetTag("");
  EXPECT_EQ(BreakTower::HitAt({20, 1}), 0);
  near->gameObject()->SetActive(false);
  EXPECT_EQ(BreakTower::HitAt({10, 1}), 0);
  near->gameObject()->SetActive(true);
  // Broken directly this time, so the final HitAt shows that respawning makes it breakable again.
  near->DoAnimationBreakTower();
  near->ReSpawnTower();
  EXPECT_TRUE(near->IsStanding());
  EXPECT_TRUE(near->towerObject->activeSelf());
  EXPECT_EQ(BreakTower::HitAt({10, 1}), 1);
}

}  // namespace
