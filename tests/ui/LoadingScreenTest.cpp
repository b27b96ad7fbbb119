// The loading screen of the start-up scene: the bar fills linearly over its time, and only when it is full
// is the app-open advert asked for and the gameplay scene loaded in its place.
#include <gtest/gtest.h>

#include "../ads/AdsTestWorld.h"
#include "ads/GoogleAdsInstances.h"
#include "app/App.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Slider.h"
#include "ui/LoadingUIControllerVorn.h"

namespace {

class LoadingScreenTest : public adstest::AdsWorld {
 protected:
  LoadingScreenTest() {
    RegisterAllComponents();
    Template::ClearCache();
    // The gameplay scene stands in as an empty one that says when it was built.
    engine.RegisterScene(LoadingUIControllerVorn::kNextScene, [this](Scene&) { ++gameplayBuilds; });
  }
  ~LoadingScreenTest() override { Template::ClearCache(); }

  // An advert controller whose second network (the app-open one) has an advert ready; it lives across
  // scene loads, as the game's services do.
  void ReadyAdverts() {
    RemoteNetworks({"maxapplovin", "googleadsmanager"});
    Build({{"GoogleAdsInstances"}, {"MaxInstances", true}});
    SceneObject::DontDestroyOnLoad(controllerObject);
    controller->InitAllAdsNetwork();
    auto* google = dynamic_cast<GoogleAdsInstances*>(controller->adsNetworksList.at(1));
    ASSERT_NE(google, nullptr);
    ASSERT_TRUE(RunUntil([google] { return google->IsAdAvailable(); }));
  }
  LoadingUIControllerVorn* StartScene() {
    auto scene = Template::Load("scenes/Startup");
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    SceneObject* root = scene->Instantiate();
    auto* loading = root->GetComponentInChildren<LoadingUIControllerVorn>(true);
    EXPECT_NE(loading, nullptr);
    return loading;
  }
  static bool AppOpenOnScreen() {
    return AdOverlay::CurrentCard() && AdOverlay::CurrentCard()->format == AdFormat::AppOpen;
  }

  int gameplayBuilds = 0;
};

TEST_F(LoadingScreenTest, BarFillsOverThreeSecondsThenAppOpenAdvertAndGameplayScene) {
  ReadyAdverts();
  LoadingUIControllerVorn* loading = StartScene();
  ASSERT_NE(loading, nullptr);
  Frames(1);
  ASSERT_NE(loading->LoadingBarFill, nullptr);
  Slider* bar = loading->LoadingBarFill;
  EXPECT_NEAR(bar->value(), 0, 0.01f);
  Frames(89);  // 1.5 s after the start
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
  Frames(88);  // just short of full
  EXPECT_LT(bar->value(), 1);
  EXPECT_FALSE(loading->LoadStarted());
  EXPECT_FALSE(AppOpenOnScreen()) << "the advert came before the bar was full";
  EXPECT_EQ(gameplayBuilds, 0);
  ASSERT_TRUE(RunUntil([loading] { return loading->LoadStarted(); }, 0.2f));
  EXPECT_EQ(bar->value(), 1);
  EXPECT_TRUE(AppOpenOnScreen());
  ASSERT_TRUE(RunUntil([this] { return gameplayBuilds > 0; }, 1));
  Frames(2);
  EXPECT_EQ(gameplayBuilds, 1) << "the gameplay scene was loaded twice";
  EXPECT_EQ(engine.FindObjectOfType<LoadingUIControllerVorn>(true), nullptr) << "the start-up scene stayed";
  AdOverlay::PressClose();
}

TEST_F(LoadingScreenTest, WithoutAdvertSystemTheGameStillLoads) {
  LoadingUIControllerVorn* loading = StartScene();
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(RunUntil([this] { return gameplayBuilds > 0; }, 4));
  EXPECT_FALSE(AdOverlay::IsCardShown());
}

}  // namespace
