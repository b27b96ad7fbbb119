// The level solver: how long the whole shipped database takes and the most any of its levels holds, and a
// generated level of 2,500 entities (125 towers of 5 floors of 4 enemies the hero stops after, so every
// interleaving of the floors is a state of its own) searched under the default memory cap and then followed
// by the greedy line. Memory is the solver's own count of what its tables hold; the process's peak resident
// size is printed beside it.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/LevelSimulator.h"
#include "platform/base/Console.h"
#include "progress/LevelData.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double MiB(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }
double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

InforMapVorn HugeLevel() {
  InforMapVorn level;
  level.playerStartHp = 10;
  level.MapType = MapType::Normal;
  for (int t = 0; t < 125; ++t) {
    TowerFloorDataVorn tower;
    for (int f = 0; f < 5; ++f) {
      TowerBodyDataVorn floor;
      for (int e = 0; e < 4; ++e) {
        EntityDataVorn enemy;
        enemy.Type = EntityType::Enemy;
        enemy.InfluenceType = InfluenceType::None;
        enemy.Value = 1 + (t * 7 + f * 3 + e) % 9;
        enemy.IsAutoAttack = false;
        floor.ListInforEntities.push_back(enemy);
      }
      tower.listTowerBody.push_back(floor);
    }
    level.listTowerFloor.push_back(tower);
  }
  return level;
}
}  // namespace

int main() {
  Console::SetEcho(false);
  std::ifstream in(std::string(SPIREBOUND_SOURCE_ASSETS) + "/data/MapTowers_Old.json");
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded()) {
    std::fprintf(stderr, "bench_solver: cannot read the shipped level database\n");
    return 1;
  }
  const MapTowersVorn db = MapTowersFromJson(root);
  size_t worstBytes = 0, worstStates = 0;
  int worstLevel = 0, capped = 0;
  const auto t0 = Clock::now();
  for (size_t i = 0; i < db.listInforMap.size(); ++i) {
    const LevelSimulator::Analysis a = LevelSimulator(db.listInforMap[i]).Analyse();
    capped += a.memoryCapped ? 1 : 0;
    if (a.peakBytes > worstBytes) {
      worstBytes = a.peakBytes;
      worstStates = a.statesExplored;
      worstLevel = static_cast<int>(i) + 1;
    }
  }
  std::printf("shipped database: %zu levels solved in %.2f s; most held: %.1f MiB (level %d, %zu states); %d capped\n",
              db.listInforMap.size(), Seconds(Clock::now() - t0), MiB(worstBytes), worstLevel, worstStates, capped);

  const InforMapVorn huge = HugeLevel();
  const LevelSimulator sim(huge);
  const auto t1 = Clock::now();
  const LevelSimulator::Analysis a = sim.Analyse();
  std::printf(
      "2,500-entity level: %.2f s; held at most %.1f MiB of a %.0f MiB cap (%zu states); greedy line of %zu "
      "drops %s; process peak RSS %.0f MiB\n",
      Seconds(Clock::now() - t1), MiB(a.peakBytes), MiB(LevelSimulator::kDefaultMemoryCap), a.statesExplored,
      a.shortest.size(), a.winnable ? "wins" : "does not win", PeakRssMiB());
  return a.memoryCapped && a.winnable && a.peakBytes <= LevelSimulator::kDefaultMemoryCap ? 0 : 1;
}
