// The whole game in one test world: the real gameplay scene (its managers, the level database, the screen
// manager and the curtain), the advert controller over one simulated network, an in-memory store, a
// settable clock and recorded analytics. Screen tests start the game, tap buttons through the real pointer
// and hit test, and look at what the screens and the store show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ads/AdsTestWorld.h"
#include "app/App.h"
#include "app/Autoplay.h"
#include "app/GameplayScene.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "core/Singleton.h"
#include "platform/base/Random.h"
#include "platform/input/InputState.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/ProgressKeys.h"
#include "screens/BaseUIMenu.h"
#include "screens/CanvasManager.h"
#include "screens/TransitionGUI7.h"
#include "screens/UIConfigVorn.h"
#include "ui/SelectWeaponPopup.h"

namespace screenstest {

class ScreensWorld : public adstest::AdsWorld {
 protected:
  ScreensWorld() {
    Random::Global().Seed(7);
    RegisterAllComponents();
    Template::ClearCache();
    RemoteNetworks({"maxapplovin"});
    BuildReady({{"MaxInstances", true}});
    // The advert controller lives across scene loads, as the game's services object does.
    SceneObject::DontDestroyOnLoad(controllerObject);
    RegisterGameplayScene(engine);
  }
  ~ScreensWorld() override { Template::ClearCache(); }

  // Starts the gameplay scene with `level` as the stored level and waits until the home screen is up and
  // the game data is loaded (the home screen opens when the gameplay controller starts).
  void StartGame(int level = 1) {
    prefs.SetInt(PrefKeysVorn::CUR_LEVEL, level);
    SetGameOptions(GameOptions{});
    engine.LoadSceneNow("GameplayScene");
    // Screens without a template yet stand as empty screens, so that nothing plays on by itself.
    for (const std::string* name :
         {&UIConfigVorn::HomeMenu, &UIConfigVorn::GameplayMenu, &UIConfigVorn::WinPopup, &UIConfigVorn::LosePopup})
      CanvasManager::RegisterStandIn(*name, [] { return std::make_unique<BaseUIMenu>(); });
    ASSERT_TRUE(RunUntil(
        [] {
          auto* progress = DynamicDataManagerVorn::Ins();
          return progress && progress->IsDataLoaded && GameControllerVorn::Ins() && CanvasManager::Ins() &&
                 CanvasManager::Ins()->IsShown(UIConfigVorn::HomeMenu);
        },
        10))
        << "the home screen never came up";
    Frames(2);
  }

  static GameControllerVorn* Game() { return GameControllerVorn::Ins(); }
  static DynamicDataManagerVorn* Progress() { return DynamicDataManagerVorn::Ins(); }
  static CanvasManager* Manager() { return CanvasManager::Ins(); }
  static bool Shown(const std::string& name) { return Manager() && Manager()->IsShown(name); }

  // The screen built under `name` (shown or not), or nullptr when it was never opened.
  template <class T>
  static T* Screen(const std::string& name) {
    if (!Manager()) return nullptr;
    auto it = Manager()->LoadedUI.find(name);
    return it == Manager()->LoadedUI.end() ? nullptr : dynamic_cast<T*>(it->second);
  }

  // Presses and releases the pointer at the centre of the button's rectangle, as a finger would, and runs
  // two frames; the press goes through the real hit test, so a covered or hidden button gets nothing. A
  // finger cannot tap what came up an instant ago: the tap waits out the screens' settling time first.
  void Tap(const Button* button) {
    ASSERT_NE(button, nullptr);
    if (Manager()) RunUntil([] { return Manager()->TakesPresses(); }, 1);
    auto* rect = button->gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    Rect r = rect->ScreenRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    engine.input().QueuePointerDown(centre);
    Frames(1);
    engine.input().QueuePointerUp(centre);
    Frames(2);
  }
  // Runs until the button is shown and can be pressed, then lets its pop-in finish (delayed buttons appear
  // after a while and grow from nothing).
  bool WaitTappable(const Button* button, float seconds = 5) {
    if (!button ||
        !RunUntil([button] { return button->gameObject()->activeInHierarchy() && button->IsInteractable(); }, seconds))
      return false;
    Frames(40);
    return button->gameObject()->activeInHierarchy() && button->IsInteractable();
  }
  // The button at `path` below the screen's object.
  static Button* ButtonAt(const BaseUIMenu* screen, const std::string& path) {
    if (!screen) return nullptr;
    SceneObject* node = screen->gameObject()->FindOrNull(path);
    return node ? node->GetComponent<Button>() : nullptr;
  }

