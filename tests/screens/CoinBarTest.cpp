// The coin bar and its coin flight: the total follows the progress store, every flight throws five coins
// whatever was won, the end comes only after the last coin reached the icon, the icon pulse never stacks
// up, and all of it plays while the game is paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/PoolObjectsController.h"
#include "core/RecylableObjectController.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Ui.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CoinBarControllerVorn.h"
#include "screens/GetCoinBar.h"
#include "screens/ScreensRegistration.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class CoinBarTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    RegisterUiToolkitComponents();
    RegisterScreenComponents();
    ComponentRegistry::Register<RecylableObjectController>("RecylableObjectController");
    PlayerPrefs::SetStore(&store);
    Random::Global().Seed(77);
    Template::ClearCache();
    if (GetParam()) SceneObject::Create("Pool")->AddComponent<PoolObjectsController>();
    canvas = UiTemplates::CreateCanvas("Canvas");
    bar = UiTemplates::Instantiate("CoinBar", canvas);
    ASSERT_NE(bar, nullptr);
    controller = bar->GetComponent<CoinBarControllerVorn>();
    ASSERT_NE(controller, nullptr);
    flight = controller->coinBar();
    ASSERT_NE(flight, nullptr);
    icon = flight->icon();
    ASSERT_NE(icon, nullptr);
    // A paused game: nothing below may depend on scaled time.
    engine.time().timeScale = 0;
  }

  // Coins of the flight shown right now.
  int ShownCoins() const {
    int n = 0;
    for (const auto& c : flight->gameObject()->Children())
      if (c->activeSelf() && c->name().find("CoinFly") != std::string::npos) ++n;
    return n;
  }
  // Runs frames until `done` or a generous real-time limit; answers whether `done` became true.
  template <typename F>
  bool RunUntil(F done, float seconds = 5) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      engine.Tick(kDt);
      maxShown = std::max(maxShown, ShownCoins());
      maxIconScale = std::max(maxIconScale, icon->transform().localScale().x);
    }
    return done();
  }

  GameContext context;
  Engine engine;
  MemoryPrefStore store;
  SceneObject* canvas = nullptr;
  SceneObject* bar = nullptr;
  CoinBarControllerVorn* controller = nullptr;
  GetCoinBar* flight = nullptr;
  SceneObject* icon = nullptr;
  int maxShown = 0;
  float maxIconScale = 0;
};
}  // namespace

TEST_P(CoinBarTest, AFlightThrowsFiveCoinsAndCompletesAfterTheLastArrivesWhilePaused) {
  for (int won : {1, 200, 500}) {
    SCOPED_TRACE(won);
    maxShown = 0;
    int completions = 0;
    int coinsLeftAtCompletion = -1;
    controller->GetCoin(GetCoinBar::CanvasPointOf(canvas), won, [&] {
      ++completions;
      coinsLeftAtCompletion = ShownCoins();
    });
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
    EXPECT_EQ(maxShown, CoinBarControllerVorn::kFlightCoins);
    EXPECT_EQ(coinsLeftAtCompletion, 0);
    EXPECT_EQ(flight->CoinsInFlight(), 0);
    RunUntil([] { return false; }, 0.5f);
    EXPECT_EQ(completions, 1);
  }
  EXPECT_FLOAT_EQ(engine.time().time, 0) << "the game clock stayed paused";
}

TEST_P(CoinBarTest, EachCoinArrivesAtTheIconAndTheFlightEndsAfterTheLastArrival) {
  // At every arrival, how far the coin nearest the icon is from it: the arriving coin is still shown.
  std::vector<float> nearestAtArrival;
  int arrivedAtFinish = -1;
  Vec2 from{360, 500};
  flight->PlayGetPointEffect(
      from, 7,
      [&] {
        Vec2 target = GetCoinBar::CanvasPointOf(icon);
        float nearest = 1e9f;
        for (const auto& c : flight->gameObject()->Children())
          if (c->activeSelf()) nearest = std::min(nearest, (GetCoinBar::CanvasPointOf(c.get()) - target).Length());
        nearestAtArrival.push_back(nearest);
      },
      [&] { arrivedAtFinish = static_cast<int>(nearestAtArrival.size()); });
  // The first coin is thrown at once, from the point given.
  ASSERT_EQ(ShownCoins(), 1);
  for (const auto& c : flight->gameObject()->Children())
    if (c->activeSelf()) {
      Vec2 p = GetCoinBar::CanvasPointOf(c.get());
      EXPECT_NEAR(p.x, from.x, 1.0f);
      EXPECT_NEAR(p.y, from.y, 1.0f);
    }
  ASSERT_TRUE(RunUntil([&] { return arrivedAtFinish >= 0; }));
  EXPECT_EQ(maxShown, 7) << "the effect itself throws as many as asked";
  EXPECT_EQ(arrivedAtFinish, 7);
  for (float d : nearestAtArrival) EXPECT_LT(d, 1.0f);
  EXPECT_GT(maxIconScale, 1.05f);
  EXPECT_LE(maxIconScale, 1.3f + 1e-4f) << "pulses restart from 1 and never stack";
  RunUntil([] { return false; }, 0.4f);
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
}

TEST_P(CoinBarTest, TheTotalFollowsTheProgressStoreAtOnce) {
  auto* progress = SceneObject::Create("Progress")->AddComponent<DynamicDataManagerVorn>();
  progress->SetNumCoin(120);
  engine.Tick(kDt);
  Text* text = controller->NumCoinText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "120");
  progress->SetNumCoin(470);
  EXPECT_EQ(text->text, "470");
}

INSTANTIATE_TEST_SUITE_P(PooledAndUnpooled, CoinBarTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Pooled" : "Unpooled"; });
