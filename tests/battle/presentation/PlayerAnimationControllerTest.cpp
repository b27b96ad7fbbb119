// The hero's animation calls: the numbers written to his animator, the variants drawn with and without a
// weapon, and the states the hero's state machine enters for them.
#include "battle/presentation/PlayerAnimationController.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/presentation/PresentationTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"

namespace {

// Every test gets a fresh hero whose animator and controller are wired by hand. A test calls the
// controller, then reads back the integers and the trigger it left on the animator, and steps the
// animator only when the state entered matters.
class PlayerAnimationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes draws from the global generator repeat from run to run, so the tests that
    // expect an exact set of variants give the same result each time.
    Random::Global().Seed(7);
    SceneObject* hero = SceneObject::Create("Hero");
    animator = hero->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("anim/controllers/Hero"));
    controller = hero->AddComponent<PlayerAnimationController>();
    controller->SetAnimator(animator);
  }
  static WeaponDataVorn Weapon(std::vector<int32_t> attacks, int32_t combo, std::vector<std::string> sounds = {}) {
    WeaponDataVorn w;
    w.AttackType = std::move(attacks);
    w.ComboType = combo;
    w.AttackAudio = std::move(sounds);
    return w;
  }
  // Collects the distinct values a call writes over 200 repeats. With four equally likely
  // variants, the chance of missing a given one is 0.75 to the power 200, so an absent value means
  // it is not drawn. The animator is never stepped here, so the last call is still pending on
  // return.
  std::set<int> Draws(void (PlayerAnimationController::*call)(), const char* parameter) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      (controller->*call)();
      seen.insert(animator->GetInteger(parameter));
    }
    return seen;
  }
  // Declaration order matters: the context is built before the engine and destroyed after it. The
  // two pointers below are borrowed from the hero's components and are not freed here.
  GameContext context;
  Engine engine;
  Animator* animator = nullptr;
  PlayerAnimationController* controller = nullptr;
};

TEST_F(PlayerAnimationControllerTest, EachCallWritesItsStateNumberAndFiresTheChangeTrigger) {
  struct Case {
    void (PlayerAnimationController::*call)();
    CharacterAnimState state;
    const char* animatorState;
  } cases[] = {
      {&PlayerAnimationController::Run, CharacterAnimState::Run, "Run"},
      {&PlayerAnimationController::Win, CharacterAnimState::Win, "Win"},
      {&PlayerAnimationController::Lose, CharacterAnimState::Lose, "Lose"},
      {&PlayerAnimationController::Drag, CharacterAnimState::Drag, "Drag"},
      {&PlayerAnimationController::Break, CharacterAnimState::Break, "Break"},
      {&PlayerAnimationController::OpenChest, CharacterAnimState::OpenChest, "OpenChest"},
      {&PlayerAnimationController::Idle, CharacterAnimState::Idle, "Idle"},
  };
  // The cases share one animator, so each starts from the state the case before it entered. Idle
  // comes last, after OpenChest, so its check cannot pass merely because the animator has not
  // moved yet.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animatorState);
    // Through std::invoke, not (controller->*c.call)(): g++ 12's UBSan checks the dynamic type of the wrong
    // pointer in that expression (a code or stale stack address, not the fixture) and reports "invalid vptr".
    std::invoke(c.call, controller);
    EXPECT_EQ(controller->currentState, c.state);
    EXPECT_EQ(animator->GetInteger("StateType"), static_cast<int>(c.state));
    EXPECT_TRUE(animator->IsTriggerSet("OnChangeState"));
    // The number and the trigger are checked before this step, since the state name can change
    // only once the animator is evaluated.
    animator->Evaluate(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), c.animatorState);
  }
}

TEST_F(PlayerAnimationControllerTest, IdleAlwaysWritesIdleTypeZero) {
  // Starting from 3 proves that the zero is written by Idle and is not just the parameter's
  // initial value.
  animator->SetInteger("IdleType", 3);
  controller->Idle();
  EXPECT_EQ(animator->GetInteger("IdleType"), 0);
}

TEST_F(PlayerAnimationControllerTest, BareHandsDrawEveryUnarmedVariantAndNothingElse) {
  EXPECT_EQ(Draws(&PlayerAnimationController::Attack, "AttackType"), std::set<int>({0, 1, 2, 3}));
  EXPECT_EQ(Draws(&PlayerAnimationController::ComboAttack, "ComboType"), std::set<int>({0, 1}));
  // The draws above ended on ComboAttack, so Attack has to be the latest request before the step.
  controller->Attack();
  animator->Evaluate(0.01f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
}

TEST_F(PlayerAnimationControllerTest, AWeaponReplacesTheVariantsWithItsOwnUntilItIsRemoved) {
  controller->SetWeaponData(Weapon({5, 6}, 2));
  EXPECT_EQ(Draws(&PlayerAnimationController::Attack, "AttackType"), std::set<int>({5, 6}));
  EXPECT_EQ(Draws(&PlayerAnimationController::ComboAttack, "ComboType"), std::set<int>({2}));
  // The ComboAttack draws in between leave the last attack variant, 5 or 6, in the field.
  EXPECT_EQ(controller->attackType == 5 || controller->attackType == 6, true);
  animator->Evaluate(0.01f);
  EXPECT_EQ(animator->CurrentStateName(), "ComboArmed");  // the weapon's strikes, not the punches
  controller->RemoveWeapon();
  EXPECT_EQ(controller->CurrentWeaponData(), nullptr);
  controller->Attack();
  animator->Evaluate(0.01f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
}

TEST_F(PlayerAnimationControllerTest, MoveWritesItsStepAndPlaysThatMove) {
  struct Case {
    int step;
    const char* clip;
  } cases[] = {{CharacterMoveType::TrapShock, "shock"},
               {CharacterMoveType::SweepSlide, "slide"},
               {CharacterMoveType::PickUp, "pickup"}};
  for (const Case& c : cases) {
    controller->Move(c.step);
    EXPECT_EQ(animator->GetInteger("MoveType"), c.step);
    animator->Evaluate(0.01f);
    EXPECT_EQ(animator->CurrentClipName(), c.clip);
  }
}

TEST_F(PlayerAnimationControllerTest, SwingSoundsComeFromTheWeaponOrTheFirstUnarmedClips) {
  // Three clips are listed so that the third shows the limit: only the first two may be drawn.
  controller->audioPlayerNormalAttack = {"sounds/hit_1", "sounds/hit_2", "sounds/hit_3"};
  std::set<std::string> unarmed;
  for (int i = 0; i < 100; ++i) unarmed.insert(controller->PickAttackSound());
  EXPECT_EQ(unarmed, std::set<std::string>({"sounds/hit_1", "sounds/hit_2"}));  // comboNum 2 of the list
  controller->SetWeaponData(Weapon({0}, 0, {"sounds/sword_hit"}));
  EXPECT_EQ(controller->PickAttackSound(), "sounds/sword_hit");
  // With the list emptied and the weapon gone there is nothing to pick from, and the answer is an
  // empty name.
  controller->audioPlayerNormalAttack.clear();
  controller->RemoveWeapon();
  EXPECT_EQ(controller->PickAttackSound(), "");
}

TEST_F(PlayerAnimationControllerTest, AnUnknownCatalogueWeaponLeavesTheHandEmpty) {
  // A weapon is put in hand first, so the null below shows that the failed lookup cleared it.
  controller->SetWeaponData(Weapon({1}, 0));
  controller->SetWeaponData(99);  // no progress store, so no catalogue at all
  EXPECT_EQ(controller->CurrentWeaponData(), nullptr);
}

}  // namespace