  // Waits until the shown advert card is up and closes it: watched to the end when `toTheEnd`, else early.
  bool CloseAdvert(bool toTheEnd = true, float seconds = 5) {
    if (!RunUntil([] { return AdOverlay::IsCardShown(); }, seconds)) return false;
    if (toTheEnd) RunUntil([] { return AdOverlay::CardSecondsLeft() <= 0; }, seconds);
    AdOverlay::PressClose();
    Frames(3);
    return true;
  }

  // Waits (game time) until the level is set up and the hero can be dragged. The weapon offer of a level
  // from the third on stands over it until answered: it is declined (No thanks, once it has grown in).
  bool WaitPlayable(float seconds = 15) {
    return RunUntil([] { return Game() && Game()->Interactable(); }, seconds) && DeclineWeaponOffer();
  }
  bool DeclineWeaponOffer() {
    if (!Shown(UIConfigVorn::SelectWeapon)) return true;
    auto* offer = Screen<SelectWeaponPopup>(UIConfigVorn::SelectWeapon);
    Button* noThanks = offer ? offer->noThankButton : nullptr;
    if (!noThanks || !RunUntil([noThanks] { return noThanks->transform().localScale().x >= 1; }, 5)) return false;
    Tap(noThanks);
    return !Shown(UIConfigVorn::SelectWeapon);
  }

  // Plays the current level to its win through real drags, as the autoplay bot does; answers whether the
  // level was won. The win screen opens a few seconds later (the controller's delay).
  bool WinLevel(float seconds = 120) {
    if (!WaitPlayable()) return false;
    SceneObject* botObject = SceneObject::Create("TestBot");
    auto* bot = botObject->AddComponent<AutoplayBot>();
    bot->levelsToPlay = 1;
    bot->throughScreens = false;
    bot->quitWhenDone = false;
    bot->report = [](const std::string&) {};
    bool done = RunUntil([bot] { return bot->Finished(); }, seconds);
    bool won = done && bot->LevelsLost() == 0;
    SceneObject::Destroy(botObject);
    Frames(1);
    return won;
  }
  // Loses the current level the way a dead hero does.
  bool LoseLevel() {
    if (!WaitPlayable()) return false;
    Game()->Lose();
    return true;
  }
  bool WaitShown(const std::string& name, float seconds = 10) {
    return RunUntil([&] { return Shown(name); }, seconds);
  }
  // Starts the game with a rewarded advert loaded. The world's advert controller does not survive the
  // scene load, so one is built again in the loaded scene, as the game's start-up scene keeps its own.
  void StartWithAdverts(int level = 1) {
    StartGame(level);
    if (!AdsController::Ins()) BuildReady({{"MaxInstances", true}});
    ASSERT_TRUE(WaitRewarded());
  }
  // Waits until a rewarded advert is loaded (after one was shown, the next takes a moment).
  bool WaitRewarded(float seconds = 10) {
    return RunUntil([] { return AdsController::Ins() && AdsController::Ins()->IsRewardedVideoAvailable(); }, seconds);
  }
};

// Whether an object, or a widget's object, is shown on screen now.
inline bool ShownNow(const SceneObject* o) { return o && o->activeInHierarchy(); }
inline bool ShownNow(const Component* c) { return c && ShownNow(c->gameObject()); }

}  // namespace screenstest
