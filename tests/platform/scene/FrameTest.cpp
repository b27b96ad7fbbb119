// One engine frame: the order of its phases, the catch-up fixed steps, and a component destroying itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/time/Routine.h"
#include "platform/tween/TweenManager.h"

namespace {
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) { journal->push_back(s); }

// Writes every phase it takes part in; a routine resumed on each next frame and one at each frame's end.
struct Probe : Component {
  bool destroySelfNextUpdate = false;
  void Start() override {
    Note("Start");
    StartCoroutine(EachFrame());
    StartCoroutine(EachFrameEnd());
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (destroySelfNextUpdate) DestroySelf();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  Routine EachFrame() {
    while (true) {
      co_await NextFrame{};
      Note("routine");
    }
  }
  Routine EachFrameEnd() {
    while (true) {
      co_await WaitForEndOfFrame{};
      Note("endOfFrame");
    }
  }
};

struct Newcomer : Component {
  void Start() override { Note("newcomer.Start"); }
};

struct Other : Component {
  void OnDestroy() override { Note("other.OnDestroy"); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &log;
    // Binary fractions, so that the accumulator counts exactly.
    engine.time().fixedDeltaTime = 0.25f;
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
  std::vector<std::string> log;
  Engine engine;
};
}  // namespace

TEST_F(FrameTest, OneTickRunsItsPhasesInOrderWithItsCatchUpSteps) {
  SceneObject* obj = SceneObject::Create("Probe");
  obj->AddComponent<Probe>();
  engine.onFrameStart().Add([] { Note("frameStart"); });
  engine.onFixedStep().Add([](float step) { Note("fixedStep " + std::to_string(step).substr(0, 4)); });
  engine.onFrameEnd().Add([] { Note("frameEnd"); });
  float tweened = 0;
  engine.tweens().To([&] { return tweened; },
                     [&](float v) {
                       tweened = v;
                       Note("tween");
                     },
                     1.0f, 100.0f);

  engine.Tick(0.625f);  // the probe starts; 2 steps are due, 0.125 s carry over
  log.clear();

  obj->AddComponent<Newcomer>();
  engine.PostToMainThread([] { Note("posted"); });
  engine.Tick(0.625f);  // 0.75 s due: three fixed steps, nothing left over
  const std::vector<std::string> expected = {"posted",         "frameStart",     "FixedUpdate", "fixedStep 0.25",
                                             "FixedUpdate",    "fixedStep 0.25", "FixedUpdate", "fixedStep 0.25",
                                             "newcomer.Start", "Update",         "routine",     "tween",
                                             "LateUpdate",     "endOfFrame",     "frameEnd"};
  EXPECT_EQ(log, expected);

  // The remainder was used up: a frame shorter than a step runs none.
  log.clear();
  engine.Tick(0.125f);
  EXPECT_EQ(Count("FixedUpdate"), 0);
  engine.Tick(0.125f);
  EXPECT_EQ(Count("FixedUpdate"), 1);
}

TEST_F(FrameTest, AFarBehindFrameRunsAtMostEightStepsAndDropsTheRest) {
  SceneObject::Create("Probe")->AddComponent<Probe>();
  engine.Tick(0.0625f);  // starts the probe, no step yet
  log.clear();
  engine.Tick(2.5f);  // ten steps due
  EXPECT_EQ(Count("FixedUpdate"), 8);
  log.clear();
  engine.Tick(0.25f);  // the two left over were dropped: one step, not three
  EXPECT_EQ(Count("FixedUpdate"), 1);
}

TEST_F(FrameTest, StepsFollowGameTimeSoAStoppedClockRunsNone) {
  SceneObject::Create("Probe")->AddComponent<Probe>();
  engine.Tick(0.0625f);
  log.clear();
  engine.time().timeScale = 0;
  engine.Tick(1.0f);
  EXPECT_EQ(Count("FixedUpdate"), 0);
  EXPECT_EQ(Count("Update"), 1);
  engine.time().timeScale = 2;
  engine.Tick(0.25f);  // half a second of game time
  EXPECT_EQ(Count("FixedUpdate"), 2);
}

TEST_F(FrameTest, DestroySelfRunsOnDisableAndOnDestroyOnceAtTheEndOfTheFrame) {
  SceneObject* obj = SceneObject::Create("Probe");
  auto* probe = obj->AddComponent<Probe>();
  obj->AddComponent<Other>();
  engine.Tick(0.0625f);
  log.clear();

  probe->destroySelfNextUpdate = true;
  engine.Tick(0.0625f);
  // The rest of the frame still sees the component; it goes after the end-of-frame routines.
  const std::vector<std::string> expected = {"Update", "routine", "LateUpdate", "endOfFrame", "OnDisable", "OnDestroy"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);
  EXPECT_NE(obj->GetComponent<Other>(), nullptr) << "only the component goes, not its object";
  EXPECT_EQ(engine.Resolve(obj->Id()), obj);

  // Its routines stopped with it, and nothing of it runs again.
  log.clear();
  engine.RunFrames(3, 0.0625f);
  EXPECT_TRUE(log.empty());
}

TEST_F(FrameTest, DestroySelfTwiceOrWithItsObjectDestroysOnce) {
  SceneObject* obj = SceneObject::Create("Probe");
  auto* probe = obj->AddComponent<Probe>();
  obj->AddComponent<Other>();
  engine.Tick(0.0625f);
  log.clear();
  const ObjectId id = obj->Id();
  probe->DestroySelf();
  probe->DestroySelf();
  SceneObject::Destroy(obj);
  engine.Tick(0.0625f);
  EXPECT_EQ(Count("OnDestroy"), 1);
  EXPECT_EQ(Count("other.OnDestroy"), 1);
  EXPECT_EQ(engine.Resolve(id), nullptr);
}
