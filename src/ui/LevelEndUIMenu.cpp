// The win and lose screens' shared behaviour.
#include "ui/LevelEndUIMenu.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "ads/AdsController.h"
#include "battle/GameControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/UIConfigVorn.h"

// Killing noThanksTween stops whichever stage is running, the wait or the pop-in, since both are
// kept in that one handle. `leaving` is not reset here.
void LevelEndUIMenu::NextOpening() {
  guard.NextOpening();
  noThanksTween.Kill();
}

ScreenWidgets LevelEndUIMenu::Widgets() const { return ScreenWidgets(gameObject(), screenName); }

// Uses the paths as they stand now, so ReadFields has to run first for template paths to count.
void LevelEndUIMenu::FindSharedWidgets(const ScreenWidgets& widgets) {
  HomeButton = widgets.Get<Button>(homePath);
  NoThankButton = widgets.Get<Button>(noThanksPath);
}

// Real time: the game's clock stops while an advert is up, the screen's timings do not.
void LevelEndUIMenu::PopInNoThanksAfter(float delay) {
  if (!NoThankButton) return;
  SceneObject* node = NoThankButton->gameObject();
  node->SetActive(false);
  // The inner tween replaces the finished delay in noThanksTween, so NextOpening can still stop
  // it. Scale drops to zero in the same step that activates the node, or the button would flash at
  // full size.
  noThanksTween = DOVirtualDelayedCall(delay, Guarded([this, node] {
                                         node->SetActive(true);
                                         node->transform().SetLocalScale(Vec3(0, 0, 0));
                                         noThanksTween = DOScale(node, 1.0f, kNoThanksPopTime).SetUpdate(true);
                                       }),
                                       true)
                      .SetTarget(node->Id());
}

void LevelEndUIMenu::CloseSelf() {
  CanvasManager* manager = CanvasManager::Ins();
  // A screen the manager does not list as shown is closed directly.
  if (manager && !UIID.empty() && manager->IsShown(UIID))
    manager->CloseUI(this);
  else
    Close();
}

// The latch is tested when the step runs, not when it is made: if two taps each queue an exit
// behind an advert, the first to finish sets `leaving` and the second does nothing.
std::function<void()> LevelEndUIMenu::Exit(std::function<void()> step) {
  return Guarded([this, step = std::move(step)] {
    if (leaving) return;
    leaving = true;
    step();
  });
}

void LevelEndUIMenu::AfterInterstitial(std::function<void()> step) {
  if (AdsController* ads = AdsController::Ins())
    ads->ShowInterstitial(std::move(step), kAdvertPosition);
  else
    step();
}

// `reward` is not guarded here, so one that touches the screen should come wrapped in Guarded or
// Exit.
void LevelEndUIMenu::AfterRewarded(std::function<void()> reward) {
  AdsController* ads = AdsController::Ins();
  if (!ads) return;
  ads->ShowRewardedVideo(
      [reward = std::move(reward)](bool gotRewarded) {
        if (gotRewarded) reward();
      },
      kAdvertPosition, kRewardedPositionName);
}

void LevelEndUIMenu::LoadLevelAndClose() {
  // Guarded because the curtain may call back after this opening has ended.
  auto close = Guarded([this] { CloseSelf(); });
  if (GameControllerVorn* game = GameControllerVorn::Ins()) {
    game->LoadNewLevel(std::move(close));
  } else {
    Console::LogError(std::string(screenName) + ": no gameplay controller to load the level");
    close();
  }
}

void LevelEndUIMenu::OnHomeButtonClick() {
  if (leaving) return;
  // `leaving` is set only once the interstitial is done, not at the tap.
  AfterInterstitial(Exit([this] {
    CloseSelf();
    if (CanvasManager* manager = CanvasManager::Ins()) manager->OpenUI(UIConfigVorn::HomeMenu);
  }));
}

void LevelEndUIMenu::ReadFields(const Fields& fields) {
  BaseUIMenu::ReadFields(fields);
  fields.Read("HomeButton", homePath);
  fields.Read("NoThankButton", noThanksPath);
}
