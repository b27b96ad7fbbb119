// Timing, loops, callbacks, kills and handles of plain tweens, driven through TweenManager::Update with a
// fixed 1/60 s step.
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// At this step a 1 s tween ends on frame 60, which is where the frame counts in the tests below
// come from.
constexpr float kStep = 1.0f / 60;

// The fixture gives each test its own manager, target and log. FloatTo builds a tween over a
// getter and setter, Frames drives the updates, and Note records the order of callbacks for
// comparison with an expected list.
class TweenTest : public ::testing::Test {
 protected:
  // Captures the target by reference, so a local variable passed here must outlive the tween or
  // the tween must be killed first. Tests that check an ease override the linear one set here.
  TweenRef FloatTo(float& target, float end, float duration) {
    return m.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration).SetEase(Ease::Linear);
  }
  // The two steps feed separate clocks, so a test can slow or stop scaled time while real time
  // goes on. By default both advance equally.
  void Frames(int n, float scaledDt = kStep, float unscaledDt = kStep) {
    for (int i = 0; i < n; ++i) m.Update(scaledDt, unscaledDt);
  }
  TweenCallback Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }

  TweenManager m;
  float value = 0;
  std::vector<std::string> log;
};

TEST_F(TweenTest, ReachesKnownValuesAndCompletesExactlyOnceAtItsDuration) {
  int completions = 0, completedAtFrame = -1, frame = 0;
  // The callback reads the loop counter by reference, so it records the frame in which it fired.
  TweenRef t = FloatTo(value, 10, 1).OnComplete([&] { ++completions, completedAtFrame = frame; });
  // Runs 30 frames past the end so that a second completion would be counted.
  for (frame = 1; frame <= 90; ++frame) {
    m.Update(kStep, kStep);
    if (frame == 15) {
      EXPECT_NEAR(value, 2.5f, 1e-4);
    } else if (frame == 30) {
      EXPECT_NEAR(value, 5.0f, 1e-4);
    } else if (frame == 59) {
      EXPECT_LT(value, 10.0f);
    }
  }
  EXPECT_EQ(completedAtFrame, 60);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(t.IsValid());
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(TweenTest, AppliesItsEaseToTheProgress) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // Each expected value is ten times the curve at one half: InQuad gives 0.25, so 2.5, and
  // OutCubic gives 0.875, so 8.75. Unset must behave like OutQuad.
  const Case cases[] = {{Ease::Linear, 5},   {Ease::InQuad, 2.5f}, {Ease::OutQuad, 7.5f},
                        {Ease::Unset, 7.5f}, {Ease::InOutSine, 5}, {Ease::OutCubic, 8.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    float v = 0;
    FloatTo(v, 10, 1).SetEase(c.ease);
    Frames(30);
    EXPECT_NEAR(v, c.atHalf, 1e-3);
    // The tween is only half done and writes to v, which goes out of scope here, so it has to be
    // gone before the next case updates the manager.
    m.KillAll();
  }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  int startedAtFrame = -1, frame = 0;
  // A delay of 0.5 s is 30 frames, so OnStart is due on frame 30. The start value is read at that
  // moment, which is why the 4 written on frame 10 counts and the 0 present at creation does not.
  FloatTo(value, 10, 1).SetDelay(0.5f).OnStart([&] { startedAtFrame = frame; });
  for (frame = 1; frame <= 29; ++frame) {
    m.Update(kStep, kStep);
    if (frame == 10) value = 4;  // moved by someone else while the tween waits
  }
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(startedAtFrame, -1);
  // Carries on from frame 30, where the first loop left the counter, so startedAtFrame stays in
  // step with the updates.
  for (; frame <= 60; ++frame) m.Update(kStep, kStep);
  EXPECT_EQ(startedAtFrame, 30);
  EXPECT_NEAR(value, 7.0f, 1e-3);  // halfway from 4 to 10
  Frames(30);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, CallbacksRunInTheirOrderAcrossLoops) {
  // Each loop lasts two frames. Within a frame the update comes before the step, and the last step
  // comes before complete and then kill, since a tween that finishes naturally is killed too.
  FloatTo(value, 1, 2 * kStep)
      .SetLoops(2)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  // Two frames more than the four the tween needs, so a callback repeated after the end would make
  // the log too long.
  Frames(6);
  const std::vector<std::string> expected = {"start",  "update", "update",   "step", "update",
                                             "update", "step",   "complete", "kill"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, LoopTypesShapeTheSecondLoop) {
  struct Case {
    LoopType type;
    float atOneAndAQuarter;
    float atEnd;
  };
  // At 1.25 loops Restart is back at 2.5 and Yoyo is on its way down at 10 - 2.5 = 7.5.
  // Incremental starts its second loop where the first one ended, giving 10 + 2.5 = 12.5 and
  // finally 20.
  const Case cases[] = {{LoopType::Restart, 2.5f, 10}, {LoopType::Yoyo, 7.5f, 0}, {LoopType::Incremental, 12.5f, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0;
    int steps = 0, completions = 0;
    FloatTo(v, 10, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completions; });
    Frames(75);
    EXPECT_NEAR(v, c.atOneAndAQuarter, 1e-3);
    Frames(60);
    EXPECT_NEAR(v, c.atEnd, 1e-4);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
  bool completed = false;
  TweenRef t = FloatTo(value, 10, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  // The total of an endless tween is infinite; passing false asks for a single loop, which stays
  // finite.
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(t.Duration(false), 1.0f);
  Frames(150);  // halfway through the third loop, a forward one
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(value, 5.0f, 1e-3);
  EXPECT_FALSE(completed);
  // An endless tween has no last loop to jump to, so completing it goes to the end of the current
  // one. The third loop runs forward, hence 10 and not 0.
  t.Complete();
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(t.IsValid());
}

TEST_F(TweenTest, RelativeAndFromMoveTheEnds) {
  struct Case {
    const char* name;
    bool relative, from;
    float given;
    float atStart;  // right after creation, before any update
    float atEnd;
  };
  // With from, the given value becomes the start and the current one the end. For "relative from"
  // the start is 3 + 2 = 5, and the tween runs back to 3.
  const Case cases[] = {
      {"to", false, false, 8, 3, 8},
      {"relative", true, false, 2, 3, 5},
      {"from", false, true, 8, 8, 3},
      {"relative from", true, true, 2, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float v = 3;
    TweenRef t = FloatTo(v, c.given, 1);
    // Set before From, because From moves the value at once and has to know by then whether the
    // given number is an offset.
    if (c.relative) t.SetRelative();
    if (c.from) t.From();
    EXPECT_EQ(v, c.atStart);
    Frames(60);
    EXPECT_NEAR(v, c.atEnd, 1e-5);
  }
}

TEST_F(TweenTest, RealTimeTweensRunWhileScaledTimeStandsStill) {
  float real = 0, scaled = 0;
  FloatTo(real, 10, 1).SetUpdate(true);
  FloatTo(scaled, 10, 1);
  Frames(30, 0, kStep);  // time scale 0
  EXPECT_NEAR(real, 5.0f, 1e-3);
  EXPECT_EQ(scaled, 0.0f);
  // Real time reaches 1 s here. Scaled time has gained only 30 half steps, 0.25 s, so its tween is
  // at 2.5.
  Frames(30, kStep / 2, kStep);  // time scale 0.5
  EXPECT_EQ(real, 10.0f);
  EXPECT_NEAR(scaled, 2.5f, 1e-3);
}

TEST_F(TweenTest, KillByTagLeavesNoFurtherCallbackButOnKill) {
  float a = 0, b = 0, other = 0;
  int updates = 0, completions = 0, kills = 0;
  for (float* v : {&a, &b})
    FloatTo(*v, 10, 1)
        .SetTag("RemoveFloor")
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completions; })
        .OnKill([&] { ++kills; });
  bool otherDone = false;
  FloatTo(other, 10, 1).SetTag("Other").OnComplete([&] { otherDone = true; });
  Frames(10);
  // Two tweens over ten frames give 20 updates. The later checks compare against this number, so
  // the test stops here if it is off.
  ASSERT_EQ(updates, 20);
  EXPECT_TRUE(m.IsTweening("RemoveFloor"));

  EXPECT_EQ(m.KillByTag("RemoveFloor"), 2);
  EXPECT_FALSE(m.IsTweening("RemoveFloor"));
  EXPECT_EQ(kills, 2);
  float aAtKill = a;
  // Reaches frame 80, past the 1 s duration: the killed tweens would have completed by now, and
  // the one with the other tag does.
  Frames(70);
  EXPECT_EQ(updates, 20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(a, aAtKill);
  EXPECT_TRUE(otherDone);
  EXPECT_EQ(m.KillByTag("RemoveFloor"), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  struct Case {
    bool complete;
    float value;
    std::vector<std::string> log;
  };
  // A plain kill leaves the value where it is and reports only the kill. A completing kill writes
  // the end value and runs OnComplete before OnKill.
  const Case cases[] = {{false, 5, {"kill"}}, {true, 10, {"complete", "kill"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    float v = 0;
    log.clear();
    TweenRef t = FloatTo(v, 10, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(30);
    t.Kill(c.complete);
    EXPECT_NEAR(v, c.value, 1e-3);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(t.IsValid());
    Frames(60);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(TweenTest, KillByTagWithCompleteRunsOnComplete) {
  float v = 0;
  FloatTo(v, 10, 1).SetTag("hp").OnComplete(Note("complete"));
  Frames(5);
  m.KillByTag("hp", true);
  EXPECT_EQ(v, 10.0f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, KillsFromInsideCallbacksTakeEffectAtOnceAndSlotsAreReusedOnlyAfterThePass) {
  float a = 0, b = 0, c = 0, d = 0;
  int bUpdates = 0, frame = 0;
  bool bCompleted = false, cCompleted = false, bStillValidAfterKill = true;
  // The handles are declared first so that the callbacks can capture them by reference and use
  // them once they have been assigned.
  TweenRef tb, tc, td;
  FloatTo(a, 10, 1).OnUpdate([&] {
    if (frame != 5) return;
    // This tween was created before b and is updated first, so on frame 5 b is killed before its
    // own turn. That is why it counts four updates and not five.
    tb.Kill();
    bStillValidAfterKill = tb.IsValid();
    td = FloatTo(d, 10, 1);  // created mid-pass: must not land in the slot just freed
  });
  tb = FloatTo(b, 10, 1).OnUpdate([&] { ++bUpdates; }).OnComplete([&] { bCompleted = true; });
  tc = FloatTo(c, 10, 1).OnUpdate([&] {
    // A tween that kills itself from its own OnUpdate: the manager must cope with the tween ending
    // while its callback is still running.
    if (frame == 3) tc.Kill();
  });
  tc.OnComplete([&] { cCompleted = true; });
  for (frame = 1; frame <= 80; ++frame) m.Update(kStep, kStep);

  EXPECT_FALSE(bStillValidAfterKill);
  EXPECT_EQ(bUpdates, 4);
  EXPECT_FALSE(bCompleted);
  EXPECT_FALSE(cCompleted);
  EXPECT_NE(td.handle().index, tb.handle().index);  // tb died in the same pass td was created in
  EXPECT_EQ(d, 10.0f);                              // the tween created mid-pass ran normally

  // After the pass the freed slots are reused, and the old handles stay dead.
  float e = 0;
  TweenRef te = FloatTo(e, 1, 1);
  // Which free slot is handed out first is left open; it only has to be one of those freed above
  // rather than a new one.
  EXPECT_TRUE(te.handle().index == tb.handle().index || te.handle().index == tc.handle().index ||
              te.handle().index == td.handle().index);
  EXPECT_TRUE(te.IsValid());
  EXPECT_FALSE(tb.IsValid());
  EXPECT_FALSE(tc.IsValid());
}

TEST_F(TweenTest, StaleHandleIsInvalidAfterItsSlotIsReused) {
  float a = 0, b = 0;
  TweenRef old = FloatTo(a, 10, 1);
  old.Kill();
  TweenRef fresh = FloatTo(b, 10, 1);
  // Outside an update a freed slot is reused at once. The rest of the test depends on both handles
  // sharing an index, so it stops here if they do not.
  ASSERT_EQ(fresh.handle().index, old.handle().index);
  // The generation is what tells the two tweens apart in the same slot, and so what makes the old
  // handle invalid.
  EXPECT_NE(fresh.handle().generation, old.handle().generation);
  EXPECT_FALSE(old.IsValid());
  EXPECT_FALSE(m.IsValid(old.handle()));

  // Whatever is done through the stale handle leaves the new tween alone.
  old.Complete();
  old.Pause();
  old.SetDelay(5).SetLoops(3).OnComplete([] { FAIL() << "stale handle reached the new tween"; });
  old.Kill(true);
  Frames(30);
  // A pause, delay or kill that leaked through the old handle would show here: the new tween must
  // be playing and exactly halfway after 30 frames.
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_NEAR(b, 5.0f, 1e-3);

  TweenRef none;
  none.Kill();
  // Appending to an empty handle must not take over the tween passed in, which stays valid on its
  // own.
  none.SetEase(Ease::OutBack).Append(fresh);
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(fresh.IsValid());
}

TEST_F(TweenTest, PausedTweensHoldTheirValue) {
  TweenRef t = FloatTo(value, 10, 1);
  Frames(30);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(30);
  EXPECT_NEAR(value, 5.0f, 1e-3);
  // The elapsed time stands still along with the value, so 30 more frames after Play are enough to
  // finish.
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4);
  t.Play();
  Frames(30);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, CompleteFromItsOwnCallbackFinishesOnce) {
  int completions = 0;
  TweenRef t;
  t = FloatTo(value, 10, 1).SetLoops(3).OnUpdate([&] {
    // Stops a 3 s tween early from inside its own update. The update under way must notice this
    // and neither write an older value nor complete the tween again.
    if (t.Elapsed() > 0.2f) t.Complete();
  });
  t.OnComplete([&] { ++completions; });
  Frames(20);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsValid());
}

TEST_F(TweenTest, ACallbackMayReplaceItselfWhileRunning) {
  int first = 0, second = 0;
  TweenRef t;
  t = FloatTo(value, 10, 1).OnUpdate([&] {
    ++first;
    std::string padding(64, 'x');  // a capture too big for small-buffer storage
    // Replaces the callback that is running at this moment. The manager has to keep the old one
    // alive until it returns, and the new one takes over on the next frame, so three frames give
    // one call and two calls.
    t.OnUpdate([&second, padding] { second += padding.size() == 64; });
  });
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
  Vec3 p{0, 0, 0};
  Vec2 q{1, 1};
  Color col{0, 0, 0, 0};
  m.To([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3{2, 4, 6}, 1).SetEase(Ease::Linear);
  m.To([&] { return q; }, [&](Vec2 v) { q = v; }, Vec2{-1, 3}, 1).SetEase(Ease::Linear);
  m.To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 1, 1}, 1).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  // Components move independently: x goes down from 1 to -1 and passes 0 halfway, while y goes up
  // from 1 to 3 and passes 2.
  EXPECT_NEAR(q.x, 0, 1e-4);
  EXPECT_NEAR(q.y, 2, 1e-4);
  EXPECT_NEAR(col.g, 0.25f, 1e-4);
  EXPECT_NEAR(col.a, 0.5f, 1e-4);
}

TEST_F(TweenTest, ZeroDurationTweensCompleteOnTheirFirstUpdate) {
  bool completed = false;
  FloatTo(value, 7, 0).OnComplete([&] { completed = true; });
  // Creating the tween writes nothing, even with no duration; the end value and OnComplete come
  // with the first update.
  EXPECT_EQ(value, 0.0f);
  Frames(1);
  EXPECT_EQ(value, 7.0f);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ClearKillsEverythingWithoutCallbacks) {
  FloatTo(value, 10, 1).OnKill(Note("kill")).OnComplete(Note("complete"));
  m.Sequence().AppendInterval(1).OnKill(Note("kill"));
  Frames(2);
  // Unlike a kill, this leaves out OnKill as well, for plain tweens and sequences alike.
  m.Clear();
  EXPECT_EQ(m.ActiveCount(), 0);
  EXPECT_TRUE(log.empty());
}

// Tweens of values in place and tweens over a getter and setter take different ways through a frame; with
// the same settings they must produce the same values, frame by frame, through delays, loop ends and
// completion.
TEST_F(TweenTest, InPlaceTweensMatchTweensOverAccessorsFrameByFrame) {
  struct Case {
    Ease ease;
    int loops;
    LoopType type;
    float delay;
  };
  // The cases mix delays, all three loop types, curves that overshoot or bounce, and one endless
  // tween that never completes.
  const Case cases[] = {{Ease::Linear, 1, LoopType::Restart, 0},
                        {Ease::OutBack, 3, LoopType::Yoyo, 0.1f},
                        {Ease::InOutSine, 3, LoopType::Incremental, 0},
                        {Ease::Unset, -1, LoopType::Yoyo, 0.25f},
                        {Ease::OutBounce, 2, LoopType::Restart, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " loops " + std::to_string(c.loops));
    // A manager for each case, because the endless tween would otherwise still be running during
    // the next one.
    TweenManager tweens;
    float placed = 1, accessed = 1;
    Vec3 placedV{1, 2, 3}, accessedV{1, 2, 3};
    Color placedC{0, 0, 0, 0}, accessedC{0, 0, 0, 0};
    int placedDone = 0, accessedDone = 0;
    // Applies the same settings to both tweens of a pair. The counter is shared by the float,
    // vector and colour tweens of one kind, so it reaches 3 when they have all completed.
    auto set = [&](TweenRef t, int& done) {
      t.SetEase(c.ease).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&done] { ++done; });
    };
    set(tweens.To(&placed, 4, 0.7f), placedDone);
    set(tweens.To([&] { return accessed; }, [&](float v) { accessed = v; }, 4, 0.7f), accessedDone);
    set(tweens.To(&placedV, Vec3{-2, 5, 0}, 0.4f), placedDone);
    set(tweens.To([&] { return accessedV; }, [&](Vec3 v) { accessedV = v; }, Vec3{-2, 5, 0}, 0.4f), accessedDone);
    set(tweens.To(&placedC, Color{1, 0.5f, 0.25f, 1}, 0.3f), placedDone);
    set(tweens.To([&] { return accessedC; }, [&](Color v) { accessedC = v; }, Color{1, 0.5f, 0.25f, 1}, 0.3f),
        accessedDone);
    // 200 frames are about 3.3 s. The longest finite case needs 0.1 + 3 * 0.7 = 2.2 s, so each
    // finite tween ends inside the loop.
    for (int frame = 1; frame <= 200; ++frame) {
      tweens.Update(kStep, kStep);
      // Compared exactly and not with a tolerance: both ways must do the same arithmetic. The
      // assert stops at the first frame that differs, where the cause is easiest to see.
      ASSERT_EQ(placed, accessed) << "frame " << frame;
      ASSERT_EQ(placedV.x, accessedV.x) << "frame " << frame;
      ASSERT_EQ(placedV.y, accessedV.y) << "frame " << frame;
      ASSERT_EQ(placedC.b, accessedC.b) << "frame " << frame;
      ASSERT_EQ(placedDone, accessedDone) << "frame " << frame;
    }
    if (c.loops > 0) {
      EXPECT_EQ(placedDone, 3);
      EXPECT_EQ(tweens.ActiveCount(), 0);
    }
  }
}

TEST_F(TweenTest, ASetterThatCompletesItsOwnTweenFinishesItThatFrame) {
  int completions = 0, setterCalls = 0;
  TweenRef t;
  t = m.To([&] { return value; },
           [&](float v) {
             ++setterCalls;
             // Stored before the check because completing writes the end value through this same
             // setter. Storing afterwards would put the older v back over the 10.
             value = v;
             // The end value is above 5 too, so the final write calls Complete again from within.
             // OnComplete must still run only once.
             if (v > 5) t.Complete();
           },
           10, 1)
          .SetEase(Ease::Linear)
          .OnComplete([&] { ++completions; });
  Frames(31);  // frame 31 passes 5
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsValid());
  int calls = setterCalls;
  Frames(5);
  // Once completed, the tween may not touch its setter again, not even to repeat the same value.
  EXPECT_EQ(setterCalls, calls);
}

TEST_F(TweenTest, CallbacksAddedToARunningTweenStillRun) {
  int updates = 0, steps = 0;
  TweenRef t = m.To(&value, 10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Frames(10);
  // The tween has already run ten frames without callbacks, so adding one must also take effect
  // for a tween that is under way.
  t.OnUpdate([&] { ++updates; }).OnStepComplete([&] { ++steps; });
  // A loop is 30 frames. These updates cover frames 11 to 70 and so pass the loop ends at 30 and
  // 60: 60 updates and two steps.
  Frames(60);  // crosses the ends of loops 1 and 2
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(steps, 2);
  // A null callback removes the old one. The next 60 frames pass two more loop ends, and neither
  // counter may move.
  t.OnUpdate(nullptr).OnStepComplete(nullptr);
  Frames(60);
  EXPECT_EQ(updates, 60);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(t.IsValid());
}

TEST_F(TweenTest, NoValueOrNoAxisMeansNoTween) {
  EXPECT_FALSE(m.To(static_cast<float*>(nullptr), 1, 1).IsValid());
  EXPECT_FALSE(m.To(ObjectId{}, TransformChannel::Position, Vec3{}, 1).IsValid());
  // Axis 3 lies beyond x, y and z. Such a request gives an empty handle and leaves no tween
  // behind, as the count below confirms.
  EXPECT_FALSE(m.To(ObjectId{1, 1}, TransformChannel::LocalScale, 3, 1.0f, 1).IsValid());
  EXPECT_EQ(m.ActiveCount(), 0);
}

}  // namespace
