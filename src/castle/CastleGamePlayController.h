// The castle mode's single front: puts the figures out when the castle screen opens and gives them all
// back to the pool when it closes.
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

class PlayerCastle;
class CastleBuildController;

class CastleGamePlayController : public UCExtension::Singleton<CastleGamePlayController> {
 public:
  // Every figure spawned so far; a figure given back earlier is skipped by the pool's own guard.
  std::vector<PlayerCastle*> playerCastle;
  CastleBuildController* castBuildController = nullptr;

  void SpawnPlayer();
  void DestroyAllPlayer();
  void AddAllPlayerCastle(PlayerCastle* player);

  // Fields: those of the single-instance base, and castBuildController (node path from the scene root).
  void ReadFields(const Fields& fields) override;

 protected:
  void SetUp() override;

 private:
  std::string controllerPath;
};
