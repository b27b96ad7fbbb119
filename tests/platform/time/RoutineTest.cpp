// Timed routines: waits in game and real time, frames, conditions, end of frame, children, and stopping.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Routines are started through a component, so this empty one serves as their owner.
struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // Each call makes a separate object, so a test can deactivate one host without touching another.
  Host* MakeHost() { return SceneObject::Create("Host")->AddComponent<Host>(); }
  Engine engine;
  std::vector<std::string> steps;
};

// The parameters are copied into the coroutine's frame. The vector is reached by pointer at every
// step and must outlive the routine.
Routine WaitGame(std::vector<std::string>* out, float s) {
  out->push_back("begin");
  co_await WaitForSeconds(s);
  out->push_back("after");
}
}  // namespace

TEST_F(RoutineTest, GameWaitResumesOnTheFrameItsTimeIsReached) {
  Host* h = MakeHost();
  h->StartCoroutine(WaitGame(&steps, 0.1f));
  EXPECT_EQ(steps, std::vector<std::string>{"begin"}) << "a routine runs at once until its first wait";
  // Five frames make about 0.083 s, still short of 0.1 s.
  engine.RunFrames(5, kDt);
  EXPECT_EQ(steps.size(), 1u);
  engine.Tick(kDt);  // frame 6: 0.1 s
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutineTest, GameWaitsStandStillAtTimeScaleZeroButRealWaitsGoOn) {
  Host* h = MakeHost();
  bool game = false, real = false;
  // The routine lambdas take what they need as parameters, because captures stay in the closure
  // object while parameters move into the coroutine's frame and last across waits.
  auto g = [](bool* flag) -> Routine {
    co_await WaitForSeconds(0.5f);
    *flag = true;
  };
  auto r = [](bool* flag) -> Routine {
    co_await WaitForSecondsRealtime(0.5f);
    *flag = true;
  };
  h->StartCoroutine(g(&game));
  h->StartCoroutine(r(&real));
  engine.time().timeScale = 0;
  // 40 frames are about 0.67 s of real time, past the 0.5 s wait, while game time stands still.
  engine.RunFrames(40, kDt);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  engine.time().timeScale = 1;
  // 30 frames make 0.5 s of game time. One more leaves room for float rounding.
  engine.RunFrames(31, kDt);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, FramesConditionsAndEndOfFrame) {
  Host* h = MakeHost();
  bool gate = false;
  int64_t resumedAt = -1;
  auto frames = [](std::vector<std::string>* out) -> Routine {
    co_await NextFrame{};
    out->push_back("frame");
    co_await WaitForEndOfFrame{};
    out->push_back("end");
  };
  auto cond = [](bool* g, int64_t* at, Engine* e) -> Routine {
    // The condition is a named local, so it lives in the coroutine's frame for the whole wait. The
    // static_asserts further down rule out awaiting a temporary.
    WaitUntil open([g] { return *g; });
    co_await open;
    *at = e->time().frameCount;
  };
  h->StartCoroutine(frames(&steps));
  h->StartCoroutine(cond(&gate, &resumedAt, &engine));
  EXPECT_TRUE(steps.empty());
  engine.Tick(kDt);
  EXPECT_EQ(steps, (std::vector<std::string>{"frame", "end"})) << "end-of-frame resumes in the same frame";
  engine.RunFrames(3, kDt);
  EXPECT_EQ(resumedAt, -1);
  gate = true;
  engine.Tick(kDt);
  // The gate opened between two frames, and the next tick already sees it. The frame number the
  // routine read must equal the one seen after the tick.
  EXPECT_EQ(resumedAt, engine.time().frameCount);
}

TEST_F(RoutineTest, ChildRoutinesRunInlineAndTheParentWaitsForThem) {
  Host* h = MakeHost();
  auto child = [](std::vector<std::string>* out, bool wait) -> Routine {
    out->push_back("child");
    if (wait) co_await WaitForSeconds(0.05f);
    out->push_back("child done");
  };
  // The capture of child is read after waits too. That works because the parent closure is a local
  // of the test and outlives the frames run here.
  auto parent = [child](std::vector<std::string>* out) -> Routine {
    co_await child(out, false);
    out->push_back("parent 1");
    co_await child(out, true);
    out->push_back("parent 2");
  };
  h->StartCoroutine(parent(&steps));
  // The first child never waits, so the parent goes on within StartCoroutine. The second child
  // stops at its wait after writing "child".
  EXPECT_EQ(steps, (std::vector<std::string>{"child", "child done", "parent 1", "child"}));
  // Three frames make the 0.05 s wait. The parent must go on in the same frame in which its child
  // finishes.
  engine.RunFrames(3, kDt);
  EXPECT_EQ(steps.back(), "parent 2");
}

