// The finger while the hero strikes: once the pause after a drop is over, a strike further along the floor is
// still in progress, and neither a tap on the ground nor a grab of the hero may cut it short or lose its goal.
#include <string>
#include <vector>

#include "BattleFixture.h"

using namespace battletest;

namespace {
enum class Touch { TapGround, GrabHero };

class StrikeInputTest : public BattleFixture, public ::testing::WithParamInterface<Touch> {};
}  // namespace

TEST_P(StrikeInputTest, ALaterStrikeOnAFloorFinishesAndCountsItsGoal) {
  // One floor of four enemies the hero takes one after another by himself; the fourth ends the level.
  Load(std::vector<InforMapVorn>(2, Level(10, {Tower({Floor({Enemy(1), Enemy(1), Enemy(1), Enemy(1)})})})));
  DropOn(0, 0);
  // A strike under way with the finger free again: the third or a later one.
  ASSERT_TRUE(RunUntil([this] { return hero->passingEntity != nullptr && !hero->InDropPause(); }, 10));
  const int32_t goals = game->GoalsLeft()[0];
  ASSERT_GE(goals, 1);

  // Released on open ground, off every floor: a tap there, or the hero dragged there.
  InputState& input = engine.input();
  const Vec2 ground = Screen({FloorCentre(FloorOf(0, 0)).x - 3, -3, 0});
  const Vec2 from = GetParam() == Touch::TapGround ? ground : Screen(HeroGrabPoint());
  input.QueuePointerDown(from);
  engine.Tick(kDt);
  for (int i = 1; i <= 5; ++i) {
    input.QueuePointerMove(from + (ground - from) * (static_cast<float>(i) / 5));
    engine.Tick(kDt);
  }
  input.QueuePointerUp(ground);
  engine.Tick(kDt);

  ASSERT_TRUE(RunUntil([this] { return game->Outcome() != LevelOutcome::None; }, 15))
      << "the strike never ended; goals left " << game->GoalsLeft()[0];
  EXPECT_EQ(game->Outcome(), LevelOutcome::Won);
  EXPECT_EQ(hero->playerHP, 14);
  EXPECT_EQ(progress->CurLevel(), 2);
}

INSTANTIATE_TEST_SUITE_P(Touches, StrikeInputTest, ::testing::Values(Touch::TapGround, Touch::GrabHero),
                         [](const ::testing::TestParamInfo<Touch>& info) {
                           return std::string(info.param == Touch::TapGround ? "TapOnTheGround" : "GrabOfTheHero");
                         });
