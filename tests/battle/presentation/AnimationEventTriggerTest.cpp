// Named animation events: callbacks in registration order, removal, unknown names, and delivery from clips.
#include "battle/presentation/AnimationEventTrigger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

namespace {

// The tests hang lambdas on one trigger under event names and judge it by the strings the lambdas
// push into calls, which show who ran and in what order. Two tests raise events by hand with
// PatchEvent; the last lets an Animator on the same object raise them while the engine runs. The
// engine is declared first because members are built in that order, so it exists before the
// trigger's object is created.
class AnimationEventTriggerTest : public ::testing::Test {
 protected:
  Engine engine;
  AnimationEventTrigger* trigger = SceneObject::Create("Hero")->AddComponent<AnimationEventTrigger>();
  std::vector<std::string> calls;
};

TEST_F(AnimationEventTriggerTest, TwoCallbacksOfOneEventRunInRegistrationOrder) {
  trigger->RegisterEvent("Attack", [&] { calls.push_back("first"); });
  trigger->RegisterEvent("Attack", [&] { calls.push_back("second"); });
  trigger->RegisterEvent("PlaySound", [&] { calls.push_back("sound"); });
  trigger->PatchEvent("Attack");
  EXPECT_EQ(calls, std::vector<std::string>({"first", "second"}));
}

TEST_F(AnimationEventTriggerTest, UnregisteringRemovesOneCallbackAndUnknownNamesAreLogged) {
  Console::Capture log;
  auto first = trigger->RegisterEvent("Attack", [&] { calls.push_back("first"); });
  trigger->RegisterEvent("Attack", [&] { calls.push_back("second"); });
  // The handle kept from RegisterEvent picks out one callback, so the other under the same name
  // must survive.
  trigger->UnregisterEvent("Attack", first);
  trigger->PatchEvent("Attack");
  EXPECT_EQ(calls, std::vector<std::string>({"second"}));
  trigger->UnregisterEvent("Dance", first);
  EXPECT_TRUE(log.Contains("Not contain event"));
  trigger->PatchEvent("Dance");  // nothing registered: nothing happens
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimationEventTriggerTest, ClipEventsOfTheAnimatorOnTheSameObjectArriveByName) {
  auto lib = AnimationLibrary::FromJson(
      "test/lib", nlohmann::json::parse(
                      R"({"clips": {"hit": {"length": 0.5, "events": [[0.2, "PlayParicle1"], [0.45, "Attack"]]}}})"));
  auto ctrl = AnimatorController::FromJson(
      "test/ctrl", nlohmann::json::parse(R"({"states": [{"name": "Hit", "clip": "hit"}]})"), lib);
  auto* animator = trigger->gameObject()->AddComponent<Animator>();
  animator->SetController(ctrl);
  trigger->RegisterEvent("PlayParicle1", [&] { calls.push_back("spark"); });
  trigger->RegisterEvent("Attack", [&] { calls.push_back("end"); });
  // The run has to pass 0.45 s, where the second event sits. Comparing the whole list also fails
  // if either event arrives twice.
  engine.RunFrames(40);
  EXPECT_EQ(calls, std::vector<std::string>({"spark", "end"}));
}

}  // namespace
