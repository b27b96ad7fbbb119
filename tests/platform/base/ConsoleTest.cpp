// The console's printed form: colour tags become ANSI colours on a terminal and vanish elsewhere, and
// debug lines are printed only when verbose, while captures keep every line as it was logged.
#include "platform/base/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kCyan = "\x1b[36m";
const std::string kRed = "\x1b[31m";
const std::string kReset = "\x1b[0m";

struct FormatCase {
  const char* name;
  std::string text;
  std::string ansi;   // printed on a terminal
  std::string plain;  // printed anywhere else
};

TEST(ConsoleTest, ColourTagsBecomeAnsiOnATerminalAndAreStrippedElsewhere) {
  const FormatCase cases[] = {
      {"no tags", "Show Inter at 1 adsList: 2", "Show Inter at 1 adsList: 2", "Show Inter at 1 adsList: 2"},
      {"one pair", "<color=cyan>----Load Audience 200</color>", kCyan + "----Load Audience 200" + kReset,
       "----Load Audience 200"},
      {"text around", "a <color=red>b</color> c", "a " + kRed + "b" + kReset + " c", "a b c"},
      // The outer colour comes back when the inner pair closes.
      {"nested", "<color=cyan>x<color=red>y</color>z</color>", kCyan + "x" + kRed + "y" + kReset + kCyan + "z" + kReset,
       "xyz"},
      // A colour left open is reset at the end, so it never bleeds into the next line.
      {"unclosed", "<color=cyan>open to the end", kCyan + "open to the end" + kReset, "open to the end"},
      {"stray close", "done</color> here", "done here", "done here"},
      {"hex", "<color=#FF8000>o</color>", "\x1b[38;2;255;128;0mo" + kReset, "o"},
      {"short hex with alpha", "<color=#0f0f>g</color>", "\x1b[38;2;0;255;0mg" + kReset, "g"},
      {"quoted name, any case", "<COLOR=\"Cyan\">q</Color>", kCyan + "q" + kReset, "q"},
      // A tag of no known colour is still a tag: gone from the text, closing it restores the outer colour.
      {"unknown colour", "<color=cyan>a<color=sparkly>b</color>c</color>", kCyan + "abc" + kReset, "abc"},
      {"bad hex", "<color=#12345>h</color>", "h", "h"},
      // Not a tag: kept as written.
      {"no closing bracket", "<color=cyan", "<color=cyan", "<color=cyan"},
      {"other markup", "a<b>b</b> < 3", "a<b>b</b> < 3", "a<b>b</b> < 3"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(Console::Format(c.text, true), c.ansi) << c.name;
    EXPECT_EQ(Console::Format(c.text, false), c.plain) << c.name;
  }
}

class ConsolePrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    echo = Console::Echo();
    verbose = Console::Verbose();
    colour = Console::Colour();
    Console::SetEcho(true);
  }
  void TearDown() override {
    Console::SetEcho(echo);
    Console::SetVerbose(verbose);
    Console::SetColour(colour);
  }
  // What the console prints for the lines `log` writes.
  template <typename F>
  std::string Printed(F log) {
    testing::internal::CaptureStderr();
    log();
    return testing::internal::GetCapturedStderr();
  }
  bool echo = true, verbose = false, colour = false;
};

TEST_F(ConsolePrintTest, DebugLinesArePrintedOnlyWhenVerboseButAlwaysCaptured) {
  Console::SetColour(false);
  Console::Capture capture;
  Console::SetVerbose(false);
  std::string quiet = Printed([] {
    Console::LogDebug("per-frame reading");
    Console::Log("level 3 (Normal): won");
  });
  EXPECT_EQ(quiet, "level 3 (Normal): won\n");
  Console::SetVerbose(true);
  std::string loud = Printed([] { Console::LogDebug("per-frame reading"); });
  EXPECT_EQ(loud, "[debug] per-frame reading\n");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);
  EXPECT_EQ(capture.Lines()[0].text, "per-frame reading");
}

TEST_F(ConsolePrintTest, PrintedLinesFollowTheColourSettingAndCapturesKeepTheTags) {
  Console::Capture capture;
  Console::SetColour(false);
  EXPECT_EQ(Printed([] { Console::Log("<color=cyan>----Load Audience 200</color>"); }), "----Load Audience 200\n");
  EXPECT_EQ(Printed([] { Console::LogError("<color=red>bad</color>"); }), "[error] bad\n");
  Console::SetColour(true);
  EXPECT_EQ(Printed([] { Console::Log("<color=cyan>x</color>"); }), kCyan + "x" + kReset + "\n");
  EXPECT_EQ(capture.Lines().front().text, "<color=cyan>----Load Audience 200</color>");
}

}  // namespace
