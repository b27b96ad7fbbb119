/*
 * Turns authored templates and node paths into pooled figures standing at their spawn points.
 * Templates load while the fields are read, but the paths are only kept then; Resolve looks them
 * up once, from Awake or Spawn, whichever runs first. Spawn sends each figure through SpawnOne,
 * which resets it and reports it to CastleGamePlayController, whose list is later used to give the
 * figures back.
 */
#include "castle/CastleBuildController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "castle/CastleBuild.h"
#include "castle/CastleGamePlayController.h"
#include "castle/ChangeStateAnimation.h"
#include "castle/PlayerCastle.h"
#include "core/PoolObjectsController.h"
#include "core/SceneRefs.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

void CastleBuildController::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  authored = fields.Keep();
  auto tpl = [&](const char* key) -> std::shared_ptr<const Template> {
    std::string name = fields.String(key, "");
    return name.empty() ? nullptr : Template::Load(name);
  };
  vornMan = tpl("vornMan");
  girl = tpl("girl");
  mainPlayer = tpl("mainPlayer");
}

void CastleBuildController::Awake() { Resolve(); }

void CastleBuildController::Resolve() {
  if (resolved) return;
  resolved = true;
  mainPlayerSpawnPos = SceneRefs::Resolve(this, authored.String("mainPlayerSpawnPos", ""));
  auto points = [&](const char* key, std::vector<SceneObject*>& out) {
    out.clear();
    // A path that finds nothing is dropped, so later points move up an index and the list's size
    // counts only the points found.
    for (const std::string& p : authored.Strings(key))
      if (SceneObject* o = SceneRefs::Resolve(this, p)) out.push_back(o);
  };
  points("spawnBoyPos", spawnBoyPos);
  points("spawnGirlPos", spawnGirlPos);
  listCastBuild.clear();
  for (const std::string& p : authored.Strings("listCastBuild"))
    if (CastleBuild* floor = SceneRefs::ResolveComponent<CastleBuild>(this, p)) listCastBuild.push_back(floor);
  if (static_cast<int>(spawnGirlPos.size()) < kMaxPrincesses)
    Console::LogError("The castle has fewer than twelve princess spawn points");
}

void CastleBuildController::SpawnOne(const Template* tpl, SceneObject* at) {
  PoolObjectsController* pool = PoolObjectsController::Ins();
  if (!pool || !tpl) return;
  auto* figure = pool->SpawnObject<PlayerCastle>(tpl, at ? &at->transform() : nullptr);
  if (!figure) return;
  // Local zero is the spawn point itself when there is one, and the reset wipes the place, turn
  // and size left from an earlier use.
  figure->transform().SetLocalPosition({0, 0, 0});
  figure->transform().SetLocalEulerAngles({0, 0, 0});
  figure->transform().SetLocalScale({1, 1, 1});
  // A figure taken from the pool again returns, when dropped badly, to its spawn point, not to where it
  // stood on a floor last time.
  figure->originalPositon = {0, 0, 0};
  if (figure->animationCastlePlayer) figure->animationCastlePlayer->Idle();
  if (CastleGamePlayController* game = CastleGamePlayController::Ins()) game->AddAllPlayerCastle(figure);
}

void CastleBuildController::Spawn() {
  Resolve();
  Console::LogDebug("Spawn");
  // A companion whose spawn point is missing is still spawned, without a parent.
  for (int i = 0; i < kCompanions; ++i)
    SpawnOne(vornMan.get(), i < static_cast<int>(spawnBoyPos.size()) ? spawnBoyPos[static_cast<size_t>(i)] : nullptr);
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  int girls = std::clamp(progress ? progress->GirlWasSave() : 0, 0, kMaxPrincesses);
  // Princesses, unlike companions, are cut to the points found: 15 saved become 12, and with only
  // 9 points 9 are spawned.
  girls = std::min(girls, static_cast<int>(spawnGirlPos.size()));
  for (int i = 0; i < girls; ++i) SpawnOne(girl.get(), spawnGirlPos[static_cast<size_t>(i)]);
  SpawnOne(mainPlayer.get(), mainPlayerSpawnPos);
  for (CastleBuild* floor : listCastBuild) floor->ClearFigures();
}
