// Playback of clips onto rig parts: motion relative to the rest pose, mirrored rigs, channels handed back to
// rest, cross-fades, sprite aliases, and events across loops and uneven steps.
#include "platform/anim/RigPlayback.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace {

AnimationClip Clip(const char* json, const char* name = "clip") {
  return AnimationClip::FromJson(name, nlohmann::json::parse(json), name);
}

class RigPlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = SceneObject::Create("Figure");
    arm = SceneObject::Create("Arm", SceneObject::Create("Body", root));
    arm->transform().SetLocalPosition({1, 2, 0});
    arm->transform().SetLocalEulerAngles({0, 0, 10});
    arm->transform().SetLocalScale({2, 2, 1});
    face = SceneObject::Create("Face", root)->AddComponent<SpriteRenderer>();
    face->SetSprite("faces/normal");
    play.SetRoot(root);
  }
  void Step(float dt) {
    events.clear();
    play.Advance(dt, events);
    play.Apply();
  }
  Vec3 ArmPos() const { return arm->transform().localPosition(); }
  float ArmRot() const { return arm->transform().localEulerAngles().z; }

  Engine engine;
  SceneObject* root = nullptr;
  SceneObject* arm = nullptr;
  SpriteRenderer* face = nullptr;
  RigPlayback play;
  std::vector<std::string> events;
};

const char* kSwing = R"({"length": 1, "tracks": {"Arm": {"pos": [[0, 0, 0], [1, 0.5, 0]], "rot": [[0, 0], [1, 30]],
                                                        "scale": [[0, 1, 1], [1, 0.5, 0.5]]}}})";

TEST_F(RigPlaybackTest, MovesPartsRelativeToTheirRestPose) {
  AnimationClip swing = Clip(kSwing);
  play.Start(&swing, 0);
  Step(1);
  EXPECT_NEAR(ArmPos().x, 1.5f, 1e-5);
  EXPECT_NEAR(ArmPos().y, 2, 1e-5);
  EXPECT_NEAR(ArmRot(), 40, 1e-4);
  EXPECT_NEAR(arm->transform().localScale().x, 1, 1e-5);
}

TEST_F(RigPlaybackTest, AMirroredRigTurnsAndShiftsTheOtherWay) {
  AnimationClip swing = Clip(kSwing);
  play.mirror = true;
  play.Start(&swing, 0);
  Step(1);
  EXPECT_NEAR(ArmPos().x, 0.5f, 1e-5);
  EXPECT_NEAR(ArmRot(), -20, 1e-4);
}

TEST_F(RigPlaybackTest, ChannelsTheNextClipLeavesAloneGoBackToRestAndCrossFade) {
  AnimationClip swing = Clip(kSwing);
  AnimationClip still = Clip(R"({"length": 1, "tracks": {"Face": {"alpha": [[0, 1]]}}})");
  play.Start(&swing, 0);
  Step(1);
  play.Start(&still, 0.2f);
  Step(0.1f);  // half way through the fade from (1.5, 40) back to the rest (1, 10)
  EXPECT_NEAR(ArmPos().x, 1.25f, 1e-4);
  EXPECT_NEAR(ArmRot(), 25, 1e-3);
  Step(0.2f);
  EXPECT_NEAR(ArmPos().x, 1, 1e-5);
  EXPECT_NEAR(ArmRot(), 10, 1e-4);
  EXPECT_NEAR(arm->transform().localScale().x, 2, 1e-5);
  // Once at rest the part is no longer written: other code may move it.
  arm->transform().SetLocalPosition({5, 5, 0});
  Step(0.1f);
  EXPECT_EQ(ArmPos(), Vec3(5, 5, 0));
}

TEST_F(RigPlaybackTest, SpriteKeysResolveAliasesAndTheRestSpriteReturns) {
  AnimationClip hurt = Clip(R"({"length": 1, "tracks": {"Face": {"sprite": [[0, "face:hurt"]]}}})");
  AnimationClip unknown = Clip(R"({"length": 1, "tracks": {"Face": {"sprite": [[0, "eyes:closed"]]}}})");
  AnimationClip swing = Clip(kSwing);
  play.spriteAliases["face"] = "faces/";
  play.Start(&hurt, 0);
  Step(0.1f);
  EXPECT_EQ(face->sprite(), "faces/hurt");
  // While the clip holds the key, a picture swapped by other code is put back on the next step.
  face->SetSprite("faces/other");
  Step(0.1f);
  EXPECT_EQ(face->sprite(), "faces/hurt");
  play.Start(&swing, 0);
  EXPECT_EQ(face->sprite(), "faces/normal");
  play.Start(&unknown, 0);
  Step(0.1f);
  EXPECT_EQ(face->sprite(), "faces/normal");  // an alias the rig lacks changes nothing
}

TEST_F(RigPlaybackTest, LoopEventsFireOncePerPassWhateverTheStepSize) {
  AnimationClip loop = Clip(R"({"length": 1, "loop": true, "events": [[0, "start"], [0.25, "a"], [0.75, "b"]]})");
  auto run = [&](float total, int steps) {
    play.Start(&loop, 0);
    std::vector<std::string> all;
    for (int i = 0; i < steps; ++i) {
      Step(total / steps);
      all.insert(all.end(), events.begin(), events.end());
    }
    return all;
  };
  const std::vector<std::string> expected = {"start", "a", "b", "start", "a", "b", "start"};
  EXPECT_EQ(run(2.1f, 1), expected);
  EXPECT_EQ(run(2.1f, 7), expected);
  EXPECT_EQ(run(2.1f, 126), expected);
  // A step of many loops fires each event at most twice, never once per loop skipped.
  std::vector<std::string> huge = run(50, 1);
  EXPECT_LE(std::count(huge.begin(), huge.end(), "a"), 2);
}

TEST_F(RigPlaybackTest, AOnceClipFiresItsLastEventAndThenStaysFinished) {
  AnimationClip once = Clip(R"({"length": 0.5, "events": [[0.5, "Attack"]]})");
  play.Start(&once, 0);
  Step(0.4f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(play.Finished());
  Step(0.4f);
  EXPECT_EQ(events, std::vector<std::string>({"Attack"}));
  EXPECT_TRUE(play.Finished());
  Step(0.4f);
  EXPECT_TRUE(events.empty());
  EXPECT_GT(play.NormalizedTime(), 1);
}

TEST_F(RigPlaybackTest, ALoopOverrideChangesHowTheClipEnds) {
  AnimationClip once = Clip(R"({"length": 0.5, "events": [[0.25, "tick"]]})");
  play.Start(&once, 0, 1);
  Step(0.6f);
  EXPECT_FALSE(play.Finished());
  Step(0.3f);
  EXPECT_EQ(events, std::vector<std::string>({"tick"}));
}

}  // namespace
