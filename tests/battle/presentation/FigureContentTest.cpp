// The authored figures as the battle uses them: every template builds cleanly with all its pictures, the
// hero's every action ends with the "Attack" event the battle waits for, enemies of both families answer
// their parameters, and the princess is freed by the hero.
#include <gtest/gtest.h>

#include <map>

#include "battle/presentation/AnimationEventTrigger.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "battle/presentation/PresentationTestSupport.h"
#include "battle/presentation/RallDog.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace {

// Figures are built from their templates and driven at 60 frames per second, either through the
// hero's controller or by setting animator parameters directly. FigureContentTest provides the
// setup and Make; HeroActions adds a hero whose named events are recorded with their times. What a
// figure did is read from the animator's current state, the captured log, the recorded events and,
// for the princess, the ropes' colour. Frames have to run between a request and the check of the
// state it leads to.
constexpr float kDt = 1.0f / 60.0f;

const char* kFigures[] = {"Hero",       "HeroScreen",       "GoblinGrunt",   "OrcBrute",
                          "TrollChief", "SkeletonGuard",    "DarkKnight",    "BoneMage",
                          "Princess",   "BossWarlockVozor", "BossZazerAzizi"};
// The same names as above without the two heroes and the princess. A new enemy belongs in both
// lists, since the content check goes through kFigures and the behaviour check through this one.
const char* kEnemies[] = {"GoblinGrunt", "OrcBrute", "TrollChief",       "SkeletonGuard",
                          "DarkKnight",  "BoneMage", "BossWarlockVozor", "BossZazerAzizi"};

class FigureContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPresentationTestTypes();
    Template::ClearCache();
  }
  // Gives null when the template can't be loaded, which is why the content test asserts the result
  // before using it.
  SceneObject* Make(const std::string& name) {
    auto tpl = Template::Load("prefabs/figures/" + name);
    return tpl ? tpl->Instantiate() : nullptr;
  }
  Engine engine;
};

TEST_F(FigureContentTest, EveryFigureBuildsCleanlyWithAllItsPicturesAndAClipForEveryState) {
  for (const char* name : kFigures) {
    SCOPED_TRACE(name);
    // Opened before Make, so that messages logged while the figure is being built are caught as
    // well as those from the ten frames below.
    Console::Capture log;
    SceneObject* figure = Make(name);
    ASSERT_NE(figure, nullptr);
    auto* animator = figure->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_NE(figure->GetComponent<AnimationEventTrigger>(), nullptr);
    EXPECT_NE(figure->FindRecursive("TopAnchor"), nullptr);
    // HeroScreen is the one figure that may lack this component.
    if (std::string(name) != "HeroScreen") {
      EXPECT_NE(figure->GetComponent<RallDog>(), nullptr);
    }
    // A state can play its own clip or one of its variants' clips, so each of those names must be
    // found in the library.
    for (const AnimatorState& s : animator->controller()->States()) {
      EXPECT_NE(animator->controller()->Library().Find(s.clip), nullptr) << s.name;
      for (const auto& [variant, clip] : s.variantClips)
        EXPECT_NE(animator->controller()->Library().Find(clip), nullptr) << s.name;
    }
    std::vector<SpriteRenderer*> sprites;
    figure->GetComponentsInChildren(sprites, true);
    // Without a minimum, a figure that lost its parts would pass the picture check below with
    // nothing to look at.
    EXPECT_GT(sprites.size(), 8u);
    for (SpriteRenderer* r : sprites) EXPECT_GT(engine.assets().PngSize(r->sprite()).width, 0) << r->sprite();
    engine.RunFrames(10, kDt);
    // Info lines are allowed; a line of any other level fails and prints its text.
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  }
}

