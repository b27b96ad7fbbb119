// Puts the castle's figures out each time the castle opens: the two companions, one princess for every
// princess rescued (at most twelve), and the hero, each at its own spawn point; and empties every floor's
// lists of figures, since where figures stood is not kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

class CastleBuild;
class SceneObject;

class CastleBuildController : public Component {
 public:
  static constexpr int kCompanions = 2;
  static constexpr int kMaxPrincesses = 12;

  std::shared_ptr<const Template> vornMan;
  std::shared_ptr<const Template> girl;
  std::shared_ptr<const Template> mainPlayer;
  SceneObject* mainPlayerSpawnPos = nullptr;
  std::vector<SceneObject*> spawnBoyPos;
  std::vector<SceneObject*> spawnGirlPos;
  std::vector<CastleBuild*> listCastBuild;

  void Spawn();

  // Fields: vornMan, girl, mainPlayer (templates); mainPlayerSpawnPos, spawnBoyPos, spawnGirlPos and
  // listCastBuild (node paths from the scene root).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Resolve();
  void SpawnOne(const Template* tpl, SceneObject* at);
  Fields authored;
  bool resolved = false;
};
