// The spirebound executable: parses the options and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  ParseResult parsed = ParseOptions(args, options);
  if (!parsed.ok) {
    std::fprintf(stderr, "spirebound: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", UsageText().c_str());
    return 0;
  }
  return RunGame(options);
}
