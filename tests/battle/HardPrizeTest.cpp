// The prize of a Hard level: what the challenge offer shows is what the win pays, coins always, tapes only
// for an accepted challenge, on both sides of the level where the prize grows.
#include <vector>

#include "BattleFixture.h"

using namespace battletest;

namespace {
class HardPrizeTest : public BattleFixture {};

struct PrizeCase {
  int level;
  bool accepted;
  int32_t coins, tapes;
};

TEST_F(HardPrizeTest, AWinPaysThePrizeTheOfferShows) {
  const PrizeCase cases[] = {
      {11, true, 200, 1}, {12, true, 500, 2}, {13, true, 500, 2}, {13, false, 500, 0}, {1, true, 200, 1},
  };
  for (const PrizeCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.accepted ? ", accepted" : ", not accepted"));
    std::vector<InforMapVorn> levels(14, Level(10, {Tower({Floor({Enemy(1)})})}));
    levels[static_cast<size_t>(c.level - 1)].MapType = MapType::Hard;
    Load(levels, c.level);
    const GameControllerVorn::HardPrize shown = game->HardLevelPrize(progress->CurLevel());
    EXPECT_EQ(shown.coins, c.coins);
    if (c.accepted) game->AcceptChallenge();
    const int32_t coins = progress->NumCoin(), tapes = progress->NumVHS();
    game->ReachGameTarget();
    Run(4);
    EXPECT_EQ(progress->NumCoin() - coins, shown.coins);
    EXPECT_EQ(progress->NumVHS() - tapes, c.accepted ? shown.tapes : 0);
    EXPECT_EQ(progress->NumVHS() - tapes, c.tapes);
  }
}
}  // namespace
