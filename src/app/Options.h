// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameOptions.h"

struct AppOptions {
  bool headless = false;
  int64_t frames = 0;  // 0: run until the game quits (or the window is closed)
  std::string screenshot;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;          // empty: the default data folder
  std::string gameServicesUrl;  // empty: the settings asset's address
  std::string attributionFile;  // attribution data to deliver as if the attribution service had sent it
  std::string recordFile;       // where the run's recording goes (--record)
  std::string replayFile;       // a recording to play back (--replay)
  GameOptions game;             // --level, --autoplay
  bool verbose = false;         // print debug lines too (per-frame readings, network and advert chatter)
  bool help = false;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // set when !ok
};

// Parses argv (without argv[0]). Unknown options and bad values are errors.
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& out);
std::string UsageText();
// $XDG_DATA_HOME/spirebound, or ~/.local/share/spirebound.
std::string DefaultDataDir();