class HeroActions : public FigureContentTest {
 protected:
  void SetUp() override {
    FigureContentTest::SetUp();
    hero = Make("Hero");
    ASSERT_NE(hero, nullptr);
    anim = hero->GetComponent<PlayerAnimationController>();
    animator = hero->GetComponent<Animator>();
    auto* trigger = hero->GetComponent<AnimationEventTrigger>();
    for (const char* e : {"Attack", "PlayParicle1", "PlayParicle2", "PlayParicle3", "PlayParicle4", "PlayParicle5",
                          "PlayParicle6", "PlaySound", "PlaySoundOpenChest", "Die", "BreakTower"})
      trigger->RegisterEvent(e, [this, e] { heard.push_back({e, elapsed}); });
    engine.RunFrames(2, kDt);
  }
  // Runs up to `seconds` of game time, recording the events with their times from the call.
  void Run(float seconds) {
    // Times count from this call, and events of an earlier run are forgotten. The clock moves on
    // after each frame, so an event in the first frame is stamped 0 and one in the second about
    // 0.017.
    heard.clear();
    elapsed = 0;
    int frames = static_cast<int>(seconds / kDt);
    for (int i = 0; i < frames; ++i) {
      engine.RunFrames(1, kDt);
      elapsed += kDt;
    }
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& [e, t] : heard) n += e == name;
    return n;
  }
  // Time of the first such event, or -1 if it was never heard. An upper limit alone would accept
  // that -1, so callers also need a count or a lower limit.
  float TimeOf(const std::string& name) const {
    for (const auto& [e, t] : heard)
      if (e == name) return t;
    return -1;
  }
  // Compares the first event whose name starts with PlayParicle against the end of the strike. It
  // is false without a hit, without an "Attack" (its time is then -1), and when both fall in the
  // same frame.
  bool HitBeforeEnd() const {
    for (const auto& [e, t] : heard)
      if (e.rfind("PlayParicle", 0) == 0) return t < TimeOf("Attack");
    return false;
  }
  static WeaponDataVorn Weapon(int attack, int combo) {
    WeaponDataVorn w;
    w.AttackType = {attack};
    w.ComboType = combo;
    return w;
  }
  SceneObject* hero = nullptr;
  PlayerAnimationController* anim = nullptr;
  Animator* animator = nullptr;
  std::vector<std::pair<std::string, float>> heard;
  float elapsed = 0;
};

TEST_F(HeroActions, EveryStrikeSwingsHitsAndEndsWithOneAttackEventWithinAMoment) {
  struct Case {
    bool armed;
    bool combo;
    int variant;
  };
  // The number of variants depends on weapon and kind: 4 bare and 6 armed attacks, then 2 bare and
  // 3 armed combos, 15 strikes in all.
  std::vector<Case> cases;
  for (int v = 0; v < 4; ++v) cases.push_back({false, false, v});
  for (int v = 0; v < 6; ++v) cases.push_back({true, false, v});
  for (int v = 0; v < 2; ++v) cases.push_back({false, true, v});
  for (int v = 0; v < 3; ++v) cases.push_back({true, true, v});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.armed ? "armed " : "bare ") + (c.combo ? "combo " : "attack ") +
                 std::to_string(c.variant));
    // One hero goes through all the cases, so the weapon is set or removed each time. The first
    // bare combo, for example, follows the last armed attack.
    if (c.armed)
      anim->SetWeaponData(Weapon(c.variant, c.variant));
    else
      anim->RemoveWeapon();
    if (c.combo)
      anim->ComboAttack();
    else
      anim->Attack();
    // Bare hands draw at random: pin the variant under test.
    animator->SetInteger(c.combo ? "ComboType" : "AttackType", c.variant);
    // The pinned variant counts because no frame has run since the strike was requested. The run
    // must also be long enough to return to Idle, from where the next strike starts.
    Run(1.2f);
    EXPECT_EQ(Count("Attack"), 1);
    EXPECT_GT(TimeOf("Attack"), 0.3f);
    EXPECT_LT(TimeOf("Attack"), 0.95f);
    EXPECT_GE(Count("PlaySound"), 1);
    EXPECT_TRUE(HitBeforeEnd());
    EXPECT_EQ(Count("PlayParicle2"), 0);  // that effect is the heal sparkle, not a hit
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
  }
}

