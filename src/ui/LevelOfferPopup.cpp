// The level offers' shared behaviour.
#include "ui/LevelOfferPopup.h"

#include <utility>

#include "ads/AdsController.h"
#include "battle/GameControllerVorn.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/TransitionGUI7.h"
#include "screens/UIConfigVorn.h"

ScreenWidgets LevelOfferPopup::Widgets() const { return ScreenWidgets(gameObject(), screenName); }

// Moving the guard on comes first, so steps wrapped by Guarded in an earlier opening no longer
// run, while those wrapped after this call belong to the new one.
void LevelOfferPopup::BeginOpening() {
  guard.NextOpening();
  popTween.Kill();
  leaving = false;
  // Kept for OnLevelBuilt, which tells by it whether a level was built in the very frame of this
  // opening.
  openedFrame = engine().time().frameCount;
  Subscribe();
}

void LevelOfferPopup::Close() {
  BaseUIMenu::Close();
  guard.NextOpening();
  popTween.Kill();
}

void LevelOfferPopup::PopIn(SceneObject* panel) {
  if (!panel) return;
  // An earlier pop-in would go on writing the scale, so it stops before the panel is set to zero.
  popTween.Kill();
  panel->transform().SetLocalScale({0, 0, 0});
  popTween = DOScale(panel, 1.0f, kPopInSeconds).SetUpdate(true);
}

bool LevelOfferPopup::AdvertUnderWay() { return AdsController::State().isShowing; }

bool LevelOfferPopup::Answer() {
  if (leaving) return false;
  leaving = true;
  return true;
}

// True means only that the advert was requested, not that anything was earned. The latch is read
// when the advert answers, not when it is asked for, so a popup answered in the meantime gives no
// reward.
bool LevelOfferPopup::AskRewarded(const char* positionName, std::function<void()> reward) {
  AdsController* ads = AdsController::Ins();
  // Without an advert system there is nothing to watch, so nothing is earned.
  if (!ads || AdvertUnderWay()) return false;
  auto paid = Guarded([this, reward = std::move(reward)] {
    if (!leaving) reward();
  });
  ads->ShowRewardedVideo(
      [paid](bool gotRewarded) {
        if (gotRewarded) paid();
      },
      kAdvertPosition, positionName);
  return true;
}

// Falls back to a plain Close when there is no manager, when the popup has no UIID, or when the
// manager does not show it.
void LevelOfferPopup::CloseSelf() {
  CanvasManager* manager = CanvasManager::Ins();
  if (manager && !UIID.empty() && manager->IsShown(UIID))
    manager->CloseUI(this);
  else
    Close();
}

void LevelOfferPopup::SkipToNextLevel() {
  CloseSelf();
  if (GameControllerVorn* game = GameControllerVorn::Ins())
    game->NextLevel();
  else
    Console::LogError(std::string(screenName) + ": no gameplay controller to skip the level");
}

// Play stops at once, but the screens are swapped only when the curtain runs the step, or
// immediately if there is no curtain. The step is guarded: if the popup closes or reopens before
// then, the swap is dropped.
void LevelOfferPopup::LeaveToHome() {
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->ExitGame();
  auto swap = Guarded([this] {
    CloseSelf();
    CanvasManager* manager = CanvasManager::Ins();
    if (!manager) return;
    // The other offers may stand under this one; the home screen must not open beneath them.
    for (const std::string* name : {&UIConfigVorn::AskToPlayBonusPopup, &UIConfigVorn::AskToPlayHardPopup,
                                    &UIConfigVorn::SelectWeapon, &UIConfigVorn::GameplayMenu})
      if (manager->IsShown(*name)) manager->CloseUI(*name);
    manager->OpenUI(UIConfigVorn::HomeMenu);
  });
  if (TransitionGUI7* curtain = TransitionGUI7::Instance())
    curtain->ShowTransition(swap, {});
  else
    swap();
}

// The controller may be built after a popup opened on its own; every opening tries again.
void LevelOfferPopup::Subscribe() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  // The handler is already registered with this controller; adding it on every opening would make
  // one build call OnLevelBuilt several times.
  if (subscribedTo == game) return;
  Unsubscribe();
  if (!game) return;
  levelLoadedId = game->OnLevelLoaded.Add([this] { OnLevelBuilt(); });
  subscribedTo = game;
}

void LevelOfferPopup::Unsubscribe() {
  // A controller destroyed first took its notifications with it.
  if (subscribedTo && GameControllerVorn::Ins() == subscribedTo) subscribedTo->OnLevelLoaded.Remove(levelLoadedId);
  subscribedTo = nullptr;
}

// A popup opened in frame 120 ignores a build announced in frame 120 and closes on one announced
// in frame 121.
void LevelOfferPopup::OnLevelBuilt() {
  if (!gameObject()->activeSelf() || openedFrame == engine().time().frameCount) return;
  Console::Log(std::string(screenName) + ": closed, a new level was built under it");
  CloseSelf();
}

void LevelOfferPopup::OnDestroy() {
  // Guarded steps and the level handler hold a bare this pointer, so both are cut off before the
  // object goes.
  guard.NextOpening();
  popTween.Kill();
  Unsubscribe();
}
