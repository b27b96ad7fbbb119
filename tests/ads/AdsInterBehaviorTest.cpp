// A button with the interstitial behaviour: its click asks for an interstitial instead of what it did
// before, and the authored close event fires once the interstitial is over, shown or not.
#include <gtest/gtest.h>

#include "AdsTestWorld.h"
#include "ads/AdsInterBehavior.h"
#include "platform/ui/Button.h"

namespace {

class AdsInterBehaviorTest : public adstest::AdsWorld {};

TEST_F(AdsInterBehaviorTest, ClickShowsTheInterstitialAndThenFiresTheCloseEvent) {
  RemoteNetworks({"maxapplovin"});
  BuildReady({{"MaxInstances", true}});
  BaseAds* max = controller->adsNetworksList.front();
  ASSERT_TRUE(RunUntil([&] { return max->IsInterstitialAvailable(); }));

  SceneObject* object = SceneObject::Create("HomeButton");
  auto* button = object->AddComponent<Button>();
  int oldListener = 0;
  button->onClick.Add([&] { ++oldListener; });
  auto* behaviour = object->AddComponent<AdsInterBehavior>();
  int closed = 0;
  behaviour->closeEvent.Add([&] { ++closed; });
  Frames(1);  // Start takes the button over

  button->onClick.Invoke();
  EXPECT_EQ(oldListener, 0) << "the button's other listeners were removed";
  ASSERT_TRUE(AdOverlay::IsCardShown());
  AdOverlay::PressClose();
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }));

  // Refused by the interval: the close event still fires, so the button's screen goes on.
  button->onClick.Invoke();
  EXPECT_FALSE(AdOverlay::IsCardShown());
  EXPECT_TRUE(RunUntil([&] { return closed == 2; }));
  SceneObject::DestroyImmediate(object);
}

TEST_F(AdsInterBehaviorTest, CloseAfterTheBehaviourIsGoneIsSafe) {
  RemoteNetworks({"maxapplovin"});
  BuildReady({{"MaxInstances", true}});
  BaseAds* max = controller->adsNetworksList.front();
  ASSERT_TRUE(RunUntil([&] { return max->IsInterstitialAvailable(); }));
  SceneObject* object = SceneObject::Create("BackButton");
  object->AddComponent<Button>();
  auto* behaviour = object->AddComponent<AdsInterBehavior>();
  Frames(1);
  behaviour->ShowInter();
  ASSERT_TRUE(AdOverlay::IsCardShown());
  SceneObject::DestroyImmediate(object);
  AdOverlay::PressClose();
  Frames(10);
  EXPECT_FALSE(AdsController::State().isShowing) << "the request still ended";
}

}  // namespace
