// The executable's shell: its options, a short headless run that writes a screenshot, and a bot's run
// through every screen with a picture of each.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "progress/ProgressKeys.h"
#include "progress/RewardDatabases.h"

TEST(AppOptionsTest, ParsesEveryOptionAndRejectsTheRest) {
  AppOptions o;
  ASSERT_TRUE(
      ParseOptions(
          {"--headless", "--frames", "120", "--screenshot", "/tmp/a.png", "--seed", "7", "--data-dir", "/tmp/d"}, o)
          .ok);
  EXPECT_FALSE(o.verbose);
  ASSERT_TRUE(ParseOptions({"--verbose"}, o).ok);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.screenshot, "/tmp/a.png");
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/d");

  struct Bad {
    std::vector<std::string> args;
    const char* mention;
  } bad[] = {{{"--fly"}, "--fly"},
             {{"--frames"}, "--frames"},
             {{"--frames", "x"}, "--frames"},
             {{"--frames", "-3"}, "--frames"},
             {{"--seed", "1.5"}, "--seed"},
             {{"--data-dir"}, "--data-dir"},
             {{"--replay"}, "--replay"},
             // A replay takes its seed, level and input from the recording alone.
             {{"--replay", "a.rec", "--seed", "3"}, "--seed"},
             {{"--replay", "a.rec", "--autoplay", "3"}, "--autoplay"},
             {{"--replay", "a.rec", "--record", "b.rec"}, "--record"},
             {{"--record", "a.rec", "--data-dir", "/tmp/d"}, "--data-dir"},
             {{"--record", "a.rec", "--game-services-url", "http://127.0.0.1:1"}, "--game-services-url"}};
  for (const Bad& b : bad) {
    AppOptions x;
    ParseResult r = ParseOptions(b.args, x);
    EXPECT_FALSE(r.ok) << b.args[0];
    EXPECT_NE(r.error.find(b.mention), std::string::npos) << r.error;
  }
}

namespace {
// The PNG at `path` exists and is a 540x960 portrait picture.
void ExpectPortraitPng(const std::string& path) {
  std::ifstream png(path, std::ios::binary);
  ASSERT_TRUE(png.good()) << path;
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[1], 'P');
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), 540);
  EXPECT_EQ(be32(20), 960);
}
}  // namespace

// A screenshot is written whether the run ends after its frame count or by itself (a bot that has played
// its levels), and the run's exit status stays the game's.
TEST(AppRunTest, HeadlessRunWritesAPortraitScreenshot) {
  struct Case {
    const char* name;
    int64_t frames;
    int autoplay;
  };
  for (const Case c : {Case{"after 30 frames", 30, 0}, Case{"when the bot is done", 0, 1}}) {
    SCOPED_TRACE(c.name);
    auto dir = std::filesystem::temp_directory_path() /
               ("spirebound-app-" + std::to_string(::getpid()) + "-" + std::to_string(c.autoplay));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AppOptions o;
    o.headless = true;
    o.frames = c.frames;
    o.game.autoplay = c.autoplay;
    o.screenshot = (dir / "shot.png").string();
    o.dataDir = (dir / "data").string();
    o.seedGiven = true;
    o.seed = 3;
    ASSERT_EQ(RunGame(o), 0);
    ExpectPortraitPng(o.screenshot);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db")) << "the store lives in the data folder";
    std::filesystem::remove_all(dir);
  }
}

// The whole road as a player takes it: the loading screen, home and the reward popups over it (the lucky
// spin's free spin and its prize, the settings with the sound switched off and on), the weapon roster and
// its tape screen and back, the tape screen from home and back, Play, two levels with their win screens
// (the bot asks for a spin of the wheel on the first), each screen pictured once it has settled.
TEST(AppRunTest, AutoplayGoesThroughEveryScreenAndPicturesEach) {
  auto dir = std::filesystem::temp_directory_path() / ("spirebound-app-shots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  AppOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.seedGiven = true;
  o.seed = 5;
  o.game.autoplay = 2;
  o.game.screenshotDir = (dir / "shots").string();
  ASSERT_EQ(RunGame(o), 0);

  std::vector<std::string> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "shots")) shots.push_back(entry.path().filename());
  std::sort(shots.begin(), shots.end());
  std::vector<std::string> labels;
  for (const std::string& s : shots) labels.push_back(s.substr(4, s.size() - 8));  // "001-" … ".png"
  // One line per stretch of the run, in order.
  std::vector<std::string> expected;
  auto then = [&expected](std::initializer_list<const char*> more) {
    expected.insert(expected.end(), more.begin(), more.end());
  };
  then({"Loading", "HomeUI", "DailyPopup", "AchievementPopup"});                                 // over home
  then({"LuckySpinner", "spin-prize", "spin-countdown", "SettingPopup", "settings-sound-off"});  // also over home
  then({"UpgradeWeaponPopup", "VHSGift", "UpgradeWeaponPopup", "HomeUI", "VHSGift", "HomeUI"});  // weapons, tapes
  then({"SkinPopup", "HomeUI"});                                                                 // the shop
  then({"GameplayUI", "level1-win", "WinUI", "GameplayUI", "level2-win", "WinUI"});              // two levels
  EXPECT_EQ(labels, expected);
  std::filesystem::remove_all(dir);
}

// A new player's twenty-level run uses what the game offers and keeps it: the bot takes the daily gift on
// its first home screen and, back home now and then from a win screen, claims an achievement step, buys and
// wears a skin with the coins it won and plays the tapes its accepted challenges paid for weapons. The store
// file shows all of it for the next launch.
TEST(AppRunTest, ATwentyLevelRunClaimsBuysWearsAndPlaysTapesAndTheStoreKeepsIt) {
  auto dir = std::filesystem::temp_directory_path() / ("spirebound-app-rewards-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  AppOptions o;
  o.headless = true;
  o.dataDir = (dir / "data").string();
  o.seedGiven = true;
  o.seed = 5;
  o.game.autoplay = 20;
  ASSERT_EQ(RunGame(o), 0);

  std::unique_ptr<SqlitePrefStore> store = SqlitePrefStore::Open((dir / "data" / "prefs.db").string());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt(PrefKeysVorn::CURRENT_DAILY_ITEM, 0), 1) << "Day 1 was not claimed";
  EXPECT_TRUE(store->HasKey(PrefKeysVorn::DAILY_ITEM_GET_TIME));
  AssetDatabase assets;
  const nlohmann::json* json = assets.LoadJson("data/AchievementDatabase");
  ASSERT_NE(json, nullptr);
  int steps = 0;
  for (const AchievementDataVorn& a : AchievementDatabaseFromJson(*json).Data)
    steps += store->GetInt(std::string(PrefKeysVorn::ACHIEVEMENT_STEP) + a.ID, 0);
  EXPECT_GE(steps, 1) << "no achievement step was claimed";
  const std::string worn = store->GetString(PrefKeysVorn::SELECTED_SKIN);
  EXPECT_FALSE(worn.empty() || worn == "knight") << "no bought skin is worn";
  EXPECT_EQ(store->GetInt(std::string("IS_LOCKEDSkin") + worn, 1), 0) << "the worn skin is not owned";
  int weapons = 0;
  for (const char* id : {"sword", "axe", "spear", "hammer", "mace", "staff"})
    weapons += store->GetInt(std::string("IS_LOCKEDWeapon") + id, 1) == 0;
  EXPECT_GE(weapons, 1) << "no tape was played for a weapon";
  EXPECT_EQ(store->GetInt(PrefKeysVorn::NUM_VHS), 0) << "a tape won was left unplayed";
  store.reset();
  std::filesystem::remove_all(dir);
}
