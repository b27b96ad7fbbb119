// Floors: which slots a floor's entities take, the queue that empties and locks the floor, and the chain
// that follows the lock from the record and from keys.
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleEffect.h"

using namespace battletest;

namespace {
// A floor template with `slots` slots one unit apart, starting at x = 0.
nlohmann::json FloorJson(int slots) {
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < slots; ++i)
    children.push_back({{"name", "Slot" + std::to_string(i)}, {"position", {static_cast<float>(i), 0, 0}}});
  // Chain and UnlockFx start inactive, so a test that finds either one on knows the floor switched
  // it on.
  return {{"name", "TestFloor"},
          {"components", {{{"type", "FloorControllerVorn"}}}},
          {"children",
           {{{"name", "Slots"}, {"children", children}},
            {{"name", "Chain"}, {"active", false}},
            {{"name", "BodyChoose"}},
            {{"name", "UnlockFx"}, {"active", false}, {"components", {{{"type", "BattleEffect"}}}}}}}};
}
}  // namespace

class FloorTest : public ::testing::Test {
 protected:
  // The JSON templates name their components by type string, so registration runs before any test
  // builds a floor.
  void SetUp() override { RegisterEverything(); }
  FloorControllerVorn* MakeFloor(int slots) {
    // The slot count is part of the template path, so floors of three and four slots do not share
    // a name.
    auto tpl = Template::FromJson("test/Floor" + std::to_string(slots), FloorJson(slots));
    return tpl->Instantiate()->GetComponent<FloorControllerVorn>();
  }
  TowerEntityController* MakeEntity(int power = 1) {
    auto* e = SceneObject::Create("Entity")->AddComponent<TowerEntityController>();
    e->SetData(Enemy(power));
    return e;
  }
  // A new fixture is built for each test, so each gets its own engine, constructed before SetUp
  // runs.
  Engine engine;
};

// With s slots and n records the first entity stands in slot s - n: 3 slots and 2 records give
// slots 1 and 2. Slots are one unit apart from zero, so a slot's x equals its index.
TEST_F(FloorTest, EntitiesFillTheRightmostSlotsFirstEntityLeftmost) {
  struct Case {
    int slots;
    int records;
    std::vector<float> xs;  // slot x of each entity in queue order
  } cases[] = {{3, 2, {1, 2}}, {3, 1, {2}}, {4, 4, {0, 1, 2, 3}}, {4, 2, {2, 3}}, {4, 3, {1, 2, 3}}};
  for (const Case& c : cases) {
    FloorControllerVorn* floor = MakeFloor(c.slots);
    floor->OnInit(Floor({}), 0);
    std::vector<TowerEntityController*> placed;
    for (int i = 0; i < c.records; ++i) {
      placed.push_back(MakeEntity());
      // The count passed is the final one, not the number added so far; the record given to OnInit
      // is empty.
      floor->AddEntity(placed.back(), c.records);
    }
    for (size_t i = 0; i < placed.size(); ++i)
      EXPECT_FLOAT_EQ(placed[i]->transform().position().x, c.xs[i]) << c.slots << " slots, " << c.records << " records";
    EXPECT_EQ(floor->PickFirstEnemy(), placed.front());
  }
}

TEST_F(FloorTest, TakingTheLastEntityLocksTheFloorButLeavesTheChainAlone) {
  FloorControllerVorn* floor = MakeFloor(4);
  floor->OnInit(Floor({Enemy(1), Enemy(2)}), 3);
  EXPECT_EQ(floor->TowerIndex, 3);
  EXPECT_TRUE(floor->IsActivated);
  TowerEntityController* a = MakeEntity(1);
  TowerEntityController* b = MakeEntity(2);
  floor->AddEntity(a, 2);
  floor->AddEntity(b, 2);
  EXPECT_TRUE(floor->CanPass());
  EXPECT_EQ(floor->DequeueFirstEnemy(), a);
  EXPECT_FALSE(floor->IsLocked);
  EXPECT_EQ(floor->DequeueFirstEnemy(), b);
  EXPECT_TRUE(floor->IsLocked);
  // A lock that comes from emptying the queue sets only the flag; the chain stays hidden.
  EXPECT_FALSE(floor->Chain->activeSelf());
  EXPECT_FALSE(floor->CanPass());
  EXPECT_EQ(floor->DequeueFirstEnemy(), nullptr);

  floor->Disapear();
  EXPECT_FALSE(floor->IsActivated);
  // IsActivated drops at once, but the scale is checked after 35 frames, which gives the shrink
  // time to finish.
  engine.RunFrames(35);
  EXPECT_NEAR(floor->transform().localScale().x, 0, 1e-4f);
  // Set up again from the pool, it is whole and open.
  floor->OnInit(Floor({Enemy(1)}), 0);
  EXPECT_EQ(floor->transform().localScale(), Vec3(1, 1, 1));
  EXPECT_FALSE(floor->IsLocked);
  // Open, yet not passable: the record lists an enemy, but no entity has been added since the
  // queue was emptied.
  EXPECT_FALSE(floor->CanPass());
}

TEST_F(FloorTest, TheChainFollowsTheRecordThenTheKey) {
  FloorControllerVorn* floor = MakeFloor(4);
  TowerBodyDataVorn locked = Floor({Enemy(1)});
  locked.IsLocked = true;
  locked.AttackAll = true;
  floor->OnInit(locked, 0);
  EXPECT_TRUE(floor->IsLocked);
  EXPECT_TRUE(floor->IsAttackAll);
  EXPECT_TRUE(floor->Chain->activeSelf());
  floor->Select(true);
  EXPECT_TRUE(floor->BodyChoose->activeSelf());
  floor->Select(false);

  // Unlock and Lock move the flag and the chain together, and Unlock also starts the particle.
  floor->Unlock();
  EXPECT_FALSE(floor->IsLocked);
  EXPECT_FALSE(floor->Chain->activeSelf());
  EXPECT_TRUE(floor->particle->IsPlaying());
  floor->Lock();
  EXPECT_TRUE(floor->IsLocked);
  EXPECT_TRUE(floor->Chain->activeSelf());
}
