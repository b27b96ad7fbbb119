// Sequences: placement of tweens and callbacks in time, callbacks crossed by one long step, time carried
// from one step to the next, loops, nesting and kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Console.h"
#include "platform/tween/TweenManager.h"

namespace {

// Adding this step up carries float rounding, which is why values read midway through a tween are
// compared with a tolerance.
constexpr float kStep = 1.0f / 60;

// GoogleTest builds a new fixture for each test, so the manager, both targets and the log start
// out empty. Tests place tweens and notes on a timeline, move it with Frames or Advance, then read
// the targets and the order of the log.
class SequenceTest : public ::testing::Test {
 protected:
  // The target is captured by reference and read through the getter, so the variable has to
  // outlive the tween, and a start value can be picked up later than the call. Linear easing makes
  // an expected value a plain fraction of the way.
  TweenRef Tween(float& target, float end, float duration) {
    return m.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration).SetEase(Ease::Linear);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m.Update(kStep, kStep);
  }
  // One update with a long step, where Frames cuts the same time into many short ones. Tests use
  // it to make a single step cross several items at once.
  void Advance(float seconds) { m.Update(seconds, seconds); }
  TweenCallback Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }

  TweenManager m;
  float x = 0, y = 0;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendedTweensRunInTurnAndReadTheirStartWhenReached) {
  // Both tweens drive x, so the second cannot take its start from the time it was created, when x
  // was 0. After 90 frames it is half done: 1 + 0.5 * (3 - 1) = 2, where a start of 0 would give
  // 1.5.
  TweenRef seq = m.Sequence().Append(Tween(x, 1, 1)).Append(Tween(x, 3, 1)).OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2);
  Frames(30);
  EXPECT_NEAR(x, 0.5f, 1e-4);
  Frames(60);
  EXPECT_NEAR(x, 2.0f, 1e-4);  // halfway from 1, where the first one left it
  Frames(30);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
  EXPECT_FALSE(seq.IsValid());
}

TEST_F(SequenceTest, OneLongStepFiresEveryCrossedCallbackOnceInTimeOrder) {
  // The callbacks go in out of time order, and two share 0.5 s. Firing must follow the timeline,
  // and equal times must keep the order of insertion.
  m.Sequence()
      .InsertCallback(0.7f, Note("at 0.7"))
      .InsertCallback(0.5f, Note("at 0.5"))
      .InsertCallback(0.5f, Note("at 0.5, second"))
      .InsertCallback(0, Note("at 0"))
      .AppendInterval(0.3f)
      .OnComplete(Note("done"));
  Advance(0.2f);
  EXPECT_EQ(log, std::vector<std::string>{"at 0"});
  Advance(0.6f);  // crosses 0.5 and 0.7 at once
  const std::vector<std::string> crossed = {"at 0", "at 0.5", "at 0.5, second", "at 0.7"};
  EXPECT_EQ(log, crossed);
  // Moves from 0.8 s to 0.9 s, where nothing is placed, so a callback that fired twice would show
  // up here.
  Advance(0.1f);
  EXPECT_EQ(log, crossed);
  Advance(0.5f);
  EXPECT_EQ(log.back(), "done");
  EXPECT_EQ(log.size(), crossed.size() + 1);
}

