/*
 * Passes the opening of the castle on to the build controller and, at closing, recycles the
 * figures that controller registered here while spawning. SetUp looks the controller up from its
 * stored path, but keeps a link that was set beforehand.
 */
#include "castle/CastleGamePlayController.h"

#include <nlohmann/json.hpp>

#include "castle/CastleBuildController.h"
#include "castle/PlayerCastle.h"
#include "core/SceneRefs.h"
#include "platform/assets/Fields.h"

void CastleGamePlayController::ReadFields(const Fields& fields) {
  UCExtension::Singleton<CastleGamePlayController>::ReadFields(fields);
  controllerPath = fields.String("castBuildController", controllerPath);
}

void CastleGamePlayController::SetUp() {
  if (!castBuildController && !controllerPath.empty())
    castBuildController = SceneRefs::ResolveComponent<CastleBuildController>(this, controllerPath);
}

void CastleGamePlayController::SpawnPlayer() {
  if (castBuildController) castBuildController->Spawn();
}

void CastleGamePlayController::DestroyAllPlayer() {
  for (PlayerCastle* p : playerCastle)
    if (p) p->Recyle();
}

void CastleGamePlayController::AddAllPlayerCastle(PlayerCastle* player) { playerCastle.push_back(player); }
