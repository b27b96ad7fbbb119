// The guard of a screen's late callbacks: a step runs while its opening lasts, is dropped once the screen
// opens or closes again, and never runs after the guard (the screen) is gone.
#include "screens/OpeningGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(OpeningGuardTest, AStepRunsOnlyWhileItsOpeningLastsAndItsGuardExists) {
  int runs = 0;
  auto guard = std::make_unique<OpeningGuard>();
  std::function<void()> first = guard->Guard([&runs] { ++runs; });
  first();
  EXPECT_EQ(runs, 1);

  guard->NextOpening();
  first();
  EXPECT_EQ(runs, 1) << "a step of an earlier opening ran";

  std::function<void()> second = guard->Guard([&runs] { runs += 10; });
  second();
  EXPECT_EQ(runs, 11);

  guard.reset();
  second();
  EXPECT_EQ(runs, 11) << "a step ran after its screen was gone";
}
