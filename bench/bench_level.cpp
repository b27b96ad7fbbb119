// Cost of the densest level of the shipped database: the frame in which the level is built (behind the
// curtain) and the steady frame while it is played, updated and drawn offscreen at 540x960.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "GameBench.h"
#include "app/GameplayScene.h"
#include "battle/GameControllerVorn.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/Engine.h"
#include "progress/LevelData.h"

namespace {
using Clock = BenchClock;

// The level with the most entities (ties: the first).
int DensestLevel(AssetDatabase& assets, int& entities) {
  const nlohmann::json* j = assets.LoadJson("data/MapTowers_Old");
  if (!j) return 1;
  MapTowersVorn map = MapTowersFromJson(*j);
  int best = 1;
  entities = -1;
  for (size_t i = 0; i < map.listInforMap.size(); ++i) {
    int n = 0;
    for (auto& tower : map.listInforMap[i].listTowerFloor)
      for (auto& floor : tower.listTowerBody) n += static_cast<int>(floor.ListInforEntities.size());
    if (n > entities) {
      entities = n;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}
}  // namespace

int main() {
  int exit = 0;
  {
    GameBench bench;
    if (!bench.Ready()) return 1;
    Engine& engine = bench.engine();
    int entities = 0;
    int level = DensestLevel(engine.assets(), entities);
    GameOptions options;
    options.level = level;
    SetGameOptions(options);
    engine.LoadSceneNow("GameplayScene");

    bool loaded = false;
    bool hooked = false;
    double buildFrameMs = 0;
    for (int i = 0; i < 2000 && !loaded; ++i) {
      if (!hooked && GameControllerVorn::Ins()) {
        GameControllerVorn::Ins()->OnLevelLoaded.Add([&] { loaded = true; });
        hooked = true;
      }
      auto t0 = Clock::now();
      engine.Tick(1.0f / 60.0f);
      double ms = Ms(Clock::now() - t0);
      if (loaded) buildFrameMs = ms;
    }
    if (!loaded) {
      std::fprintf(stderr, "level %d never loaded\n", level);
      exit = 1;
    } else {
      engine.RunFrames(240);  // camera tour, then play waits for a drag
      std::vector<double> ms;
      for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        engine.Tick(1.0f / 60.0f);
        ms.push_back(Ms(Clock::now() - t0));
      }
      std::sort(ms.begin(), ms.end());
      std::printf("densest level %d (%d entities): building it took a %.2f ms frame\n", level, entities, buildFrameMs);
      std::printf("densest level frame (update + offscreen draw 540x960): median %.3f ms, p99 %.3f ms\n",
                  ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
    }
  }
  return exit;
}
