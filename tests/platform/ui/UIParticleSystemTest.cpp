// Particle effects: bursts and rates emit the counts they say, particles live within their lifetime range,
// fly and fall as set, the same seed gives the same effect, and the cap holds.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/base/Random.h"

namespace {

using UiTest::Fixture;

// Drives one effect component in two ways: by calling Simulate with fixed steps, where exact
// counts or positions matter, and by running engine frames, where the choice of clock matters.
// Each test sets the public fields first and then calls Play, because the burst and its random
// draws use the values in force at that moment. Particles() and ParticleCount() then show the
// result.
class UIParticleSystemTest : public Fixture {
 public:
  void SetUp() override {
    // Seeding here keeps the draws of one test independent of which tests ran before it.
    Random::Global().Seed(7);
    fx = Box("Effect", {10, 10})->gameObject()->AddComponent<UIParticleSystem>();
  }
  UIParticleSystem* fx = nullptr;
};

TEST_F(UIParticleSystemTest, BurstsAndRatesEmitTheirCounts) {
  struct Case {
    const char* name;
    int burst;
    float rate, duration;
    bool loop;
    float runFor;
    // The looping burst fires at 0, 0.5 and 1.0 s within its 1.25 s run, giving 3 × 4 = 12; the
    // second case gives 5 + 10 × 1 = 15, since its rate ends with the duration.
    int alive;  // with lifetimes longer than the run
  };
  const Case cases[] = {
      {"burst only", 12, 0, 1, false, 2, 12},
      {"burst and a rate for the duration", 5, 10, 1, false, 3, 15},
      {"rate only, half the duration", 0, 20, 2, false, 1, 20},
      {"looping burst", 4, 0, 0.5f, true, 1.25f, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one component and a lifetime of 100 outlasts every run, so leftovers would
    // inflate the next count.
    fx->Clear();
    fx->burstCount = c.burst;
    fx->rate = c.rate;
    fx->duration = c.duration;
    fx->loop = c.loop;
    fx->lifetimeMin = fx->lifetimeMax = 100;
    fx->Play();
    int steps = static_cast<int>(std::lround(c.runFor / 0.05f));
    for (int i = 0; i < steps; ++i) fx->Simulate(0.05f);
    EXPECT_EQ(fx->ParticleCount(), c.alive);
    EXPECT_EQ(fx->IsPlaying(), c.loop || c.runFor < c.duration);
  }
}

TEST_F(UIParticleSystemTest, ParticlesLiveWithinTheirLifetimeRange) {
  fx->burstCount = 50;
  fx->lifetimeMin = 0.5f;
  fx->lifetimeMax = 1.0f;
  fx->Play();
  for (const auto& p : fx->Particles()) {
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.0f);
  }
  engine.RunFrames(29);  // just under half a second of real time
  EXPECT_EQ(fx->ParticleCount(), 50);
  engine.RunFrames(32);  // just over a second
  EXPECT_EQ(fx->ParticleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(UIParticleSystemTest, ParticlesFlyAtTheirSpeedAndFallUnderGravity) {
  fx->burstCount = 1;
  fx->spread = 0;
  fx->direction = 0;  // to the right
  fx->speedMin = fx->speedMax = 100;
  fx->gravity = 200;
  fx->lifetimeMin = fx->lifetimeMax = 10;
  fx->Play();
  for (int i = 0; i < 100; ++i) fx->Simulate(0.01f);
  const auto& p = fx->Particles().front();
  EXPECT_NEAR(p.position.x, 100, 1e-2f);
  // With 100 steps of 0.01 s, a stepped fall lands about one unit from the exact -100, hence the
  // wide tolerance.
  EXPECT_NEAR(p.position.y, -0.5f * 200 * 1.0f, 1.5f);  // a stepped fall, close to ½gt²
  EXPECT_NEAR(p.velocity.y, -200, 1e-2f);
  // A cone of 90° about straight up sends every particle upwards, none beyond 45° off.
  fx->Clear();
  fx->gravity = 0;
  fx->direction = 90;
  fx->spread = 90;
  fx->burstCount = 40;
  fx->speedMin = 50;
  fx->Play();
  for (const auto& q : fx->Particles()) {
    EXPECT_GT(q.velocity.y, 0);
    // Within 45° of vertical, the sideways speed cannot exceed the upward speed.
    EXPECT_LE(std::fabs(q.velocity.x), q.velocity.y + 1e-3f);
  }
}

TEST_F(UIParticleSystemTest, TheSameSeedGivesTheSameEffectAndTheCapHolds) {
  fx->burstCount = 30;
  fx->shapeRadius = 25;
  fx->speedMin = 10;
  fx->speedMax = 300;
  fx->lifetimeMin = 0.2f;
  fx->lifetimeMax = 2;
  // Returns its result by value, so the first run's particles outlast the Clear in the second.
  auto run = [&] {
    Random::Global().Seed(99);
    fx->Clear();
    fx->Play();
    for (int i = 0; i < 20; ++i) fx->Simulate(1.0f / 60);
    return fx->Particles();
  };
  auto first = run();
  auto second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_EQ(first[i].lifetime, second[i].lifetime);
  }
  // Stepping back along a constant velocity for the 20 frames recovers the spawn point, which must
  // lie within the shape radius of 25.
  for (const auto& p : first) EXPECT_LE((p.position - p.velocity * (20.0f / 60)).Length(), 25.01f);

  fx->maxParticles = 8;
  fx->Clear();
  fx->Play();
  fx->Emit(5);
  // The burst of 30 already fills the cap of 8, so Emit adds nothing.
  EXPECT_EQ(fx->ParticleCount(), 8);
  fx->Stop(true);
  EXPECT_FALSE(fx->IsAlive());
}

TEST_F(UIParticleSystemTest, PausedGamesStillPlayUiEffectsUnlessTold) {
  fx->burstCount = 1;
  fx->spread = 0;
  fx->direction = 0;
  fx->speedMin = fx->speedMax = 60;
  fx->lifetimeMin = fx->lifetimeMax = 10;
  fx->Play();
  engine.time().timeScale = 0;
  engine.RunFrames(60);
  EXPECT_NEAR(fx->Particles().front().position.x, 60, 0.01f);
  // On scaled time, a time scale of 0 freezes the particle at the 60 units it had reached.
  fx->useUnscaledTime = false;
  engine.RunFrames(60);
  EXPECT_NEAR(fx->Particles().front().position.x, 60, 0.01f);
}

}  // namespace
