// The kind table for level numbers no kind has: authored records keep such numbers, and the game plays them
// as plain levels of towers side by side that offer nothing, smash no boss and pay nothing.
#include "battle/LevelKinds.h"

#include <gtest/gtest.h>

TEST(LevelKindsTest, AnUnknownKindNumberPlaysAsAPlainRowLevelThatPaysNothing) {
  const MapType unknown = static_cast<MapType>(9);
  const LevelKind& kind = KindOf(unknown);
  ASSERT_NE(kind.layout, nullptr);
  EXPECT_FALSE(kind.layout->TowersWaitTheirTurn());
  EXPECT_TRUE(kind.layout->ClearedFloorsJoinTheHero());
  EXPECT_FALSE(kind.bossSmash);
  EXPECT_EQ(kind.offer, LevelOffer::None);
  EXPECT_TRUE(kind.heroOpensChests);
  EXPECT_EQ(RewardTable{}.CoinsFor(unknown, 3), 0);
  EXPECT_STREQ(MapTypeName(unknown), "Unknown");
}

// A camera stop is kept when the tower fits between the bars, moved as little as needed when it only sits
// too high or too low, zoomed out only when the tower is taller than the free band, and never past the
// widest zoom (then the top of the tower stays in view).
TEST(LevelKindsTest, ACameraStopFramesTheTowerBetweenTheBars) {
  const ScreenBand band{0.25f, 0.25f};  // half the screen is free: 2 * size * 0.5 = size world units tall
  const Vec3 stop{4, 0, -10};
  struct Case {
    const char* what;
    WorldSpan span;
    float y, size;
  };
  const Case cases[] = {
      {"fits as authored", {-2, 2}, 0, 5},
      {"too high: up until its top is under the bar", {-1, 3.5f}, 1, 5},
      {"too low: down until its bottom is over the buttons", {-4, 0}, -1.5f, 5},
      {"taller than the band: zoomed out and centred", {-3, 5}, 1, 8},
      {"too tall for the widest zoom: its top stays in view", {-20, 10}, 5, 10},
  };
  for (const Case& c : cases) {
    const CameraShot shot = FrameSpan(stop, 5, 10, c.span, band);
    EXPECT_NEAR(shot.position.y, c.y, 1e-4f) << c.what;
    EXPECT_NEAR(shot.size, c.size, 1e-4f) << c.what;
    EXPECT_EQ(shot.position.x, stop.x) << c.what;
    // The band at the result holds the span's top in every case.
    EXPECT_LE(c.span.high, shot.position.y + shot.size - 2 * shot.size * band.top + 1e-4f) << c.what;
  }
}
