// The state machine: transitions on triggers and numbers, exit times, clip variants, immediate plays, the
// events clips raise reaching the object's receivers, and authoring mistakes reported.
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

namespace {

// Drives an Animator through a small authored library and controller and checks the states, clips,
// events and log lines that come out. The fixture parses both JSON texts, gives the controller to
// one Animator on a scene object, and puts a Recorder beside it to keep the event names it hears.
// A typical test sets parameters, steps the clock by calling Evaluate, then looks at the current
// state; one test leaves the stepping to the Engine instead. The closing test builds a faulty
// controller and needs no Animator at all.
const char* kLibrary = R"({"clips": {
  "idle": {"length": 1, "loop": true},
  "jab": {"length": 0.5, "events": [[0, "Swing"], [0.4, "Attack"]]},
  "kick": {"length": 0.5, "events": [[0.4, "Attack"]]},
  "generic": {"length": 0.5},
  "fly": {"length": 0.3, "loop": true}}})";

// Both Any transitions need the trigger and a StateType value: the number picks the target, the
// trigger decides when. Attack to Idle has no conditions and waits for exitTime 1, one full pass
// of the clip. Blend 0 makes each change a hard cut.
const char* kController = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "StateType", "type": "Int"}, {"name": "AttackType", "type": "Int"},
                 {"name": "OnChangeState", "type": "Trigger"}, {"name": "Angry", "type": "Bool"}],
  "states": [{"name": "Idle", "clip": "idle"},
             {"name": "Attack", "clip": "generic",
              "variants": {"parameter": "AttackType", "clips": {"0": "jab", "1": "kick"}}},
             {"name": "Fly", "clip": "fly", "speed": 2}],
  "transitions": [{"from": "Any", "to": "Idle", "when": [["OnChangeState"], ["StateType", "==", 0]], "blend": 0},
                  {"from": "Any", "to": "Attack", "when": [["OnChangeState"], ["StateType", "==", 1]], "blend": 0},
                  {"from": "Attack", "to": "Idle", "exitTime": 1, "blend": 0}]})";