TEST_F(RoutineTest, ManyImmediatelyFinishingChildrenDoNotGrowTheStack) {
  Host* h = MakeHost();
  int count = 0;
  auto child = [](int* c) -> Routine {
    ++*c;
    co_return;
  };
  auto parent = [child](int* c) -> Routine {
    // No child ever waits, so all 50000 finish inside the one StartCoroutine call. If each finish
    // resumed the parent by a nested call, the stack would grow with every round.
    for (int i = 0; i < 50000; ++i) co_await child(c);
  };
  h->StartCoroutine(parent(&count));
  EXPECT_EQ(count, 50000);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  Host* a = MakeHost();
  Host* b = MakeHost();
  bool aRan = false, bRan = false;
  auto later = [](bool* f) -> Routine {
    co_await WaitForSeconds(0.1f);
    *f = true;
  };
  RoutineHandle ha = a->StartCoroutine(later(&aRan));
  b->StartCoroutine(later(&bRan));
  EXPECT_TRUE(engine.routines().IsRunning(ha));
  // Deactivating stops the routine at once, as the next line checks without a tick. Destroying b
  // takes effect at the end of the first frame, well before its 0.1 s are up.
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(engine.routines().IsRunning(ha));
  SceneObject::Destroy(b->gameObject());
  engine.RunFrames(10, kDt);
  EXPECT_FALSE(aRan);
  EXPECT_FALSE(bRan);
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
  a->gameObject()->SetActive(true);
  // A default-built handle stands for no routine, so a different one shows that the reactivated
  // object can start routines again.
  EXPECT_FALSE(a->StartCoroutine(later(&aRan)) == RoutineHandle{});
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  Host* h = MakeHost();
  auto self = [](Host* host, std::vector<std::string>* out) -> Routine {
    co_await NextFrame{};
    host->gameObject()->SetActive(false);
    out->push_back("after deactivate");  // the current step still finishes
    co_await NextFrame{};
    out->push_back("never");
  };
  h->StartCoroutine(self(h, &steps));
  // The first frame runs the step that deactivates the host. The other two would write "never" if
  // the routine were still scheduled.
  engine.RunFrames(3, kDt);
  EXPECT_EQ(steps, std::vector<std::string>{"after deactivate"});
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
  Host* h = MakeHost();
  h->gameObject()->SetActive(false);
  EXPECT_FALSE(static_cast<bool>(h->StartCoroutine(WaitGame(&steps, 1))));
  // On an active object "begin" would be written at once, so an empty list shows that the body was
  // not even entered.
  EXPECT_TRUE(steps.empty());
}

// What a condition captures lives exactly as long as the wait: held while the routine waits, released once
// when it goes on (a condition built inside the co_await expression was destroyed twice by g++ 12, freeing
// the capture under the scheduler). Awaiting a temporary wait is refused at compile time.
template <typename W>
concept AwaitableAsTemporary = requires(W&& w) {
  // The cast makes the operand an rvalue, so the concept asks only about temporaries. Awaiting a
  // named wait stays allowed.
  static_cast<W&&>(w).operator co_await();
};
static_assert(!AwaitableAsTemporary<WaitUntil>);
static_assert(!AwaitableAsTemporary<WaitWhile>);

TEST_F(RoutineTest, AConditionsCapturesAreHeldWhileWaitingAndReleasedOnceAfter) {
  Host* h = MakeHost();
  auto owned = std::make_shared<int>(0);
  auto until = [](std::shared_ptr<int> gate) -> Routine {
    WaitUntil open([gate] { return *gate > 0; });
    co_await open;
  };
  auto whileClosed = [](std::shared_ptr<int> gate) -> Routine {
    WaitWhile closed([gate] { return *gate < 2; });
    co_await closed;
  };
  h->StartCoroutine(until(owned));
  h->StartCoroutine(whileClosed(owned));
  engine.RunFrames(3, kDt);
  EXPECT_GT(owned.use_count(), 1) << "the waits still hold their captures";
  *owned = 2;
  // The value 2 ends both waits: 2 > 0 satisfies WaitUntil, and 2 < 2 is false, which ends
  // WaitWhile.
  engine.RunFrames(2, kDt);
  // The count must be exactly 1: a capture still held would leave it higher, one released twice
  // would bring it lower.
  EXPECT_EQ(owned.use_count(), 1) << "both routines finished and released what they held, once";
  EXPECT_EQ(*owned, 2);
}
