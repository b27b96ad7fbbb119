// The executable's shell: its options, and a short headless run that writes a screenshot of the demo scene.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/Options.h"

TEST(AppOptionsTest, ParsesEveryOptionAndRejectsTheRest) {
  AppOptions o;
  ASSERT_TRUE(
      ParseOptions(
          {"--headless", "--frames", "120", "--screenshot", "/tmp/a.png", "--seed", "7", "--data-dir", "/tmp/d"}, o)
          .ok);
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
             {{"--data-dir"}, "--data-dir"}};
  for (const Bad& b : bad) {
    AppOptions x;
    ParseResult r = ParseOptions(b.args, x);
    EXPECT_FALSE(r.ok) << b.args[0];
    EXPECT_NE(r.error.find(b.mention), std::string::npos) << r.error;
  }
}

TEST(AppRunTest, HeadlessRunWritesAPortraitScreenshot) {
  auto dir = std::filesystem::temp_directory_path() / ("spirebound-app-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AppOptions o;
  o.headless = true;
  o.frames = 30;
  o.screenshot = (dir / "shot.png").string();
  o.dataDir = (dir / "data").string();
  o.seedGiven = true;
  o.seed = 3;
  ASSERT_EQ(RunGame(o), 0);

  std::ifstream png(o.screenshot, std::ios::binary);
  ASSERT_TRUE(png.good());
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[1], 'P');
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), 540);
  EXPECT_EQ(be32(20), 960);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db")) << "the store lives in the data folder";
  std::filesystem::remove_all(dir);
}