TEST_F(HeroActions, MovesAndChestEndWithTheAttackEventAndCarryTheirOwnEvents) {
  // A null own means that the action has no further event to check.
  struct Case {
    const char* name;
    std::function<void()> act;
    bool endsWithAttack;
    const char* own;
  } cases[] = {
      {"shock", [this] { anim->Move(CharacterMoveType::TrapShock); }, true, nullptr},
      {"pick-up", [this] { anim->Move(CharacterMoveType::PickUp); }, true, nullptr},
      {"chest", [this] { anim->OpenChest(); }, true, "PlaySoundOpenChest"},
      {"slide", [this] { anim->Move(CharacterMoveType::SweepSlide); }, false, nullptr},
      {"smash", [this] { anim->Break(); }, false, "BreakTower"},
      {"lose", [this] { anim->Lose(); }, false, "Die"},
      {"win", [this] { anim->Win(); }, false, nullptr},
      {"run", [this] { anim->Run(); }, false, nullptr},
      {"drag", [this] { anim->Drag(); }, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pause lets the previous action give way to Idle. Events heard during it don't count, as
    // the next Run clears them.
    anim->Idle();
    Run(0.3f);
    c.act();
    Run(1.2f);
    EXPECT_EQ(Count("Attack"), c.endsWithAttack ? 1 : 0);
    if (c.endsWithAttack) {
      EXPECT_LT(TimeOf("Attack"), 0.95f);
    }
    if (c.own) {
      EXPECT_EQ(Count(c.own), 1);
    }
  }
}

TEST_F(HeroActions, TheBoxSmashBreaksTheTowerBeforeTheGiantGrowthEnds) {
  anim->Break();
  Run(1.0f);
  // The smash grows the hero for 1 s and breaks the boss tower at 0.75 s: the slam lands in between.
  EXPECT_GT(TimeOf("BreakTower"), 0.5f);
  EXPECT_LT(TimeOf("BreakTower"), 0.8f);
}

TEST_F(FigureContentTest, EnemiesOfBothFamiliesAttackFlinchAndFly) {
  for (const char* name : kEnemies) {
    SCOPED_TRACE(name);
    SceneObject* figure = Make(name);
    auto* animator = figure->GetComponent<Animator>();
    // Opened after Make, so it covers only the behaviour; at the end it must be empty, without
    // even an Info line.
    Console::Capture log;
    engine.RunFrames(2, kDt);
    // Each attack is requested two frames after the one before, so a new variant has to start
    // without waiting for the last swing to finish.
    for (int variant = 0; variant < 6; ++variant) {
      animator->SetInteger("AttackType", variant);
      animator->SetInteger("StateType", 1);
      animator->SetTrigger("OnChangeState");
      engine.RunFrames(2, kDt);
      EXPECT_EQ(animator->CurrentStateName(), "Attack");
      EXPECT_FALSE(animator->CurrentClipName().empty());
    }
    // A second without requests: the last attack must run out and fall back to Idle by itself.
    engine.RunFrames(60, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The second set of parameters has its own trigger and its own attack state in the same
    // controller. The hit requested next through the first set must be able to interrupt it.
    animator->SetInteger("AttackTypeVorn", 3);
    animator->SetInteger("StateTypeVorn", 1);
    animator->SetTrigger("OnChangeStateTick");
    engine.RunFrames(2, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "AttackVorn");
    animator->SetInteger("StateType", 2);
    animator->SetTrigger("OnChangeState");
    engine.RunFrames(2, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    // Play goes straight to a state by name. Half a second later the figure is still flying, where
    // an attack would be on its way back to Idle.
    EXPECT_TRUE(animator->Play("Fly"));
    engine.RunFrames(30, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Fly");
    EXPECT_EQ(log.Lines().size(), 0u);
  }
}

TEST_F(FigureContentTest, ThePrincessStruggles_IsFreedByTheHero_AndIsCaughtAgainIfHeFalls) {
  SceneObject* princess = Make("Princess");
  auto* animator = princess->GetComponent<Animator>();
  auto* ropes = princess->FindRecursive("Ropes")->GetComponent<SpriteRenderer>();
  // The request is the same every time; the outcome depends on the state she is in. The first
  // leads to Captive, the second to Freed, the third to Captive again.
  auto attack = [&] {
    animator->SetInteger("StateType", 1);
    animator->SetTrigger("OnChangeState");
    engine.RunFrames(30, kDt);
  };
  engine.RunFrames(2, kDt);
  attack();
  EXPECT_EQ(animator->CurrentStateName(), "Captive");
  EXPECT_EQ(ropes->color.a, 1);
  attack();
  EXPECT_EQ(animator->CurrentStateName(), "Freed");
  // Exactly 0, so the ropes must be fully gone within the 30 frames.
  EXPECT_EQ(ropes->color.a, 0);
  attack();
  EXPECT_EQ(animator->CurrentStateName(), "Captive");
  // Spawned again for the next level: tied up from the start.
  princess->SetActive(false);
  princess->SetActive(true);
  // She was Captive before being switched off, so without a fresh start this request would free
  // her.
  attack();
  EXPECT_EQ(animator->CurrentStateName(), "Captive");
}

}  // namespace
