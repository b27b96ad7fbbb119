// A headless gameplay scene for the battle tests: the real scene (towers, hero, camera, managers) with an
// in-memory preference store, a seeded generator, no minimal screens, and a level record the test writes.
// Helpers step frames, drag the hero onto a floor through queued pointer events in screen pixels, and wait
// for the hero to take input again.
#pragma once

#include "app/App.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameplayScene.h"
#include "battle/BattleDataRegistration.h"
#include "battle/CameraController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/TowerEntityController.h"
#include "battle/presentation/PresentationRegistration.h"
#include "core/AudioRegistration.h"
#include "core/PoolObjectsController.h"
#include "core/SceneRefs.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/tween/TweenManager.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/TransitionGUI7.h"

namespace battletest {

constexpr float kDt = 1.0f / 60.0f;

// Record builders: enemies show their bare power (operation None), items their operation.
inline EntityDataVorn Enemy(int32_t power, int index = 0) {
  EntityDataVorn e;
  e.Type = EntityType::Enemy;
  e.Index = index;
  e.InfluenceType = InfluenceType::None;
  e.Value = power;
  return e;
}
inline EntityDataVorn Item(int index, InfluenceType op, int32_t value) {
  EntityDataVorn e;
  e.Type = EntityType::Item;
  e.Index = index;
  e.InfluenceType = op;
  e.Value = value;
  return e;
}
inline EntityDataVorn Boss(int32_t power) {
  EntityDataVorn e = Item(10, InfluenceType::None, power);
  e.Type = EntityType::Boss;
  return e;
}
inline TowerBodyDataVorn Floor(std::vector<EntityDataVorn> entities) {
  TowerBodyDataVorn f;
  f.ListInforEntities = std::move(entities);
  return f;
}
inline TowerFloorDataVorn Tower(std::vector<TowerBodyDataVorn> floors) {
  TowerFloorDataVorn t;
  t.listTowerBody = std::move(floors);
  return t;
}
inline InforMapVorn Level(int32_t startHp, std::vector<TowerFloorDataVorn> towers, MapType type = MapType::Normal) {
  InforMapVorn m;
  m.playerStartHp = startHp;
  m.MapType = type;
  m.listTowerFloor = std::move(towers);
  return m;
}

inline void RegisterEverything() { RegisterAllComponents(); }

class BattleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&store);
    Random::Global().Seed(1234);
    // Screens without templates log at every level; the tests read state, not the console.
    echo = Console::Echo();
    Console::SetEcho(false);
    RegisterEverything();
    Template::ClearCache();
    auto scene = Template::Load("scenes/Gameplay");
    ASSERT_TRUE(scene);
    scene->Instantiate();
    ASSERT_TRUE(engine.RunUntil(
        [] {
          return StaticDataManagerVorn::Ins() && StaticDataManagerVorn::Ins()->IsDataLoaded &&
                 DynamicDataManagerVorn::Ins() && DynamicDataManagerVorn::Ins()->IsDataLoaded;
        },
        600));
    game = GameControllerVorn::Ins();
    ASSERT_NE(game, nullptr);
    hero = game->player;
    ASSERT_NE(hero, nullptr);
    progress = DynamicDataManagerVorn::Ins();
  }
  void TearDown() override { Console::SetEcho(echo); }

  // Installs the levels as the database, selects level `number` and loads it; waits until play begins.
  void Load(std::vector<InforMapVorn> levels, int number = 1) {
    StaticDataManagerVorn::Ins()->MapData.listInforMap = std::move(levels);
    progress->SetCurLevel(number);
    game->LoadNewLevel();
    ASSERT_TRUE(engine.RunUntil([this] { return game->IsPlayingGame; }, 900)) << "the level never started";
  }
  void Load(const InforMapVorn& level) { Load(std::vector<InforMapVorn>{level}); }

  void Run(float seconds) {
    int frames = static_cast<int>(seconds / kDt + 0.5f);
    engine.RunFrames(frames);
  }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 30) {
    return engine.RunUntil(done, static_cast<int>(maxSeconds / kDt));
  }
  // The hero takes a drag again: playing, not acting, the drop pause over, nothing moving under the finger.
  bool HeroReady() {
    return game->IsPlayingGame && game->Interactable() && hero->IsWaitingForInput() &&
           !game->cameraController->IsMoving() && !engine.tweens().IsTweening("RemoveFloor");
  }
  bool WaitForHero(float maxSeconds = 30) {
    return RunUntil([this] { return HeroReady(); }, maxSeconds);
  }

  // An object of the gameplay scene by its path from the scene root (the controller's reference points).
  SceneObject* SceneAt(const std::string& path) const { return SceneRefs::Resolve(game, path); }
  FloorControllerVorn* FloorOf(int tower, int floor) const {
    return game->entityFloors.at(static_cast<size_t>(tower)).at(static_cast<size_t>(floor));
  }
  Vec2 Screen(Vec3 world) const { return Camera::main()->WorldToScreenPoint(world).xy(); }
  Vec3 HeroGrabPoint() const {
    auto* touch = hero->gameObject()->GetComponent<BoxCollider2D>();
    return hero->transform().TransformPoint(Vec3{touch->offset});
  }
  Vec3 FloorCentre(FloorControllerVorn* floor) const {
    BoxCollider2D* touch = floor->colliderTower;
    return touch->transform().TransformPoint(Vec3{touch->offset});
  }
  // Presses on the hero, drags over `to` in a few frames and releases there (screen pixels).
  void DragHero(Vec2 to) {
    InputState& input = engine.input();
    Vec2 from = Screen(HeroGrabPoint());
    input.QueuePointerDown(from);
    engine.Tick(kDt);
    for (int i = 1; i <= 5; ++i) {
      input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 5));
      engine.Tick(kDt);
    }
    input.QueuePointerUp(to);
    engine.Tick(kDt);
  }
  void DragHeroTo(FloorControllerVorn* floor) { DragHero(Screen(FloorCentre(floor))); }
  // Waits for the hero, then drops him on the floor.
  void DropOn(int tower, int floor) {
    ASSERT_TRUE(WaitForHero()) << "the hero never took input again";
    DragHeroTo(FloorOf(tower, floor));
  }

  GameContext context;
  bool echo = true;
  MemoryPrefStore store;
  Engine engine;
  GameControllerVorn* game = nullptr;
  PlayerControllerVorn* hero = nullptr;
  DynamicDataManagerVorn* progress = nullptr;
};

}  // namespace battletest
