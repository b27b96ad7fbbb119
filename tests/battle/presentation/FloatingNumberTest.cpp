// Floating numbers: the signed texts, the rise and fade in their times, the coin picture fading along, and
// the return to the pool.
#include <gtest/gtest.h>

#include "battle/presentation/AddCoinTextController.h"
#include "battle/presentation/HealthTextController.h"
#include "battle/presentation/PresentationTestSupport.h"
#include "battle/presentation/TextDamageController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"

namespace {

// Numbers come from a pool, are started by their SetUp at an anchor or a point in the world, and
// are stepped at 60 frames per second while text, height and alpha are compared with the expected
// course. A finished number switches itself off and goes back to the pool, so SetUp must undo
// whatever the last flight left behind. The label check is static and shared by the numbers, so
// the test that installs it also takes it out.
constexpr float kDt = 1.0f / 60.0f;

class FloatingNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPresentationTestTypes();
    Template::ClearCache();
    pool = SceneObject::Create("Pool")->AddComponent<PoolObjectsController>();
    anchor = SceneObject::Create("TextStart");
    anchor->transform().SetPosition({2, 3, 0});
  }
  // T must be a component the template carries. The template is requested on every call; whether
  // an idle object is reused is up to the pool.
  template <typename T>
  T* Spawn(const char* name) {
    auto tpl = Template::Load(name);
    return pool->SpawnObject<T>(tpl.get());
  }
  Engine engine;
  PoolObjectsController* pool = nullptr;
  SceneObject* anchor = nullptr;
};

TEST(FloatingNumber, TheSignIsShownForGainsOnly) {
  // The smallest value is written as a subtraction because 2147483648 doesn't fit a 32-bit int. It
  // also catches code that negates the number to get its digits.
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {{3, "+3"}, {-8, "-8"}, {0, "0"}, {2147483647, "+2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(FloatingNumber::SignedText(c.value), c.text);
}

TEST_F(FloatingNumberTest, APowerChangeRisesAtItsAnchorFadesAndGoesBackToThePool) {
  auto* number = Spawn<HealthTextController>("prefabs/presentation/HealthText");
  ASSERT_NE(number, nullptr);
  number->SetUp(&anchor->transform(), -8);
  EXPECT_EQ(number->text()->text, "-8");
  // The number becomes a child of the anchor, so a local position of zero means exactly at the
  // anchor.
  EXPECT_EQ(number->gameObject()->parent(), anchor);
  EXPECT_EQ(number->transform().localPosition(), Vec3(0, 0, 0));
  engine.RunFrames(31, kDt);  // the rise takes 0.5 s
  EXPECT_NEAR(number->transform().localPosition().y, number->distance, 1e-3);
  EXPECT_NEAR(number->text()->color.a, 1, 0.05);
  // 46 frames in all, about 0.77 s: the middle of the fade, hence the wide limits.
  engine.RunFrames(15, kDt);
  float a = number->text()->color.a;
  EXPECT_GT(a, 0.2f);
  EXPECT_LT(a, 0.8f);
  // 66 frames, 1.1 s: the fade is over and the number has returned to the pool without being told.
  engine.RunFrames(20, kDt);
  EXPECT_FALSE(number->gameObject()->activeSelf());
  EXPECT_EQ(pool->IdleCount("HealthText"), 1u);
  // Reused: opaque and at the anchor again.
  auto* again = Spawn<HealthTextController>("prefabs/presentation/HealthText");
  // The same object comes back, last seen risen and faded, so the values checked below can only
  // come from SetUp.
  EXPECT_EQ(again, number);
  again->SetUp(&anchor->transform(), 5);
  EXPECT_EQ(again->text()->text, "+5");
  EXPECT_EQ(again->text()->color.a, 1);
  EXPECT_EQ(again->transform().localPosition(), Vec3(0, 0, 0));
}

TEST_F(FloatingNumberTest, TheCoinPictureFadesWithTheCoinNumber) {
  auto* coins = Spawn<AddCoinTextController>("prefabs/presentation/AddCoinText");
  ASSERT_NE(coins, nullptr);
  ASSERT_NE(coins->coinImage, nullptr);
  // A red, faint tint beforehand proves that SetUp resets the picture to opaque white.
  coins->coinImage->color = Color(1, 0, 0, 0.3f);
  coins->SetUp(&anchor->transform(), 40);
  EXPECT_EQ(coins->coinImage->color, Color::White());
  EXPECT_EQ(coins->text()->text, "+40");
  engine.RunFrames(45, kDt);
  EXPECT_NEAR(coins->coinImage->color.a, coins->text()->color.a, 1e-5);
  EXPECT_LT(coins->coinImage->color.a, 1);
}

// A number rising through a label goes faint at once while it covers it, so that the label reads through,
// and comes back once clear; the coin picture follows its number.
TEST_F(FloatingNumberTest, ANumberGoesFaintWhileItCoversALabel) {
  auto* coins = Spawn<AddCoinTextController>("prefabs/presentation/AddCoinText");
  ASSERT_NE(coins, nullptr);
  const float start = anchor->transform().position().y;
  // A label over the first part of the rise.
  const float labelTop = start + coins->distance * 0.3f;
  // Stands for a label that reaches from below the anchor up to labelTop, 30% of the way up the
  // rise.
  FloatingNumber::SetCoversLabel([labelTop](const TextRenderer& t) { return t.transform().position().y < labelTop; });
  coins->SetUp(&anchor->transform(), 40);
  EXPECT_LT(coins->text()->color.a, 0.5f) << "it starts over the label";
  // The first flag must hold on every frame under the label; the second needs just one clear
  // frame.
  bool faintOver = true, clearAgain = false;
  // 30 frames cover the 0.5 s rise and stop before the fade would lower the alpha for another
  // reason.
  for (int frame = 0; frame < 30; ++frame) {
    engine.RunFrames(1, kDt);
    const float y = coins->transform().position().y;
    // The small margin leaves out frames right at the label's edge.
    if (y < labelTop - 0.01f && coins->text()->color.a >= 0.5f) faintOver = false;
    if (y > labelTop && coins->text()->color.a > 0.99f) clearAgain = true;
    EXPECT_NEAR(coins->coinImage->color.a, coins->text()->color.a, 1e-5);
  }
  // Left in place, the check would go on dimming the numbers of later tests.
  FloatingNumber::SetCoversLabel({});
  EXPECT_TRUE(faintOver) << "it was drawn plainly over the label";
  EXPECT_TRUE(clearAgain) << "it never came back once clear";
}

TEST_F(FloatingNumberTest, ADamageNumberRisesInTheWorldInTheColourOfItsSign) {
  auto* damage = Spawn<TextDamageController>("prefabs/presentation/TextDamage");
  ASSERT_NE(damage, nullptr);
  // The amount is positive both times; the flag alone decides between "-12" and "+12".
  damage->SetUp({1, 1, 0}, 12, false);
  EXPECT_EQ(damage->text()->text, "-12");
  Color neg = damage->negativeColor;
  // The colour's own alpha is ignored: a number starts opaque.
  EXPECT_EQ(damage->text()->color, Color(neg.r, neg.g, neg.b, 1));
  engine.RunFrames(31, kDt);
  // There is no anchor here, so the rise is measured in the world from y = 1.
  EXPECT_NEAR(damage->transform().position().y, 1 + damage->distance, 1e-3);
  damage->Recyle();
  damage = Spawn<TextDamageController>("prefabs/presentation/TextDamage");
  damage->SetUp({0, 0, 0}, 12, true);
  EXPECT_EQ(damage->text()->text, "+12");
}

}  // namespace
