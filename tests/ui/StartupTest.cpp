// Start-up as a player sees it, frames drawn: the loading bar takes its time, then the gameplay scene is
// built under the loading screen, which stays over it while the home screen is made ready. Nothing of the
// new scene shows before the home screen is complete, and taps meanwhile do nothing.
#include "ScreensWorld.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Text.h"
#include "progress/ProgressKeys.h"
#include "screens/CoinBarControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/LoadingUIControllerVorn.h"

namespace {

class StartupTest : public screenstest::ScreensWorld {
 protected:
  StartupTest() {
    RegisterStartupScene(engine);
    auto made = SdlRenderer::Create(true, 540, 960);
    renderer = made.get();
    engine.SetRenderer(std::move(made));
    engine.SetDrawEveryFrame(true);
  }
  LoadingUIControllerVorn* Loading() { return engine.FindObjectOfType<LoadingUIControllerVorn>(true); }

  SdlRenderer* renderer = nullptr;
};

TEST_F(StartupTest, TheHomeScreenIsMadeReadyUnderTheLoadingScreenAndFirstSeenComplete) {
  ASSERT_NE(renderer, nullptr);
  prefs.SetInt(PrefKeysVorn::CUR_LEVEL, 1);
  prefs.SetInt(PrefKeysVorn::NUM_COIN, 345);
  SetGameOptions(GameOptions{});
  engine.LoadSceneNow("StartupScene");
  LoadingUIControllerVorn* loading = Loading();
  ASSERT_NE(loading, nullptr);

  int barFrames = 0;
  while (!loading->LoadStarted() && barFrames < 400) {
    Frames(1);
    ++barFrames;
  }
  EXPECT_NEAR(barFrames, 180, 2) << "the bar takes its three seconds";

  // From the load on, a frame either hides everything of the new scene under the loading screen or shows
  // the home screen whole; taps on where Play stands go nowhere meanwhile.
  int covered = 0, homeCovered = 0;
  bool seen = false;
  for (int i = 0; i < 120 && !seen; ++i) {
    if (auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu)) {
      Rect r = home->PlayButton->gameObject()->GetComponent<RectTransform>()->ScreenRect();
      const Vec2 play{r.x + r.w / 2, r.y + r.h / 2};
      engine.input().QueuePointerDown(play);
      engine.input().QueuePointerUp(play);
    }
    Frames(1);
    if (Loading()) {
      if (Game()) {
        ++covered;
        EXPECT_GT(renderer->LastFrameHiddenCount(), 0) << "the new scene showed through the loading screen";
      }
      if (Shown(UIConfigVorn::HomeMenu)) ++homeCovered;
      continue;
    }
    seen = true;
    ASSERT_TRUE(Shown(UIConfigVorn::HomeMenu));
    EXPECT_EQ(renderer->LastFrameHiddenCount(), 0);
    auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
    auto* coins = home->gameObject()->GetComponentInChildren<CoinBarControllerVorn>(true);
    ASSERT_TRUE(coins && coins->NumCoinText());
    EXPECT_EQ(coins->NumCoinText()->text, "345") << "the home screen showed before it was complete";
  }
  ASSERT_TRUE(seen) << "the loading screen never went";
  EXPECT_GE(covered, 2);
  EXPECT_EQ(homeCovered, LoadingUIControllerVorn::kCoverFrames) << "the loading screen stays a frame or two";
  Frames(30);
  EXPECT_TRUE(Shown(UIConfigVorn::HomeMenu)) << "a tap during loading started the game";
  EXPECT_FALSE(TransitionGUI7::Instance() && TransitionGUI7::Instance()->IsRunning());
  EXPECT_FALSE(Shown(UIConfigVorn::GameplayMenu));
}

}  // namespace
