// Recordings as text: what is written reads back exactly, broken texts are refused with the line and the
// reason, and the state hash follows the player's progress and nothing else.
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/MemoryPrefStore.h"

// Checks the text form of a recording in both directions, and the hash that sums up stored
// progress. A filled recording goes through FormatRecording and ParseRecording and is compared
// field by field. Hand-written broken texts must be refused with a reason that fits on one line.
// StateHash is compared between preference stores that differ by single keys.
TEST(ReplayTest, ARecordingReadsBackExactly) {
  Recording r;
  // The largest unsigned 64-bit value, which a reader going through a signed integer or a double
  // could not give back.
  r.seed = 18446744073709551615ull;
  // Above 2^53 and not a multiple of the step between doubles of this size, so the last digits
  // survive only if it is read as an integer.
  r.clockStart = 639338278780098990;
  r.level = 12;
  r.screen = {1080, 1920};
  r.autoCloseAdverts = true;
  // Two events share frame 3 and two share frame 9, so order within a frame has to be kept as
  // well. The texts hold a space, bytes beyond ASCII, a line break and nothing at all, which would
  // upset a format of lines and spaces if they were written raw.
  r.events = {{3, Recording::Kind::Down, {0.1f, 1e-7f}, {}},
              {3, Recording::Kind::Move, {270.333333f, -4.5f}, {}},
              {4, Recording::Kind::Up, {270.333333f, 480}, {}},
              {9, Recording::Kind::KeyDown, {}, "left shift"},
              {9, Recording::Kind::Text, {}, "\xc3\xa9t\xc3\xa9\n"},
              {10, Recording::Kind::KeyUp, {}, ""},
              {11, Recording::Kind::Screen, {540, 960}, {}},
              {12, Recording::Kind::Background, {}, {}},
              {700, Recording::Kind::Foreground, {}, {}}};
  // One hash begins with a zero digit and the other has its top bit set, so lost padding or a
  // signed reading would show.
  r.checks = {{600, 0x0123456789abcdefull}, {1200, 0xfedcba9876543210ull}};
  r.frames = 1300;
  r.hash = 0xdeadbeef00000001ull;

  Recording back;
  std::string error;
  ASSERT_TRUE(ParseRecording(FormatRecording(r), back, error)) << error;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.clockStart, r.clockStart);
  EXPECT_EQ(back.level, r.level);
  EXPECT_EQ(back.screen.x, r.screen.x);
  EXPECT_EQ(back.autoCloseAdverts, true);
  ASSERT_EQ(back.events.size(), r.events.size());
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(back.events[i].frame, r.events[i].frame) << i;
    EXPECT_EQ(back.events[i].kind, r.events[i].kind) << i;
    // Positions come back to the bit, or a replay would press a pixel beside the recorded one.
    EXPECT_EQ(back.events[i].position.x, r.events[i].position.x) << i;
    EXPECT_EQ(back.events[i].position.y, r.events[i].position.y) << i;
    EXPECT_EQ(back.events[i].text, r.events[i].text) << i;
  }
  EXPECT_EQ(back.checks, r.checks);
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(back.hash, r.hash);
}

TEST(ReplayTest, BrokenRecordingsAreRefusedWithWhereAndWhy) {
  const std::string head = "spirebound-recording 1\nseed 1\nclock 5\n";
  const std::string tail = "end 100\nhash 00000000000000aa\n";
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"spirebound-recording 2\n" + tail, "line 1: not a recording"},
      {head + "frame 3 down 1\n" + tail, "line 4: wrong number of values"},
      {head + "frame 3 down nan 4\n" + tail, "line 4: a position"},
      {head + "frame 3 down 1e30 4\n" + tail, "line 4: a position"},
      {head + "frame 0 up 1 1\n" + tail, "line 4: a frame number"},
      {head + "frame 5 up 1 1\nframe 4 up 1 1\n" + tail, "line 5: frames go back"},
      {head + "frame 3 fly 1 1\n" + tail, "line 4: unknown input"},
      {head + "frame 3 keydown 4x\n" + tail, "line 4: a key or text is hex"},
      {head + "frame 300 up 1 1\n" + tail, "the end comes before the last input"},
      {head + "check 600 0123\n" + tail, "a check is"},
      {head + "check 600 0123456789abcdef\n" + tail, "a check comes after the end"},
      {head + "seed -4\n" + tail, "line 4: unreadable entry"},
      {head + "clock 99999999999999999999\n" + tail, "unreadable entry"},
      {head + "hash 00000000000000aa\nend 100\n", "the hash comes after the end"},
      {head + tail + "frame 3 up 1 1\n", "nothing may follow the hash"},
      {"spirebound-recording 1\nseed 1\n" + tail, "incomplete"},
      // A run that would play for years from a few bytes.
      {head + "end 99999999999\nhash 00000000000000aa\n", "longer than 10000000 frames"},
  };
  for (const Case& c : cases) {
    Recording r;
    std::string error;
    EXPECT_FALSE(ParseRecording(c.text, r, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "expected \"" << c.says << "\", got \"" << error << "\"";
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(ReplayTest, TheStateHashFollowsProgressAndNothingElse) {
  MemoryPrefStore store;
  store.SetInt("CUR_LEVEL", 4);
  store.SetInt("NUM_COIN", 300);
  store.SetInt("IS_LOCKEDSkinranger", 0);
  const uint64_t start = StateHash(store);
  // What the outside services keep is not progress: identifiers and times of a run differ between runs.
  store.SetString("orvane_advertising_id", "441e518d");
  store.SetInt("session_id", 7);
  EXPECT_EQ(StateHash(store), start);
  for (const char* key : {"CUR_LEVEL", "NUM_COIN", "NUM_VHS", "IS_LOCKEDSkinranger", "stage_4_first_pass"}) {
    MemoryPrefStore changed = store;
    // Each key is changed on a fresh copy, so a difference belongs to that key alone. NUM_VHS and
    // stage_4_first_pass are not in the store before this, so for them a newly added key must
    // alter the hash.
    changed.SetInt(key, changed.GetInt(key) + 1);
    EXPECT_NE(StateHash(changed), start) << key;
  }
  // A value moved from one key to another is another state.
  MemoryPrefStore a, b;
  a.SetString("SELECTED_SKIN", "knight");
  b.SetString("SELECTED_ARMOR", "knight");
  EXPECT_NE(StateHash(a), StateHash(b));
}
