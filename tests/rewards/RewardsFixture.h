// A progress store over an in-memory preference store and a scripted clock, for the reward tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"

// Gives each reward test a fresh progress store, engine and clock, all held in memory. SetUp
// installs the preference store and the clock before it creates the engine and the progress
// component. A derived fixture must call it first, since its own scene objects and controllers
// need both.
class RewardsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&store);
    // The clock reads wall and mono through these lambdas, so a test moves time just by changing
    // the fields.
    clock = std::make_unique<CheatClock>(
        nullptr, [this] { return wall; }, [this] { return mono; });
    CheatClock::SetGlobal(clock.get());
    engine = std::make_unique<Engine>();
    auto* data = SceneObject::Create("StaticData")->AddComponent<StaticDataManagerVorn>();
    data->SetEnabled(false);
    progress = SceneObject::Create("Progress")->AddComponent<DynamicDataManagerVorn>();
    progress->defaultCoin = 1000;
    ListSkinDataVorn skins;
    skins.skindatas = {Skin("knight"), Skin("sunlord"), Skin("ember"), Skin("royal")};
    progress->SetCatalogue(skins, {}, {});
  }
  // Ends the engine while the store and clock members are still alive.
  void TearDown() override { engine.reset(); }

  static SkinDataVorn Skin(const std::string& id) {
    SkinDataVorn s;
    s.ID = id;
    s.Avatar = "sprites/skins/" + id;
    s.Type = UnlockType::Spin;
    return s;
  }
  // Moves both clocks in step, as ordinary passing time does.
  void AdvanceClock(double seconds) {
    wall = wall.AddSeconds(seconds);
    mono += seconds;
  }

  GameContext context;
  MemoryPrefStore store;
  DateTime wall = DateTime::FromParts(2026, 3, 10, 15, 0, 0, DateTimeKind::Utc);
  double mono = 0;
  std::unique_ptr<CheatClock> clock;
  std::unique_ptr<Engine> engine;
  DynamicDataManagerVorn* progress = nullptr;
};