TEST_F(SequenceTest, ChildCallbacksAndSequenceCallbacksInterleaveInTimeOrder) {
  m.Sequence()
      .Append(Tween(x, 1, 0.5f).OnComplete(Note("first done")))
      .AppendCallback(Note("between"))
      .Append(Tween(y, 1, 0.5f).OnStart(Note("second starts")).OnComplete(Note("second done")))
      .InsertCallback(0.25f, Note("at 0.25"))
      .OnComplete(Note("sequence done"));
  // One step longer than the whole 1 s timeline. At 0.5 s the end of the first tween, the callback
  // and the start of the second coincide, and the order in which they were appended decides. "at
  // 0.25" was added last but fires first because of its time.
  Advance(2.0f);
  const std::vector<std::string> expected = {"at 0.25",       "first done",  "between",
                                             "second starts", "second done", "sequence done"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
}

TEST_F(SequenceTest, InsertPlacesATweenAtItsTimeAndIntervalsShiftOrPadTheTimeline) {
  // The insert makes the timeline 0.5 + 1 = 1.5 s long, the prepended interval shifts the tween to
  // 0.75 s, and the appended one pads the end: 1.5 + 0.25 + 0.5 = 2.25 s.
  TweenRef seq =
      m.Sequence().Insert(0.5f, Tween(x, 10, 1).OnStart(Note("start"))).PrependInterval(0.25f).AppendInterval(0.5f);
  EXPECT_FLOAT_EQ(seq.Duration(), 2.25f);
  Frames(44);  // 0.733 s: the tween starts at 0.75
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(log.empty());
  Frames(46);  // 1.5 s
  EXPECT_NEAR(x, 7.5f, 1e-3);
  Frames(44);  // 2.233 s: the tween is done, the interval still runs
  EXPECT_EQ(x, 10.0f);
  EXPECT_TRUE(seq.IsValid());
  Frames(1);
  EXPECT_FALSE(seq.IsValid());
}

TEST_F(SequenceTest, JoinStartsWithTheTweenPlacedLast) {
  // Join takes the start of the tween placed last, not its end. The next Append goes after the
  // longer of the pair, at 1 s and not at 0.5 s, so y rests at 2 until then.
  m.Sequence().Append(Tween(x, 1, 1)).Join(Tween(y, 2, 0.5f)).Append(Tween(x, 2, 1)).Join(Tween(y, 4, 1));
  Frames(30);
  EXPECT_NEAR(x, 0.5f, 1e-4);
  EXPECT_NEAR(y, 2.0f, 1e-4);
  Frames(60);  // 1.5 s: both second tweens are halfway
  EXPECT_NEAR(x, 1.5f, 1e-4);
  EXPECT_NEAR(y, 3.0f, 1e-4);
}

TEST_F(SequenceTest, TimeLeftOverAtTheEndOfAStepGoesOnToTheNext) {
  m.Sequence().Append(Tween(x, 1, 0.1f)).Append(Tween(x, 2, 0.1f)).Append(Tween(x, 3, 0.1f));
  // The step uses up two tweens of 0.1 s and leaves 0.05 s for the third, which is then halfway
  // from 2 to 3. If the remainder were dropped at each end, x would lag behind.
  Advance(0.25f);
  EXPECT_NEAR(x, 2.5f, 1e-5);
  Advance(0.04f);
  EXPECT_NEAR(x, 2.9f, 1e-5);
}

TEST_F(SequenceTest, AChildDelayBecomesAnOffsetInTheSequence) {
  TweenRef seq = m.Sequence().Append(Tween(x, 1, 0.5f).SetDelay(0.25f));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
  // Half a second minus the 0.25 s offset leaves 0.25 s of a 0.5 s tween, so x is halfway.
  Advance(0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5);
}

TEST_F(SequenceTest, LoopsRepeatCallbacksAndShapeTheValues) {
  struct Case {
    LoopType type;
    float atOneAndAQuarter;
    float atEnd;
  };
  // After 1.25 loops Restart is a quarter of the way up again, while Yoyo is a quarter of the way
  // back down from 1. The callback at 0.5 s is expected in the backward loop too.
  const Case cases[] = {{LoopType::Restart, 0.25f, 1}, {LoopType::Yoyo, 0.75f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The tween reads its start from x, so the value left by the previous case must not carry
    // over.
    x = 0;
    log.clear();
    m.Sequence()
        .Append(Tween(x, 1, 1))
        .InsertCallback(0.5f, Note("cb"))
        .SetLoops(2, c.type)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("done"));
    Frames(75);
    EXPECT_NEAR(x, c.atOneAndAQuarter, 1e-3);
    Frames(45);
    EXPECT_NEAR(x, c.atEnd, 1e-4);
    const std::vector<std::string> expected = {"cb", "step", "cb", "step", "done"};
    EXPECT_EQ(log, expected);
  }
}

TEST_F(SequenceTest, RestartLoopsRewindTheTimelineAndRunChildCallbacksEachLoop) {
  m.Sequence()
      .AppendInterval(0.5f)
      .Append(Tween(x, 1, 0.5f).OnComplete(Note("child done")))
      .SetLoops(2, LoopType::Restart);
  Frames(60);
  EXPECT_EQ(x, 1.0f);
  // The second loop is still inside its opening interval, so the child has not run again. The
  // rewind itself has to put x back to 0.
  Frames(15);  // a quarter into the second loop: back at the start, before the child begins again
  EXPECT_EQ(x, 0.0f);
  Frames(45);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"child done", "child done"}));
}

