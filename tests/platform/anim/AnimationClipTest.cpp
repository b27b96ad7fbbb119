// Clip data: parsing authored keys, sampling channels between keys with their eases, sprite steps, and the
// event windows playback relies on.
#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/Console.h"

namespace {

// Feeds hand-written keys and JSON to the clip code and checks the results without an engine or a
// scene. Parsing turns authored tracks into sorted keys per channel, sampling reads a value or
// sprite from such keys at a given time, and event collection picks the names inside a time
// window. Malformed entries are logged and skipped while the rest of the clip is kept.
TEST(AnimationClip, SamplesHoldTheEndsAndEaseEachSegmentByItsStartKey) {
  const std::vector<FloatKey> keys = {{0, 0, Ease::Linear}, {1, 10, Ease::InQuad}, {2, 20, Ease::Linear}};
  struct Case {
    float t, expected;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 12.5f}, {2, 20}, {3, 20}};
  // At 1.5 the segment from 10 to 20 is half done, and its start key eases in quadratically: 10 +
  // 10 * 0.25 = 12.5. Times of -1 and 3 clamp to the end values.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(AnimationClip::Sample(keys, c.t, -99), c.expected, 1e-5);
  }
  // The last argument is returned only when there are no keys.
  EXPECT_EQ(AnimationClip::Sample({}, 0.5f, 7), 7);
}

TEST(AnimationClip, SpriteKeysStepAtTheirTimes) {
  const std::vector<SpriteKey> keys = {{0, "a"}, {0.5f, "b"}};
  EXPECT_EQ(*AnimationClip::SampleSprite(keys, -1), "a");
  EXPECT_EQ(*AnimationClip::SampleSprite(keys, 0.49f), "a");
  EXPECT_EQ(*AnimationClip::SampleSprite(keys, 0.5f), "b");
  // With no keys the result is a null pointer, so callers must check it before dereferencing.
  EXPECT_EQ(AnimationClip::SampleSprite({}, 0), nullptr);
}

TEST(AnimationClip, ReadsTracksSortsKeysAndFallsBackOnBadEntries) {
  Console::Capture log;
  auto j = nlohmann::json::parse(R"({
    "ease": "OutQuad",
    "tracks": {"Arm": {"rot": [[0.4, 90, "Linear"], [0, 0], ["x", 1]],
                       "pos": [[0, 1, 2]], "sprite": [[0.2, "face:hurt"]], "wobble": [[0, 1]]}},
    "events": [[0.5, "Attack"], [0.1, "PlaySound"], [1]]})");
  AnimationClip clip = AnimationClip::FromJson("swing", j, "test/swing");
  ASSERT_EQ(clip.tracks.size(), 1u);
  const PartTrack& arm = clip.tracks[0];
  const auto& rot = arm.channels[static_cast<int>(RigChannel::Rotation)];
  // Three keys were authored, but the one whose time is text is dropped. The others are sorted, so
  // time 0 comes before 0.4.
  ASSERT_EQ(rot.size(), 2u);
  EXPECT_EQ(rot[0].time, 0);
  EXPECT_EQ(rot[0].ease, Ease::OutQuad);  // the clip's ease when the key names none
  EXPECT_EQ(rot[1].ease, Ease::Linear);
  // A position key holds time, x and y and is split over two channels: [0, 1, 2] puts 2 in
  // PositionY.
  EXPECT_EQ(arm.channels[static_cast<int>(RigChannel::PositionY)][0].value, 2);
  EXPECT_FALSE(arm.HasChannel(RigChannel::ScaleX));
  ASSERT_EQ(arm.sprites.size(), 1u);
  ASSERT_EQ(clip.events.size(), 2u);
  EXPECT_EQ(clip.events[0].name, "PlaySound");
  // No length authored: the clip lasts until its last key or event.
  EXPECT_FLOAT_EQ(clip.length, 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad key"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown channel \"wobble\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad event"));
}

TEST(AnimationClip, EventWindowsIncludeTheirEndAndTheirStartOnlyWhenAsked) {
  AnimationClip clip;
  clip.events = {{0, "start"}, {0.5f, "mid"}, {1, "end"}};
  std::vector<std::string> out;
  // The start is left out so that back-to-back windows report an event on their shared edge once:
  // "mid" at 0.5 belongs to this window and not to the one from 0.5 to 1.
  clip.CollectEvents(0, 0.5f, false, out);
  EXPECT_EQ(out, std::vector<std::string>({"mid"}));
  out.clear();
  clip.CollectEvents(0, 0.5f, true, out);
  EXPECT_EQ(out, std::vector<std::string>({"start", "mid"}));
  out.clear();
  clip.CollectEvents(0.5f, 1, false, out);
  EXPECT_EQ(out, std::vector<std::string>({"end"}));
}

}  // namespace
