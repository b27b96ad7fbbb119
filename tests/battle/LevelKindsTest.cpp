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