TEST_F(SequenceTest, OneStepAcrossSeveralLoopsRunsEachLoopsCallbacks) {
  m.Sequence()
      .AppendCallback(Note("begin"))
      .Append(Tween(x, 1, 0.5f))
      .AppendCallback(Note("end"))
      .SetLoops(3)
      .OnComplete(Note("done"));
  // The three loops take only 1.5 s. The step must run each loop's callbacks in turn, with "end"
  // of one loop before "begin" of the next, and stop after the last.
  Advance(10);
  const std::vector<std::string> expected = {"begin", "end", "begin", "end", "begin", "end", "done"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenWithoutTheirCallbacks) {
  TweenRef child =
      Tween(x, 1, 1).OnUpdate(Note("child update")).OnComplete(Note("child done")).OnKill(Note("child kill"));
  TweenRef seq = m.Sequence().Append(child).OnKill(Note("sequence kill"));
  Frames(10);
  // The first ten frames logged child updates. Clearing them leaves only what the kill itself
  // causes, and the child's own OnKill must not be among it.
  log.clear();
  seq.Kill();
  EXPECT_FALSE(child.IsValid());
  EXPECT_EQ(m.ActiveCount(), 0);
  Frames(70);
  EXPECT_EQ(log, std::vector<std::string>{"sequence kill"});
}

TEST_F(SequenceTest, AKillFromInsideACallbackStopsTheRestOfTheStep) {
  // Declared before it is assigned because the callback captures it by reference and needs the
  // finished handle when it runs.
  TweenRef seq;
  seq = m.Sequence()
            .InsertCallback(0.5f, [&] { seq.Kill(); })
            .InsertCallback(0.5f, Note("same time, later"))
            .InsertCallback(0.7f, Note("later"))
            .Insert(0.6f, Tween(x, 1, 0.2f));
  // This step would cross everything on the timeline. The kill at 0.5 s must also hold back the
  // second callback at that same time, and the tween at 0.6 s may not write x.
  Advance(1.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(seq.IsValid());
}

TEST_F(SequenceTest, CompletingASequenceRunsTheCallbacksItSkips) {
  TweenRef seq = m.Sequence()
                     .InsertCallback(0.5f, Note("a"))
                     .Append(Tween(x, 1, 1))
                     .AppendCallback(Note("b"))
                     .OnComplete(Note("done"));
  // Only 0.1 s has passed, before either callback is due, so "a" and "b" can come only from the
  // completing kill.
  Frames(6);
  seq.Kill(true);
  const std::vector<std::string> expected = {"a", "b", "done"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, ASequenceWaitsOutItsDelayAndNestsInsideAnother) {
  TweenRef inner = m.Sequence().Append(Tween(x, 1, 0.5f)).AppendCallback(Note("inner end"));
  TweenRef outer = m.Sequence().AppendInterval(0.5f).Append(inner).Append(Tween(y, 1, 0.5f)).SetDelay(0.25f);
  outer.OnStart(Note("outer start"));
  // The outer sequence's own delay is not part of its duration: 0.5 interval + 0.5 inner + 0.5 for
  // y = 1.5 s. A child's delay, in contrast, counts towards the sequence that holds it.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  Advance(0.2f);
  EXPECT_TRUE(log.empty());
  Advance(0.8f);  // 0.75 s into the outer timeline: the inner one is halfway
  EXPECT_EQ(log, std::vector<std::string>{"outer start"});
  EXPECT_NEAR(x, 0.5f, 1e-5);
  // Now 1.25 s into the outer timeline: the inner sequence ended at 1 s and the tween of y is 0.25
  // s into its 0.5 s.
  Advance(0.5f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_NEAR(y, 0.5f, 1e-5);
  EXPECT_EQ(log.back(), "inner end");
}

TEST_F(SequenceTest, ATweenInsideASequenceDoesNotRunOnItsOwn) {
  TweenRef child = Tween(x, 1, 0.5f);
  TweenRef seq = m.Sequence().AppendInterval(1).Append(child);
  // With the parent paused, 60 frames would be enough for the child to finish if the manager still
  // updated it on its own.
  seq.Pause();
  Frames(60);
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(child.IsValid());
  seq.Play();
  // 1.25 s of playing time: the 1 s interval, then half of the 0.5 s child. The paused frames
  // count for nothing.
  Frames(75);
  EXPECT_NEAR(x, 0.5f, 1e-4);
}

TEST_F(SequenceTest, AStartedSequenceRefusesNewItems) {
  TweenRef seq = m.Sequence().Append(Tween(x, 1, 1));
  Frames(1);
  Console::Capture capture;
  TweenRef late = Tween(y, 1, 1);
  // The refused Append still returns a usable handle, so the chained callback is refused as well
  // instead of breaking the chain.
  seq.Append(late).AppendCallback(Note("late"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "started"));
  Frames(60);
  EXPECT_EQ(y, 1.0f);  // refused, it runs on its own
  EXPECT_TRUE(log.empty());
}

}  // namespace
