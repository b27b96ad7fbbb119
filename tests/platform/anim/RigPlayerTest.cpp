// Named animations played without a state machine: completion, queues and missing names.
#include "platform/anim/RigPlayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

namespace {

// Plays named animations on a RigPlayer with no controller and checks what it reports. SetUp loads
// a once clip, a looping clip, one alias that names a clip and one that names nothing, then hooks
// onComplete and onEvent to two lists. Tests that need time call Evaluate in steps of 0.1 s and
// compare the lists with the current animation.
class RigPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = SceneObject::Create("Princess")->AddComponent<RigPlayer>();
    player->SetLibrary(AnimationLibrary::FromJson("test/lib", nlohmann::json::parse(R"({
      "clips": {"happy": {"length": 0.5, "events": [[0.25, "Cheer"]]}, "idle": {"length": 1, "loop": true}},
      "aliases": {"happy2": "happy", "broken": "nothing"}})")));
    player->onComplete.Add([this](const std::string& n) { completed.push_back(n); });
    player->onEvent.Add([this](const std::string& n) { events.push_back(n); });
  }
  Console::Capture log;  // before SetUp: the library is read there
  Engine engine;
  RigPlayer* player = nullptr;
  std::vector<std::string> completed, events;
};

TEST_F(RigPlayerTest, AOnceAnimationCompletesOnceThenTheQueuedOnePlays) {
  ASSERT_TRUE(player->SetAnimation("happy2", false));
  ASSERT_TRUE(player->AddAnimation("idle", true, 0.2f));
  // Six steps reach 0.6 s: the clip ended at 0.5, and the 0.2 s delay runs until about 0.7, which
  // the two later steps pass. The completion carries the name asked for, happy2, not the clip
  // behind the alias.
  for (int i = 0; i < 6; ++i) player->Evaluate(0.1f);
  EXPECT_EQ(completed, std::vector<std::string>({"happy2"}));
  EXPECT_EQ(events, std::vector<std::string>({"Cheer"}));
  EXPECT_EQ(player->CurrentAnimation(), "happy2");  // still waiting out the delay
  for (int i = 0; i < 2; ++i) player->Evaluate(0.1f);
  EXPECT_EQ(player->CurrentAnimation(), "idle");
}

TEST_F(RigPlayerTest, ALoopingAnimationReportsEveryLoop) {
  player->SetAnimation("idle", true);
  // 2.5 s of a 1 s loop passes two ends; the third is not reached.
  for (int i = 0; i < 25; ++i) player->Evaluate(0.1f);
  EXPECT_EQ(completed.size(), 2u);
  EXPECT_FALSE(player->IsComplete());
}

TEST_F(RigPlayerTest, MissingNamesAreReportedAndChangeNothing) {
  player->SetAnimation("idle", true);
  EXPECT_FALSE(player->SetAnimation("dance", true));
  EXPECT_FALSE(player->AddAnimation("broken", true));
  EXPECT_EQ(player->CurrentAnimation(), "idle");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "alias \"broken\" names no clip"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no animation \"dance\""));
}

}  // namespace
