#include "app/PageProbe.h"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Hands the state to the page as an object it can read at any time.
EM_JS(void, PublishPageState, (const char* text), { window.spireboundState = JSON.parse(UTF8ToString(text)); });
#endif

#include "battle/CameraController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/LevelSimulator.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/input/InputState.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/UIConfigVorn.h"
#include "ui/BonusLevelAskUIControllerVorn.h"
#include "ui/ChallengeAskUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/SelectWeaponPopup.h"

namespace {
nlohmann::json Point(Vec2 p) { return nlohmann::json::array({p.x, p.y}); }

// The centre of a button shown on screen; null when it is not.
nlohmann::json ButtonCentre(Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy()) return nullptr;
  auto* rect = button->gameObject()->GetComponent<RectTransform>();
  if (!rect) return nullptr;
  Rect r = rect->ScreenRect();
  return Point({r.x + r.w / 2, r.y + r.h / 2});
}

Vec2 ScreenOf(Vec3 world) {
  Camera* cam = Camera::main();
  return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}
}  // namespace

std::string PageProbe::Snapshot() {
  nlohmann::json state;
  state["screens"] = nlohmann::json::array();
  CanvasManager* canvas = CanvasManager::Ins();
  if (canvas) {
    for (const auto& [name, ui] : canvas->LoadedUI)
      if (canvas->IsShown(name)) state["screens"].push_back(name);
    auto home = canvas->LoadedUI.find(UIConfigVorn::HomeMenu);
    if (home != canvas->LoadedUI.end() && canvas->IsShown(UIConfigVorn::HomeMenu)) {
      auto* controller = dynamic_cast<HomeUIControllerVorn*>(home->second);
      if (nlohmann::json play = ButtonCentre(controller ? controller->PlayButton : nullptr); !play.is_null())
        state["play"] = play;
    }
    // An offer over a level (a challenge or bonus level's, a weapon to take along): the button that goes on
    // into the level (Play, or No thanks for the weapon).
    for (const std::string* name :
         {&UIConfigVorn::AskToPlayHardPopup, &UIConfigVorn::AskToPlayBonusPopup, &UIConfigVorn::SelectWeapon}) {
      auto offer = canvas->LoadedUI.find(*name);
      if (offer == canvas->LoadedUI.end() || !canvas->IsShown(*name)) continue;
      Button* go = nullptr;
      if (auto* hard = dynamic_cast<ChallengeAskUIControllerVorn*>(offer->second)) go = hard->playButton;
      if (auto* bonus = dynamic_cast<BonusLevelAskUIControllerVorn*>(offer->second)) go = bonus->playButton;
      if (auto* weapon = dynamic_cast<SelectWeaponPopup*>(offer->second)) go = weapon->noThankButton;
      if (nlohmann::json at = ButtonCentre(go); !at.is_null()) state["offer"] = at;
    }
  }
  if (const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) {
    state["level"] = progress->CurLevel();
    state["coins"] = progress->NumCoin();
  }
  // A full-screen advert over everything: its close button, and how long until it may be closed.
  if (AdOverlay::IsCardShown()) {
    Rect close = AdOverlay::CloseButtonRect();
    state["advert"] = {{"close", Point({close.x + close.w / 2, close.y + close.h / 2})},
                       {"secondsLeft", static_cast<int>(AdOverlay::CardSecondsLeft() + 0.999f)}};
  }
  Vec2 size = engine().ScreenSize();
  state["screen"] = Point(size);

  // In a level: the hero and the floor the next winning drop goes to, once the hero waits for a finger.
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game && game->player && game->IsPlayingGame) {
    int level = DynamicDataManagerVorn::Ins() ? DynamicDataManagerVorn::Ins()->CurLevel() : 0;
    if (level != planLevel) {
      plan = LevelSimulator::Solve(game->curMap);
      planLevel = level;
      step = 0;
    }
    PlayerControllerVorn* hero = game->player;
    bool ready = game->Interactable() && hero->IsWaitingForInput() &&
                 !(game->cameraController && game->cameraController->IsMoving()) &&
                 !engine().tweens().IsTweening("RemoveFloor");
    // A drop was made since the last frame: the plan moves on.
    if (wasReady && !ready && !engine().input().PointerHeld()) ++step;
    wasReady = ready;
    state["ready"] = ready;
    auto* touch = hero->gameObject()->GetComponent<BoxCollider2D>();
    Vec3 grab = touch ? hero->transform().TransformPoint(Vec3{touch->offset}) : hero->transform().position();
    state["hero"] = Point(ScreenOf(grab));
    if (step < plan.size()) {
      auto [tower, floor] = plan[step];
      if (tower >= 0 && tower < static_cast<int>(game->entityFloors.size())) {
        const auto& floors = game->entityFloors[static_cast<size_t>(tower)];
        if (floor >= 0 && floor < static_cast<int>(floors.size())) {
          FloorControllerVorn* target = floors[static_cast<size_t>(floor)];
          BoxCollider2D* box = target->colliderTower;
          Vec3 drop = box ? box->transform().TransformPoint(Vec3{box->offset}) : target->transform().position();
          state["drop"] = Point(ScreenOf(drop));
        }
      }
    }
  } else {
    planLevel = -1;
    wasReady = false;
  }
  return state.dump();
}

void PageProbe::LateUpdate() {
  std::string now = Snapshot();
  if (now == published) return;
  published = std::move(now);
#ifdef __EMSCRIPTEN__
  PublishPageState(published.c_str());
#endif
}