// Sits as a component on the animated object, so it hears events through the receiver interface
// and not through onEvent. That lets a test tell the two routes apart.
struct Recorder : Component, AnimationEventReceiver {
  std::vector<std::string> heard;
  void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lib = AnimationLibrary::FromJson("test/lib", nlohmann::json::parse(kLibrary));
    controller = AnimatorController::FromJson("test/ctrl", nlohmann::json::parse(kController), lib);
    figure = SceneObject::Create("Figure");
    animator = figure->AddComponent<Animator>();
    animator->SetController(controller);
    recorder = figure->AddComponent<Recorder>();
  }
  // Only sets parameters. Callers step the animator afterwards before they look for the new state.
  void Attack(int variant) {
    animator->SetInteger("AttackType", variant);
    animator->SetInteger("StateType", 1);
    animator->SetTrigger("OnChangeState");
  }
  // Being a member, the engine exists before SetUp creates scene objects, and as the first one
  // declared it is destroyed last. The fixture never deletes the raw pointers below.
  Engine engine;
  std::shared_ptr<const AnimatorController> controller;
  SceneObject* figure = nullptr;
  Animator* animator = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, ATriggerWithAMatchingNumberEntersTheStateOnceAndIsUsedUp) {
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  Attack(0);
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_FALSE(animator->IsTriggerSet("OnChangeState"));
  // The entering step already counts: two steps of 0.1 give 0.2. A second entry would read 0.1.
  animator->Evaluate(0.1f);
  EXPECT_NEAR(animator->StateTime(), 0.2f, 1e-5);  // not restarted by a spent trigger
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesStaysSetUntilOneDoes) {
  // 7 matches neither Any transition (they want 0 or 1), so nothing consumes the trigger.
  animator->SetInteger("StateType", 7);
  animator->SetTrigger("OnChangeState");
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(animator->IsTriggerSet("OnChangeState"));
  animator->SetInteger("StateType", 1);
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, TheVariantParameterPicksTheClipAndAnUnknownVariantFallsBack) {
  struct Case {
    int variant;
    const char* clip;
  } cases[] = {{0, "jab"}, {1, "kick"}, {5, "generic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    // From the second pass on, Attack is entered from itself, so the variant is picked anew at
    // each entry. 5 has no entry among the variants and gets the state's own clip.
    Attack(c.variant);
    animator->Evaluate(0.01f);
    EXPECT_EQ(animator->CurrentClipName(), c.clip);
  }
}

TEST_F(AnimatorTest, AnAnyStateTransitionRestartsTheStateItIsIn) {
  Attack(0);
  animator->Evaluate(0.3f);
  Attack(0);
  // Had the second Attack not restarted the state, its time would read 0.35.
  animator->Evaluate(0.05f);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_NEAR(animator->StateTime(), 0.05f, 1e-5);
}

TEST_F(AnimatorTest, AFinishedActionLeavesByItsExitTimeAndItsEventsReachTheReceiversInOrder) {
  std::vector<std::string> listened;
  animator->onEvent.Add([&](const std::string& n) {
    listened.push_back(n);
    // Writing into the recorder's own list shows the interleaving: for each event the listener
    // runs before the receiver.
    recorder->heard.push_back("(listener)");
  });
  Attack(0);
  // 40 steps of 1/60 make about 0.67 s, past the 0.5 s of jab, so the exit time is reached. Swing
  // sits at time 0 and must still fire; idle has no events to add.
  for (int i = 0; i < 40; ++i) animator->Evaluate(1.0f / 60);
  EXPECT_EQ(listened, std::vector<std::string>({"Swing", "Attack"}));
  EXPECT_EQ(recorder->heard, std::vector<std::string>({"(listener)", "Swing", "(listener)", "Attack"}));
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceAndTheStateSpeedScalesItsClip) {
  Console::Capture log;
  EXPECT_TRUE(animator->Play("Fly"));
  EXPECT_EQ(animator->CurrentStateName(), "Fly");
  animator->speed = 0.5f;
  // 0.1 s times 2 times 0.5 advances the state by 0.1. Dropping the state's factor would give
  // 0.05, dropping the animator's 0.2.
  animator->Evaluate(0.1f);
  EXPECT_NEAR(animator->StateTime(), 0.1f, 1e-5);  // state speed 2, animator speed 0.5
  EXPECT_FALSE(animator->Play("Swim"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no state \"Swim\""));
  EXPECT_EQ(animator->CurrentStateName(), "Fly");
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndReadAsZero) {
  Console::Capture log;
  animator->SetInteger("Mood", 3);
  animator->SetInteger("Mood", 4);
  EXPECT_EQ(animator->GetInteger("Mood"), 0);
  // Two writes and a read name the unknown parameter, yet one line is logged.
  EXPECT_EQ(log.Count("\"Mood\""), 1);
  animator->SetBool("StateType", true);  // the wrong kind is as unknown as a wrong name
  EXPECT_EQ(animator->GetInteger("StateType"), 0);
  animator->SetBool("Angry", true);
  EXPECT_TRUE(animator->GetBool("Angry"));
}

TEST_F(AnimatorTest, ShowingTheFigureAgainStartsItOverFromTheDefaultState) {
  Attack(1);
  animator->Evaluate(0.1f);
  figure->SetActive(false);
  figure->SetActive(true);
  // No Evaluate runs in between: the reset comes from the activation itself, and it clears the
  // numbers set by Attack(1) as well as the state.
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(animator->GetInteger("AttackType"), 0);
  EXPECT_EQ(animator->GetInteger("StateType"), 0);
}

TEST_F(AnimatorTest, TheEngineStepsTheAnimatorInGameTime) {
  engine.time().timeScale = 0;
  Attack(0);
  // At time scale 0 the transition is still taken, since its conditions need no elapsed time, but
  // jab stays at its start. Swing at time 0 may or may not have fired by then, so the check below
  // accepts both; Attack at 0.4 must not have.
  engine.RunFrames(30);
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_TRUE(recorder->heard.empty() || recorder->heard == std::vector<std::string>({"Swing"}));
  engine.time().timeScale = 1;
  engine.RunFrames(40);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(recorder->heard, std::vector<std::string>({"Swing", "Attack"}));
}

TEST(AnimatorControllerTest, AuthoringMistakesAreReportedAndSkipped) {
  Engine engine;
  Console::Capture log;
  auto lib = AnimationLibrary::FromJson("test/lib", nlohmann::json::parse(kLibrary));
  auto c = AnimatorController::FromJson("test/bad", nlohmann::json::parse(R"({
    "defaultState": "Nowhere",
    "parameters": [{"name": "N", "type": "Int"}, {"name": "N", "type": "Int"}, {"name": "Q", "type": "Quaternion"}],
    "states": [{"name": "A", "clip": "idle"}, {"name": "B", "clip": "missing"}, {"name": "A"}],
    "transitions": [{"from": "A", "to": "C", "when": [["N", "==", 1]]},
                    {"from": "A", "to": "B", "when": [["N", "~", 1]]},
                    {"from": "A", "to": "B"},
                    {"from": "B", "to": "A", "exitTime": 1}]})"),
                                        lib);
  // The second A is dropped as a duplicate. B stays a state although its clip is missing.
  EXPECT_EQ(c->States().size(), 2u);
  EXPECT_EQ(c->Parameters().size(), 1u);
  // Only B to A by exit time survives. The others name the unknown state C, use the operator "~",
  // or have nothing that could ever fire them.
  EXPECT_EQ(c->Transitions().size(), 1u);
  // An unknown default falls back to the first state, index 0.
  EXPECT_EQ(c->DefaultState(), 0);
  for (const char* msg :
       {"unknown default state", "declared twice", "unknown type Quaternion", "clip missing is not in",
        "names an unknown state", "bad condition", "neither conditions nor exit time"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, msg)) << msg;
}

}  // namespace
