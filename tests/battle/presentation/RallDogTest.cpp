// The ragdoll switch: bodies handed to physics and back, forces on the main body only, the animator paused,
// and a thrown figure put together again.
#include "battle/presentation/RallDog.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"

namespace {

class RallDogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    figure = SceneObject::Create("Figure");
    animator = figure->AddComponent<Animator>();
    hips = SceneObject::Create("Hips", figure);
    hips->transform().SetLocalPosition({0, 0.3f, 0});
    main = hips->AddComponent<Rigidbody2D>();
    main->mass = 10;
    main->gravityScale = 1.5f;
    arm = SceneObject::Create("Arm", hips)->AddComponent<Rigidbody2D>();
    arm->gravityScale = 0;
    collider = SceneObject::Create("Touch", figure)->AddComponent<BoxCollider2D>();
    rag = figure->AddComponent<RallDog>();
    rag->mainRigids.clear();
    rag->depthDirection = {1, 0};
    rag->limbSpin = 100;
    engine.RunFrames(1);  // Start gathers the bodies and applies the authored state (off)
  }
  Engine engine;
  SceneObject* figure = nullptr;
  SceneObject* hips = nullptr;
  Animator* animator = nullptr;
  Rigidbody2D* main = nullptr;
  Rigidbody2D* arm = nullptr;
  BoxCollider2D* collider = nullptr;
  RallDog* rag = nullptr;
};

TEST_F(RallDogTest, OffMeansAnimatedAndFrozenOnMeansPhysics) {
  EXPECT_TRUE(main->isKinematic);
  EXPECT_EQ(main->gravityScale, 0);
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(animator->enabled());
  rag->TurnOnOff(true);
  EXPECT_FALSE(main->isKinematic);
  EXPECT_EQ(main->gravityScale, 1.5f);  // the authored gravity comes back
  EXPECT_EQ(arm->gravityScale, 0);
  EXPECT_NE(arm->angularVelocity, 0);  // limbs flail
  EXPECT_TRUE(collider->enabled());
  EXPECT_FALSE(animator->enabled());
}

TEST_F(RallDogTest, TheBattleImpulseThrowsTheMainBodyUpAndAwayAndGravityBringsItDown) {
  rag->TurnOnOff(true);
  rag->AddForce({0, 50, 50});
  EXPECT_NEAR(main->velocity.x, 5, 1e-5);  // the depth part pushes along depthDirection, over the mass
  EXPECT_NEAR(main->velocity.y, 5, 1e-5);
  EXPECT_EQ(arm->velocity, Vec2(0, 0));
  engine.RunFrames(60);
  Vec3 p = hips->transform().position();
  EXPECT_GT(p.x, 4);
  EXPECT_LT(main->velocity.y, 0);  // past the top of its flight
}

TEST_F(RallDogTest, SwitchingOffPutsThePiecesBackWhereTheAnimatorLeftThem) {
  rag->TurnOnOff(true);
  rag->AddForce({0, 50, 50});
  engine.RunFrames(30);
  rag->TurnOnOff(false);
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0, 0.3f, 0));
  EXPECT_EQ(arm->transform().localEulerAngles(), Vec3(0, 0, 0));
  EXPECT_EQ(main->velocity, Vec2(0, 0));
  engine.RunFrames(10);
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0, 0.3f, 0));
  EXPECT_TRUE(animator->enabled());
}

TEST_F(RallDogTest, AForceOverTimeIsScaledByTheFixedStep) {
  rag->TurnOnOff(true);
  rag->AddForce({0, 50, 0}, ForceMode::Force);
  EXPECT_NEAR(main->velocity.y, 50 * engine.time().fixedDeltaTime / 10, 1e-5);
}

}  // namespace
