// Vector helpers and the product name of UCExtensions.
#include "util/UCExtensions.h"

#include <gtest/gtest.h>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "util/Extension.h"

namespace {

// Checks the vector helpers, the simplified product name, the row layout of child objects and the
// main-camera visibility test. ExpectVec compares component by component with float tolerance, so
// a failure names the axis. The random test builds a GameContext and seeds the global generator
// first, while the scene tests need a live Engine before they create objects.
void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(UCExtensionsTest, ToVector3) {
  // Brackets are optional but must come as one pair, and a fourth component is ignored. Text that
  // does not give three numbers yields the zero vector.
  const std::pair<const char*, Vec3> cases[] = {{"(1.5, 2, -3)", {1.5f, 2, -3}},
                                                {"1,2,3", {1, 2, 3}},
                                                {"  ( 1 ,2 , 3 ) ", {1, 2, 3}},
                                                {"(1,2,3,4)", {1, 2, 3}},
                                                {"abc", {0, 0, 0}},
                                                {"(1,2)", {0, 0, 0}},
                                                {"(1,2,x)", {0, 0, 0}},
                                                {"(1,2,3", {0, 0, 0}},
                                                {"1,2,3)", {0, 0, 0}},
                                                {"", {0, 0, 0}},
                                                {"((1,2,3))", {0, 0, 0}},
                                                {"(1,,3)", {0, 0, 0}}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    ExpectVec(UCExtensions::ToVector3(text), expected);
  }
}

TEST(UCExtensionsTest, RoundToDecimalsHalfToEven) {
  ExpectVec(UCExtensions::Round({1.2345f, -7.891f, 100.0f}, 2), {1.23f, -7.89f, 100.0f});
  ExpectVec(UCExtensions::Round({2.5f, 3.5f, -2.5f}, 0), {2, 4, -2});
  // 0.125 and 0.375 are exact in binary, so they scale to true ties: 12.5 goes to 12 and 37.5 to
  // 38. The huge value must come through unchanged.
  ExpectVec(UCExtensions::Round({0.125f, 0.375f, 1e30f}, 2), {0.12f, 0.38f, 1e30f});

  Console::Capture capture;
  // Negative places are logged and treated as 0.
  ExpectVec(UCExtensions::Round({2.5f, 1.4f, 0}, -1), {2, 1, 0});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "decimal places"));
}

TEST(UCExtensionsTest, GetRandomInRangeStaysInsideTheBox) {
  GameContext context;
  // A fixed seed makes the checks on how far the points reach repeatable.
  Random::Global().Seed(7);
  const Vec3 pos{10, -4, 2};
  // The bounds start inside out, so the first point replaces them.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 2000; ++i) {
    // The ranges are distances to either side: x spans 7 to 13, y -4.5 to -3.5, and z stays at 2.
    const Vec3 p = UCExtensions::GetRandomInRange(pos, 3, 0.5f, 0);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  EXPECT_GE(lo.x, 7.0f);
  EXPECT_LE(hi.x, 13.0f);
  EXPECT_GE(lo.y, -4.5f);
  EXPECT_LE(hi.y, -3.5f);
  EXPECT_EQ(lo.z, 2.0f);
  EXPECT_EQ(hi.z, 2.0f);
  // Both sides of each ranged axis are reached.
  EXPECT_LT(lo.x, 7.5f);
  EXPECT_GT(hi.x, 12.5f);
  EXPECT_LT(lo.y, -4.4f);
  EXPECT_GT(hi.y, -3.6f);

  // A single range applies to z as well.
  const Vec3 q = UCExtensions::GetRandomInRange(pos, 1);
  EXPECT_LE(std::abs(q.z - pos.z), 1.0f);
}

TEST(UCExtensionsTest, ProductNameSimplified) {
  EXPECT_EQ(UCExtensions::ProductNameSimplified(), "spirebound");
  // Each space becomes its own underscore, so a double space gives two.
  EXPECT_EQ(UCExtensions::ProductNameSimplified("My Spire  Game"), "my_spire__game");
}

}  // namespace

TEST(UCExtensionsSceneTest, SortChildCentresTheRowAndKeepsDepth) {
  Engine engine;
  SceneObject* row = SceneObject::Create("Row");
  // Starting at 9 on x and y shows that both are overwritten, while the differing z values must
  // survive.
  for (int i = 0; i < 3; ++i) SceneObject::Create("C", row)->transform().SetLocalPosition({9, 9, 0.5f * i});
  UCExtensions::SortChild(row, 2, true);
  // Three children at spacing 2 span 4 units, so the row runs from -2 to 2 around the parent.
  EXPECT_EQ(row->GetChild(0)->transform().localPosition(), Vec3(-2, 0, 0));
  EXPECT_EQ(row->GetChild(2)->transform().localPosition(), Vec3(2, 0, 1));
  // With false the children are stacked vertically from the top down: y is 1 for the first and 0
  // for the second.
  UCExtensions::SortChild(row, 1, false);
  EXPECT_EQ(row->GetChild(0)->transform().localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(row->GetChild(1)->transform().localPosition(), Vec3(0, 0, 0.5f));
}

TEST(UCExtensionsSceneTest, IsVisibleAsksTheMainCamera) {
  Engine engine;
  EXPECT_FALSE(Extension::isVisible({0, 0, 0})) << "no camera, nothing is visible";
  SceneObject* cam = SceneObject::Create("Cam");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;
  EXPECT_TRUE(Extension::isVisible({0, 0, 0}));
  // The orthographic size is half the view height, so 4.9 lies inside the limit of 5 and 5.1 below
  // does not.
  EXPECT_TRUE(Extension::isVisible({2.5f, 4.9f, 0}));
  EXPECT_FALSE(Extension::isVisible({0, 5.1f, 0}));
  EXPECT_FALSE(Extension::isVisible({0, 0, -20})) << "behind the camera";
}
