// The bot's castle visit in a real headless run: after the tenth level it goes home and into the castle,
// builds what its coins pay for, drops every figure, and the moments are pictured; the store keeps it all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "castle/CastleBuild.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "progress/ProgressKeys.h"

TEST(AutoplayCastleTest, TenLevelsLeadIntoTheCastleWhereTheBotBuildsAndDropsEveryFigure) {
  auto dir = std::filesystem::temp_directory_path() / ("spirebound-castle-run-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  AppOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.seedGiven = true;
  o.seed = 1;
  o.game.autoplay = 11;
  o.game.screenshotDir = (dir / "shots").string();
  ASSERT_EQ(RunGame(o), 0);

  std::vector<std::string> labels;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "shots")) {
    std::string name = entry.path().filename();
    labels.push_back(name.substr(4, name.size() - 8));
  }
  for (const char* moment : {"CastlePopup", "castle-half-paid", "castle-just-built", "castle-dancing"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), moment), labels.end()) << "no picture of " << moment;

  std::unique_ptr<SqlitePrefStore> store = SqlitePrefStore::Open((dir / "data" / "prefs.db").string());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt(CastleBuild::PrefKey(1), -1), 0) << "the ring, the cheapest room, was not built";
  // The hero and the two companions were each dropped on a built room at least once.
  EXPECT_GE(store->GetInt(PrefKeysVorn::STEP_DOWN, 0), 3);
  store.reset();
  std::filesystem::remove_all(dir);
}
