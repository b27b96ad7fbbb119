// The free spin and its countdown: the time texts, a new player's free spin, the ten-minute countdown
// from 10:00 to 00:01 and the free button's return, a countdown resumed from the stored time, and pausing.
#include "rewards/FreeSpinControllerVorn.h"

#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "platform/ui/Text.h"
#include "rewards/TimerControllerVorn.h"

// Checks the countdown's text formats as plain function calls, then runs the free spin controller
// and its timer through engine frames. Two kinds of time are at work: frames move the countdown,
// while the fixture's wall and mono values change only when a test changes them. A new controller
// over the same progress store stands for a reopened screen, since what it shows must come from
// the stored spin time.
TEST(TimerFormats, TimeTexts) {
  struct Case {
    int32_t seconds;
    TimerType type;
    const char* text;
  };
  // 3725 is 1 * 3600 + 2 * 60 + 5, hence 01:02:05. Two digits are a minimum, so 100 hours keeps
  // all three, and minutes do not roll over into hours: 3600 seconds read 60:00. Negative input
  // shows as zero.
  const Case cases[] = {
      {3725, TimerType::hour, "01:02:05"},  {35999, TimerType::hour, "09:59:59"},
      {36000, TimerType::hour, "10:00:00"}, {360000, TimerType::hour, "100:00:00"},
      {65, TimerType::minute, "01:05"},     {600, TimerType::minute, "10:00"},
      {3600, TimerType::minute, "60:00"},   {6000, TimerType::minute, "100:00"},
      {65, TimerType::second, "65"},        {7, TimerType::second, "7"},
      {0, TimerType::minute, "00:00"},      {-5, TimerType::hour, "00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimerControllerVorn::GetCountDownFormat(c.seconds, c.type), c.text) << c.seconds;
  // This one pads to two digits, unlike the TimerType::second format above, which gives a bare 7.
  EXPECT_EQ(TimerControllerVorn::GetSecondFormat(5), "05");
}

namespace {
class FreeSpinTest : public RewardsFixture {
 protected:
  void SetUp() override {
    RewardsFixture::SetUp();
    SceneObject* obj = SceneObject::Create("FreeSpinTimer");
    text = obj->AddComponent<Text>();
    // Nothing here links the timer to the Text, so the tests rely on it writing to the one on its
    // own object.
    timer = obj->AddComponent<TimerControllerVorn>();
  }
  // Runs frames until the free spin is ready again, recording every text the timer showed.
  std::vector<std::string> RunUntilReady(FreeSpinControllerVorn& freeSpin, int maxFrames) {
    std::vector<std::string> shown;
    engine->RunUntil(
        [&] {
          // Several frames fall within one second, so a text is recorded only when it differs from
          // the last. It is sampled before the state is read, which also catches the text standing
          // when the spin becomes ready.
          if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
          return freeSpin.state() == FreeSpinControllerVorn::State::Ready;
        },
        maxFrames, 0.25f);
    return shown;
  }
  static std::vector<std::string> Countdown(int32_t from) {
    std::vector<std::string> texts;
    // Stops at 1 because 00:00 is not expected on screen: Countdown(600) holds 600 texts, 10:00
    // down to 00:01.
    for (int32_t s = from; s >= 1; --s) texts.push_back(TimerControllerVorn::GetMinuteFormat(s));
    return texts;
  }

  Text* text = nullptr;
  TimerControllerVorn* timer = nullptr;
};
}  // namespace

TEST_F(FreeSpinTest, ANewPlayerSpinsFreeThenWaitsTenMinutes) {
  FreeSpinControllerVorn freeSpin(*progress, timer);
  int changes = 0;
  freeSpin.OnStateChange.Add([&] { ++changes; });
  freeSpin.Check();
  EXPECT_TRUE(freeSpin.ShowsFreeButton());
  EXPECT_FALSE(freeSpin.ShowsWatchButton());
  EXPECT_FALSE(freeSpin.ShowsTimer());

  ASSERT_TRUE(freeSpin.UseFreeSpin());
  EXPECT_FALSE(freeSpin.ShowsFreeButton());
  EXPECT_TRUE(freeSpin.ShowsWatchButton());
  EXPECT_TRUE(freeSpin.ShowsTimer());
  EXPECT_EQ(text->text, "10:00");
  EXPECT_FALSE(freeSpin.UseFreeSpin()) << "no second free spin while cooling down";

  // At 0.25 s a frame, 600 seconds take about 2400 frames, so the limit of 4000 leaves room.
  const std::vector<std::string> shown = RunUntilReady(freeSpin, 4000);
  EXPECT_EQ(shown, Countdown(600)) << "10:00, 09:59 … 00:01";
  EXPECT_TRUE(freeSpin.ShowsFreeButton());
  EXPECT_FALSE(freeSpin.ShowsWatchButton());
  EXPECT_FALSE(freeSpin.ShowsTimer());
  EXPECT_EQ(text->text, "00:01") << "the last value shown stays";
  EXPECT_GE(changes, 3);
}

TEST_F(FreeSpinTest, AReopenedScreenCountsDownWhatIsLeft) {
  progress->SetTimeSpin();
  // 600 - 250 leaves 350 seconds, which is 5 * 60 + 50, or 05:50.
  AdvanceClock(250);
  FreeSpinControllerVorn freeSpin(*progress, timer);
  freeSpin.Check();
  EXPECT_TRUE(freeSpin.ShowsWatchButton());
  EXPECT_EQ(text->text, "05:50");
  EXPECT_EQ(RunUntilReady(freeSpin, 4000), Countdown(350));

  // The frames just run did not move the fixture's clock, so the ten minutes have to be added by
  // hand.
  AdvanceClock(600);
  FreeSpinControllerVorn later(*progress, timer);
  later.Check();
  EXPECT_TRUE(later.ShowsFreeButton()) << "the stored time is long past";
}

TEST_F(FreeSpinTest, SettingTheDeviceClockBackDoesNotBringTheSpinBack) {
  FreeSpinControllerVorn freeSpin(*progress, timer);
  freeSpin.Check();
  ASSERT_TRUE(freeSpin.UseFreeSpin());
  wall = wall.AddSeconds(-3600);  // the device clock goes back an hour, real time goes on 10 s
  // AdvanceClock would move both clocks together, so they are set apart here. Only the 10 real
  // seconds may count: 600 - 10 = 590, or 09:50.
  mono += 10;
  FreeSpinControllerVorn reopened(*progress, timer);
  reopened.Check();
  EXPECT_TRUE(reopened.ShowsWatchButton());
  EXPECT_EQ(text->text, "09:50");
}

TEST_F(FreeSpinTest, APausedCountdownWaitsAndAReplacedOneStops) {
  int finished = 0;
  timer->CountDown(3, [&] { ++finished; });
  EXPECT_EQ(text->text, "00:03");
  // Passing false pauses: the second under way still runs out, so currentSecond drops to 2, but
  // the text is not redrawn and the callback is kept for ContinueCountDown.
  timer->StopCountDown(false);
  engine->RunFrames(40, 0.25f);
  EXPECT_EQ(text->text, "00:03") << "the count waits after the second under way";
  EXPECT_EQ(timer->currentSecond, 2);
  EXPECT_EQ(finished, 0);
  timer->ContinueCountDown();
  engine->RunFrames(40, 0.25f);
  EXPECT_EQ(finished, 1);

  // Each callback adds its own power of ten, so the sum tells which ones ran: 1 + 100 = 101, while
  // the replaced countdown would have made it 111.
  timer->CountDown(2, [&] { finished += 10; });
  timer->CountDown(5, [&] { finished += 100; });
  engine->RunFrames(40, 0.25f);
  EXPECT_EQ(finished, 101) << "only the newer countdown finishes";
  timer->CountDown(5, [&] { finished += 1000; });
  // Passing true drops the countdown for good, so its 1000 is not added.
  timer->StopCountDown(true);
  engine->RunFrames(40, 0.25f);
  EXPECT_EQ(finished, 101);
  EXPECT_FALSE(timer->IsCountingDown());
}
