// The castle's small pieces on the real scene: the flying coin's moves and the pool-less draggable figure.
#include "CastleWorld.h"
#include "castle/HumonCastle.h"
#include "castle/MovingObject.h"
#include "core/PoolObjectsController.h"

namespace castletest {
namespace {

// Runs two castle pieces inside the booted game: a coin spawned from its prefab through the pool,
// and a figure built by hand on the castle's root. The coin part starts moves, interrupts them and
// checks which ending takes effect. The figure part feeds pointer presses, holds and releases
// through the castle camera, then compares the figure's final position with its start or with the
// floor's stand point.
class CastlePiecesTest : public CastleWorld {
 protected:
  MovingObject* Coin() {
    auto tpl = Template::Load("prefabs/castle/Coin");
    return PoolObjectsController::Ins()->SpawnObject<MovingObject>(tpl.get(), Vec3{1000, 0, 0}, nullptr);
  }
};

TEST_F(CastlePiecesTest, ACoinMoveEndsAtItsTargetAndOnlyTheLatestMoveRunsItsFollowUp) {
  OpenCastle();
  MovingObject* coin = Coin();
  ASSERT_NE(coin, nullptr);
  int first = 0, second = 0;
  coin->Move({1003, 2, 0}, 1.0f, [&] { ++first; });
  // The first move must still be unfinished here, otherwise its follow-up would already have
  // counted.
  Frames(30);
  coin->Move({1000, 5, 0}, 0.5f, [&] { ++second; });
  Frames(60);
  EXPECT_EQ(first, 0) << "a replaced move must not run its follow-up";
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(coin->transform().position().y, 5, 1e-3);
  // Placing the coin stops what it was doing.
  coin->Move({990, -5, 0}, 1.0f);
  coin->SetPosition({1001, 1, 0});
  // Waits past the cancelled move's duration, since a move still alive would carry the coin off to
  // {990, -5, 0}.
  Frames(70);
  EXPECT_EQ(coin->transform().position(), (Vec3{1001, 1, 0}));
  coin->ScaleDownAndRecyle(0.5f);
  Frames(40);
  EXPECT_FALSE(coin->IsAvailable());
  EXPECT_NEAR(coin->transform().localScale().x, 0, 1e-3);
}

TEST_F(CastlePiecesTest, ThePoolLessFigureLandsOnABuiltRoomsStandPointOrGoesBack) {
  // Stored before the castle opens. Floor 2 then counts as paid for, while floor 1 stays locked.
  StoreBuilt(2);
  OpenCastle();
  SceneObject* figure = SceneObject::Create("Humon", CastleRoot());
  figure->SetLayer(LayerMask::NameToLayer("Player"));
  figure->transform().SetLocalPosition({3.5f, -8, 0});
  figure->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
  figure->AddComponent<HumonCastle>();
  Frames(1);
  auto drag = [&](Vec3 from, Vec3 to) {
    engine.input().QueuePointerDown(ScreenOf(from));
    Frames(1);
    Hold(to, 3);
    Release(to);
  };
  const Vec3 start = figure->transform().position();
  // While held, the room under the finger is found by its stand area.
  engine.input().QueuePointerDown(ScreenOf(start));
  Frames(1);
  Hold(Over(Floor(1)), 2);
  // A locked floor is still tracked as the current one during the hold; the lock only decides what
  // happens on release.
  EXPECT_EQ(figure->GetComponent<HumonCastle>()->currentFloor, Floor(1));
  Release(Over(Floor(1)));  // locked
  EXPECT_EQ(figure->transform().position(), start);
  Console::Capture capture;
  drag(start, Over(Floor(2)));
  EXPECT_TRUE(capture.Contains("Drop Floor"));
  Vec3 at = figure->transform().position(), point = Floor(2)->PlayerInTowerTowerPosition();
  EXPECT_NEAR(at.x, point.x, 1e-4);
  EXPECT_NEAR(at.y, point.y, 1e-4);
}

}  // namespace
}  // namespace castletest
