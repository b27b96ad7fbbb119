// The object pool: FIFO reuse, first template per name, the automatic return and the recycle guard.
#include <gtest/gtest.h>

#include "core/PoolObjectsController.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"

namespace {
// Spawns pooled objects from small JSON templates, returns them by hand or by timer, and watches
// which instance comes out next. The pool keeps idle objects by their original name, under its own
// scene object and switched off. Marker carries a number from the template, which tells which of
// two templates with the same name an instance was built from. Frames have a fixed length, so
// timer checks come down to counting them.
constexpr float kDt = 1.0f / 60.0f;

struct Marker : Component {
  int variant = 0;
  void ReadFields(const Fields& f) override { variant = f.Int("variant", 0); }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both types must be registered before a template naming them is spawned.
    ComponentRegistry::Register<RecylableObjectController>("RecylableObjectController");
    ComponentRegistry::Register<Marker>("Marker");
    pool = SceneObject::Create("Pool")->AddComponent<PoolObjectsController>();
  }
  // The pool goes by the plain name, while the template's path also carries the variant.
  // Make("Gem", 1) and Make("Gem", 2) are therefore separate templates sharing one pool name.
  std::shared_ptr<const Template> Make(const std::string& name, int variant, bool autoRecycle = false, float time = 0) {
    return Template::FromJson(
        "test/" + name + std::to_string(variant),
        {{"name", name},
         {"components",
          {{{"type", "RecylableObjectController"}, {"isAutoRecyle", autoRecycle}, {"timeAutoRecyle", time}},
           {{"type", "Marker"}, {"variant", variant}}}}});
  }
  Engine engine;
  PoolObjectsController* pool = nullptr;
};
}  // namespace

TEST_F(PoolTest, RecycledObjectsComeBackOldestFirst) {
  auto tpl = Make("Coin", 1);
  SceneObject* parent = SceneObject::Create("Parent");
  auto* a = pool->SpawnObject(tpl.get(), &parent->transform());
  auto* b = pool->SpawnObject(tpl.get(), &parent->transform());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->IsAvailable());
  EXPECT_EQ(a->OriginalName(), "Coin");
  EXPECT_EQ(a->gameObject()->parent(), parent);

  // Moved off the origin so that the zero position after the respawn proves a reset.
  a->transform().SetLocalPosition({3, 3, 0});
  a->Recyle();
  b->Recyle();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->gameObject()->parent(), pool->gameObject());
  EXPECT_EQ(pool->IdleCount("Coin"), 2u);

  auto* first = pool->SpawnObject(tpl.get(), &parent->transform());
  auto* second = pool->SpawnObject(tpl.get(), Vec3{5, 6, 0}, &parent->transform());
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_TRUE(first->IsAvailable());
  EXPECT_EQ(first->transform().localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(second->transform().position(), Vec3(5, 6, 0));
}

TEST_F(PoolTest, TheFirstTemplateRegisteredUnderANameStaysItsSource) {
  auto one = Make("Gem", 1), two = Make("Gem", 2);
  EXPECT_EQ(pool->SpawnObject<Marker>(one.get())->variant, 1);
  // The second template holds variant 2, yet the name is already bound to the first one, so the
  // new instance is built with variant 1.
  EXPECT_EQ(pool->SpawnObject<Marker>(two.get())->variant, 1);
}

TEST_F(PoolTest, RecyclingTwiceOrAnUnspawnedObjectIsIgnored) {
  auto tpl = Make("Box", 1);
  auto* a = pool->SpawnObject(tpl.get());
  a->Recyle();
  a->Recyle();
  EXPECT_EQ(pool->IdleCount("Box"), 1u);

  SceneObject* placed = SceneObject::Create("Placed");
  auto* rc = placed->AddComponent<RecylableObjectController>();
  // Borrowing a known pool name is not enough: the object was never spawned, so recycling neither
  // queues it nor switches it off.
  rc->SetOriginalName("Box");
  rc->Recyle();
  EXPECT_EQ(pool->IdleCount("Box"), 1u);
  EXPECT_TRUE(placed->activeSelf());
}

TEST_F(PoolTest, AutoRecycleReturnsAfterItsTimeAndAnEarlyReturnEndsTheTimer) {
  auto tpl = Make("Text", 1, true, 1.5f);
  auto* a = pool->SpawnObject(tpl.get());
  engine.RunFrames(85, kDt);  // 1.417 s
  EXPECT_TRUE(a->IsAvailable());
  engine.RunFrames(6, kDt);  // 1.517 s
  EXPECT_FALSE(a->IsAvailable());
  EXPECT_EQ(pool->IdleCount("Text"), 1u);

  // Spawned again: recycled by hand after 1 s, respawned, and the old timer must not cut the new life short.
  EXPECT_EQ(pool->SpawnObject(tpl.get()), a);
  // These 60 frames and the 60 after the respawn make 2 s, well past the 1.5 s at which the old
  // timer would have fired.
  engine.RunFrames(60, kDt);
  a->Recyle();
  EXPECT_EQ(pool->SpawnObject(tpl.get()), a);
  engine.RunFrames(60, kDt);  // 1 s into the new life; the first timer would have fired at 1.5 s of the old
  EXPECT_TRUE(a->IsAvailable());
  // 60 + 35 frames are about 1.58 s of the new life, so its own timer has run out by now.
  engine.RunFrames(35, kDt);
  EXPECT_FALSE(a->IsAvailable());
}

TEST_F(PoolTest, AnEmptyTemplateGivesNothing) { EXPECT_EQ(pool->SpawnObject(nullptr), nullptr); }
