// The game's own command-line options: --level N starts level N directly (a designer's option),
// --autoplay N lets a bot play N levels and their screens through real pointer input, printing one line per
// level, --screenshot-dir DIR pictures every screen as it opens, and --dev shows the developer tools.
#pragma once

#include <string>
#include <vector>

struct GameOptions {
  int level = 0;                // 0: the stored current level
  int autoplay = 0;             // levels the bot plays; 0: a person plays
  std::string screenshotDir;    // where a PNG is saved each time a screen opens and at each win and loss
  bool dev = false;             // developer tools on screen (the level-jump field, the advert overlay)
  bool layoutCheck = false;     // the layout check of every level (or of --level N) instead of play
  std::string layoutCheckSkip;  // parts of the layout check left out, comma-separated
  std::string levelData;        // a level database to check in place of the shipped one (with --layoutcheck)
};

// When args[i] is one of the options above, consumes it (and its value, advancing i) into `out` and
// answers true; `error` is set when its value is bad. Answers false for any other argument.
bool ParseGameOption(const std::vector<std::string>& args, size_t& i, GameOptions& out, std::string& error);
// Usage lines of the options above.
std::string GameOptionsUsage();
