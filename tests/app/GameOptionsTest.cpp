// The game's own command-line options: which arguments they take and which values they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameOptions.h"

// Runs a table of argument lists through ParseGameOption and checks its separate answers: the
// return value tells whether the option is one of the game's, the error text whether its value was
// accepted, and the index how far the arguments were read.
TEST(GameOptionsTest, TakesTheGameOptionsAndRefusesBadValues) {
  struct Case {
    std::vector<std::string> args;
    bool ours;
    bool ok;
    int level;
    int autoplay;
    std::string dir = {};
    bool dev = false;
  } cases[] = {
      {{"--level", "5"}, true, true, 5, 0},
      {{"--autoplay", "100"}, true, true, 0, 100},
      {{"--level", "0"}, true, false, 0, 0},
      {{"--level", "-3"}, true, false, 0, 0},
      {{"--autoplay", "ten"}, true, false, 0, 0},
      {{"--autoplay"}, true, false, 0, 0},
      {{"--screenshot-dir", "/tmp/shots"}, true, true, 0, 0, "/tmp/shots"},
      {{"--screenshot-dir"}, true, false, 0, 0},
      {{"--dev"}, true, true, 0, 0, {}, true},
      {{"--headless"}, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    GameOptions options;
    std::string error;
    size_t i = 0;
    bool ours = ParseGameOption(c.args, i, options, error);
    std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(ours, c.ours) << what;
    EXPECT_EQ(error.empty(), c.ok) << what;
    // A refused row ends here, so its zeros in the table say nothing about what the options hold
    // after an error.
    if (!c.ok) continue;
    EXPECT_EQ(options.level, c.level) << what;
    EXPECT_EQ(options.autoplay, c.autoplay) << what;
    EXPECT_EQ(options.screenshotDir, c.dir) << what;
    EXPECT_EQ(options.dev, c.dev) << what;
    if (ours) {
      // The index stays on the last argument used, not past it: 1 after "--level 5", 0 after
      // "--dev".
      EXPECT_EQ(i, c.args.size() - 1) << what << ": the value, if any, is consumed";
    }
  }
}
