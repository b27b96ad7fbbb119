// levelcheck: proves every level of a level database winnable under the game's own rules and says how
// hard each one is. For every level it prints whether it can be won, the fewest drops that win it (as
// tower:floor pairs), how many of the first drops possible lose the level, and the hero's final power.
// Exits 1 when any level cannot be won or holds an authoring fault, 2 when the database cannot be read.
//
//   levelcheck [--level N] [--verbose] [--states LIMIT] [--memory MIB] [database.json]
//
// A level whose search outgrows MIB megabytes (64 by default) is played by the greedy line instead: a win
// along it is still a proof, but not of the fewest drops.
// Without a file it checks the shipped database.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/LevelSimulator.h"
#include "platform/base/Console.h"
#include "progress/LevelData.h"

namespace {
std::string Sequence(const std::vector<LevelSimulator::Drop>& drops) {
  std::string text;
  for (const auto& d : drops)
    text += (text.empty() ? "" : " ") + std::to_string(d.first) + ":" + std::to_string(d.second);
  return text;
}

int Usage() {
  std::fprintf(stderr, "usage: levelcheck [--level N] [--verbose] [--states LIMIT] [--memory MIB] [database.json]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string path = std::string(SPIREBOUND_SOURCE_ASSETS) + "/data/MapTowers_Old.json";
  int only = 0;
  bool verbose = false;
  size_t stateLimit = 2'000'000;
  size_t memoryCap = LevelSimulator::kDefaultMemoryCap;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--level" && i + 1 < argc) {
      only = std::atoi(argv[++i]);
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--states" && i + 1 < argc) {
      stateLimit = static_cast<size_t>(std::strtoull(argv[++i], nullptr, 10));
    } else if (a == "--memory" && i + 1 < argc) {
      const unsigned long long mib = std::strtoull(argv[++i], nullptr, 10);
      if (mib == 0 || mib > (size_t{1} << 20)) return Usage();
      memoryCap = static_cast<size_t>(mib) << 20;
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      path = a;
    }
  }

  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "levelcheck: cannot open %s\n", path.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded()) {
    std::fprintf(stderr, "levelcheck: %s is not JSON\n", path.c_str());
    return 2;
  }
  // Authoring mistakes in the file are reported through the console as the game would log them.
  Console::Capture capture;
  Console::SetEcho(false);
  const MapTowersVorn db = MapTowersFromJson(root, path);
  int failures = 0;
  for (const LogLine& line : capture.Lines()) {
    std::printf("data: %s\n", line.text.c_str());
    if (line.level == LogLevel::Error) ++failures;
  }
  if (db.listInforMap.empty()) {
    std::printf("the database holds no levels\n");
    return 1;
  }

  int checked = 0;
  for (size_t i = 0; i < db.listInforMap.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (only && number != only) continue;
    ++checked;
    const InforMapVorn& level = db.listInforMap[i];
    const std::string head = "level " + std::to_string(number) + " (" + MapTypeName(level.MapType) + ")";
    const std::vector<std::string> faults = LevelSimulator::Validate(level);
    for (const std::string& f : faults) std::printf("%s: fault: %s\n", head.c_str(), f.c_str());
    if (!faults.empty()) {
      ++failures;
      continue;
    }
    LevelSimulator sim(level);
    const LevelSimulator::Analysis a = sim.Analyse(stateLimit, memoryCap);
    if (a.memoryCapped) {
      if (!a.winnable) {
        std::printf("%s: UNDECIDED: the search outgrew %zu MiB and the greedy line does not win\n", head.c_str(),
                    memoryCap >> 20);
        ++failures;
        continue;
      }
      std::printf(
          "%s: winnable by the greedy line in %zu drops (the search outgrew %zu MiB after %zu states; "
          "the fewest drops are not known); final power %d; coins %lld\n",
          head.c_str(), a.shortest.size(), memoryCap >> 20, a.statesExplored, a.finalPower,
          static_cast<long long>(a.coins));
      continue;
    }
    if (a.exhausted) {
      std::printf("%s: UNDECIDED: more than %zu states\n", head.c_str(), stateLimit);
      ++failures;
      continue;
    }
    if (!a.winnable) {
      std::printf("%s: CANNOT BE WON (%d first drops, all losing; %zu states)\n", head.c_str(), a.firstDrops,
                  a.statesExplored);
      ++failures;
      continue;
    }
    std::printf("%s: winnable in %zu drops [%s]; losing first drops %d of %d; final power %d; coins %lld; states %zu\n",
                head.c_str(), a.shortest.size(), Sequence(a.shortest).c_str(), a.losingFirstDrops, a.firstDrops,
                a.finalPower, static_cast<long long>(a.coins), a.statesExplored);
    if (verbose) {
      LevelSimulator::State s = sim.Start();
      std::vector<std::string> log;
      for (const auto& d : a.shortest) s = sim.Apply(s, d, &log);
      for (const std::string& line : log) std::printf("    %s\n", line.c_str());
    }
  }
  if (only && checked == 0) {
    std::printf("there is no level %d\n", only);
    return 1;
  }
  std::printf("%d level(s) checked, %d failing\n", checked, failures);
  return failures == 0 ? 0 : 1;
}
