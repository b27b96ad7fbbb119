// The gameplay heads-up screen in the whole game: what it shows at the first level and later ones, the
// tower strip through a level and across level starts, the actions behind their adverts, and what an
// action does while the level does not take input.
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleSystem.h"
#include "screens/NoticePopup.h"
#include "ui/GamePlayIconControllerVorn.h"
#include "ui/GameplayUIControllerVorn.h"

namespace {
using Icon = GamePlayIconControllerVorn;
constexpr const char* kCommon = "sprites/ui/common/";

// Level numbers of the stored level database with the shape a test needs.
constexpr int kThreeTowerLevel = 21;  // Normal, three enemy towers
constexpr int kTwoTowerLevel = 3;     // Normal, two enemy towers

class GameplayScreenTest : public screenstest::ScreensWorld {
 protected:
  // The level-jump field is tapped like the other actions, so it is on show unless a test says otherwise.
  bool developerTools = true;
  // Starts `level` from the home screen and waits until the hero can be dragged.
  GameplayUIControllerVorn* PlayAt(int level) {
    // The advert controller must outlive the change to the gameplay scene.
    SceneObject::DontDestroyOnLoad(controllerObject);
    StartGame(level);
    GameplayUIControllerVorn::State().showDeveloperTools = developerTools;
    Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
    if (!WaitPlayable() || !Shown(UIConfigVorn::GameplayMenu)) return nullptr;
    return Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu);
  }
  // Waits until the level takes input again and a rewarded advert is loaded.
  bool ReadyForAdvert() {
    return RunUntil([] { return Game()->Interactable() && AdsController::Ins()->IsRewardedVideoAvailable(); }, 5);
  }
  static bool Visible(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Visible(const SceneObject* o) { return o && o->activeInHierarchy(); }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == event ? 1 : 0;
    return n;
  }
  // The events the screen's actions send, in order (the advert system's own events left out).
  std::vector<std::string> ActionEvents() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events)
      if (e.name == "skip_level" || e.name == "replay_level" || e.name == "use_x2Power" || e.name == "stage_end")
        out.push_back(e.name);
    return out;
  }
  // Whether some sound source is playing the clip right now.
  bool Playing(const std::string& clip) {
    std::vector<AudioSource*> sources;
    engine.FindObjectsOfType(sources);
    for (AudioSource* s : sources)
      if (s->IsPlaying() && s->clip() && s->clip()->name() == clip) return true;
    return false;
  }
  // Icons 0..last are shown, the rest hidden; icon 0 big and lit, icon `last` big and waiting, the ones
  // between small and waiting, every one at its normal size with the picture its state names.
  static void ExpectFreshStrip(const GameplayUIControllerVorn* screen, int last) {
    ASSERT_EQ(screen->towers.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      const Icon* icon = screen->towers[static_cast<size_t>(i)];
      SCOPED_TRACE("icon " + std::to_string(i));
      EXPECT_EQ(Visible(icon), i <= last);
      if (i > last) continue;
      EXPECT_EQ(icon->isBigTower, i == 0 || i == last);
      EXPECT_EQ(icon->ShownState(), i == 0 ? Icon::Current : Icon::Waiting);
      const std::string set = icon->isBigTower ? "tower_big_" : "tower_small_";
      EXPECT_EQ(icon->mainImage->sprite(), kCommon + set + (i == 0 ? "current" : "waiting"));
      EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
    }
  }
};
}  // namespace

TEST_F(GameplayScreenTest, FirstLevelShowsTheHintWithoutSkipAndTheFirstMoveHidesIt) {
  GameplayUIControllerVorn* screen = PlayAt(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LevelText->text, "Level 1");
  EXPECT_EQ(screen->LevelMissionText->text, Game()->PlayTarget);
  EXPECT_FALSE(Visible(screen->SkipButton));
  EXPECT_TRUE(Visible(screen->X2PowerButton));
  EXPECT_TRUE(Visible(screen->tutorial));
  EXPECT_GE(Count("tutorial_begin"), 1);
  EXPECT_EQ(Count("tutorial_complete"), 0);

  PlayerControllerVorn::OnFirstMove().Invoke();
  EXPECT_FALSE(Visible(screen->tutorial));
  EXPECT_EQ(Count("tutorial_complete"), 1);
}

TEST_F(GameplayScreenTest, TheGoalStaysReadableThroughTheLevelAndComesWithTheNextOne) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->missionPanel, nullptr);
  EXPECT_FLOAT_EQ(screen->missionPanel->alpha, 1);
  PlayerControllerVorn::OnFirstMove().Invoke();
  Frames(60);
  EXPECT_FLOAT_EQ(screen->missionPanel->alpha, 1) << "the goal went after the first move";
  EXPECT_TRUE(Visible(screen->missionPanel));
  EXPECT_EQ(screen->LevelMissionText->text, Game()->PlayTarget);
  Game()->LoadNewLevel();
  ASSERT_TRUE(WaitPlayable());
  EXPECT_FLOAT_EQ(screen->missionPanel->alpha, 1);
}

TEST_F(GameplayScreenTest, TheLevelJumpFieldShowsOnlyWithDeveloperTools) {
  developerTools = false;
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Visible(screen->jumpLevelButton));
  EXPECT_FALSE(Visible(screen->levelInputNew));
  GameplayUIControllerVorn::State().showDeveloperTools = true;
  Game()->LoadNewLevel();
  ASSERT_TRUE(WaitPlayable());
  EXPECT_TRUE(Visible(screen->jumpLevelButton));
  EXPECT_TRUE(Visible(screen->levelInputNew));
}

TEST_F(GameplayScreenTest, LaterLevelsOfferSkipAndNoHint) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LevelText->text, "Level 3");
  EXPECT_TRUE(Visible(screen->SkipButton));
  EXPECT_FALSE(Visible(screen->tutorial));
  EXPECT_EQ(Count("tutorial_begin"), 0);
}

TEST_F(GameplayScreenTest, EachClearedTowerPulsesItsIconLightsItAndPassesTheOneBefore) {
  GameplayUIControllerVorn* screen = PlayAt(kThreeTowerLevel);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(Game()->TotalTowerCount(), 3);
  ExpectFreshStrip(screen, 3);
  const std::vector<Icon*>& icons = screen->towers;

  Game()->OnCompleteTower.Invoke(0);
  Frames(6);  // 0.1 s: half-way up, not yet lit
  EXPECT_GT(icons[1]->transform().localScale().x, 1.05f);
  EXPECT_EQ(icons[1]->ShownState(), Icon::Waiting);
  Frames(9);  // 0.25 s: at the top it lights up with its sparkle
  EXPECT_EQ(icons[1]->ShownState(), Icon::Current);
  EXPECT_TRUE(icons[1]->activeParticle && icons[1]->activeParticle->IsAlive());
  Frames(40);  // and is back to its normal size
  EXPECT_FLOAT_EQ(icons[1]->transform().localScale().x, 1.0f);
  EXPECT_EQ(icons[0]->ShownState(), Icon::Current);  // the start is never marked passed
  EXPECT_EQ(icons[1]->mainImage->sprite(), std::string(kCommon) + "tower_small_current");
  EXPECT_EQ(icons[2]->ShownState(), Icon::Waiting);

  Game()->OnCompleteTower.Invoke(1);
  Frames(60);
  EXPECT_EQ(icons[0]->ShownState(), Icon::Current);
  EXPECT_EQ(icons[1]->ShownState(), Icon::Passed);
  EXPECT_EQ(icons[1]->mainImage->sprite(), std::string(kCommon) + "tower_small_passed");
  EXPECT_EQ(icons[2]->ShownState(), Icon::Current);
  EXPECT_EQ(icons[3]->ShownState(), Icon::Waiting);

  // The last tower lights the big end of the road, at its own picture size.
  Game()->OnCompleteTower.Invoke(2);
  Frames(60);
  EXPECT_EQ(icons[2]->ShownState(), Icon::Passed);
  EXPECT_EQ(icons[3]->ShownState(), Icon::Current);
  EXPECT_EQ(icons[3]->mainImage->sprite(), std::string(kCommon) + "tower_big_current");
  EXPECT_EQ(icons[3]->mainImage->NativeSize(), (Vec2{96, 120}));
}

TEST_F(GameplayScreenTest, EveryLevelStartResetsTheStripWhateverTheLastLevelLeft) {
  GameplayUIControllerVorn* screen = PlayAt(kThreeTowerLevel);
  ASSERT_NE(screen, nullptr);
  Game()->OnCompleteTower.Invoke(0);
  Game()->OnCompleteTower.Invoke(1);
  Frames(60);
  Game()->OnCompleteTower.Invoke(2);
  Frames(3);  // a pulse still under way when the level is left

  Game()->JumpLevel(kTwoTowerLevel);
  ASSERT_TRUE(RunUntil([] { return !Game()->Interactable(); }, 1));
  ASSERT_TRUE(WaitPlayable());
  ASSERT_EQ(Game()->TotalTowerCount(), 2);
  ExpectFreshStrip(screen, 2);
  Frames(60);  // the old pulse must not finish on the new strip
  ExpectFreshStrip(screen, 2);

  // Icons stand evenly spaced and centred, the road spanning them.
  const float x0 = screen->towers[0]->transform().localPosition().x;
  const float x1 = screen->towers[1]->transform().localPosition().x;
  const float x2 = screen->towers[2]->transform().localPosition().x;
  EXPECT_NEAR(x1 - x0, x2 - x1, 0.01f);
  EXPECT_NEAR(x0 + x2, 0.0f, 0.01f);
  ASSERT_NE(screen->towerRoad, nullptr);
  EXPECT_NEAR(screen->towerRoad->sizeDelta.x, x2 - x0, 0.01f);
}

TEST_F(GameplayScreenTest, ActionsWhileTheHeroRunsDoNothingAndSendNothing) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  Game()->Player()->isRunning = true;
  ASSERT_FALSE(Game()->Interactable());
  const int32_t power = Game()->Player()->PlayerHP();
  screen->levelInputNew->SetText("7");
  int presses = 0;
  for (Button* button :
       {screen->SkipButton, screen->ReplayButton, screen->X2PowerButton, screen->HomeButton, screen->jumpLevelButton}) {
    SCOPED_TRACE(button->gameObject()->name());
    button->onClick.Add([&presses] { ++presses; });
    Tap(button);
    Frames(30);
    EXPECT_FALSE(AdOverlay::IsCardShown());
    EXPECT_TRUE(ActionEvents().empty());
    EXPECT_EQ(Progress()->CurLevel(), kTwoTowerLevel);
    EXPECT_EQ(Game()->Player()->PlayerHP(), power);
    EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
    EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
  }
  EXPECT_EQ(presses, 5) << "every press reached its button";
  screen->OnPrevButtonClick();
  EXPECT_EQ(Progress()->CurLevel(), kTwoTowerLevel);
}

TEST_F(GameplayScreenTest, DoublePowerPaysOnlyForAWatchedAdvert) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  const int32_t power = Game()->Player()->PlayerHP();

  Tap(screen->X2PowerButton);
  ASSERT_TRUE(CloseAdvert(false));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power);
  EXPECT_FALSE(Playing("sounds/power_up"));
  EXPECT_EQ(ActionEvents(), std::vector<std::string>{"use_x2Power"});  // sent all the same

  ASSERT_TRUE(ReadyForAdvert());
  Tap(screen->X2PowerButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_TRUE(Playing("sounds/power_up"));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power * 2);
  EXPECT_EQ(Progress()->CurLevel(), kTwoTowerLevel);
}

TEST_F(GameplayScreenTest, SkipWatchedStartsTheNextLevelAfterItsEvents) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  Tap(screen->SkipButton);
  EXPECT_EQ(ActionEvents(), (std::vector<std::string>{"skip_level", "stage_end"}));
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_EQ(Progress()->CurLevel(), kTwoTowerLevel + 1);
  ASSERT_TRUE(WaitPlayable());
  EXPECT_EQ(screen->LevelText->text, "Level 4");
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
}

TEST_F(GameplayScreenTest, ReplayClosedEarlyKeepsTheLevelGoing) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  Tap(screen->ReplayButton);
  EXPECT_EQ(ActionEvents(), std::vector<std::string>{"replay_level"});
  const size_t before = analytics->events.size();
  ASSERT_TRUE(CloseAdvert(false));
  Frames(60);
  EXPECT_EQ(Progress()->CurLevel(), kTwoTowerLevel);
  EXPECT_TRUE(Game()->Interactable());
  for (size_t i = before; i < analytics->events.size(); ++i)
    EXPECT_NE(analytics->events[i].name, "load_new_level") << "the level started again";
}

TEST_F(GameplayScreenTest, HomeGoesThroughTheInterstitialToTheHomeScreen) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  Advance(60);  // past the wait between interstitials
  Tap(screen->HomeButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_FALSE(Game()->IsPlayingGame);
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::GameplayMenu));
  // Closed through the manager: it no longer counts the screen as open.
  for (const auto& layer : Manager()->OpenedUI)
    for (BaseUIMenu* open : layer) EXPECT_NE(open, screen);
}

struct JumpCase {
  const char* typed;
  bool jumps;
};
class GameplayJumpTest : public GameplayScreenTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(GameplayJumpTest, OnlyALevelNumberJumps) {
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  screen->levelInputNew->SetText(GetParam().typed);
  Console::Capture log;
  Tap(screen->jumpLevelButton);
  if (GetParam().jumps) {
    EXPECT_EQ(Progress()->CurLevel(), std::stoi(GetParam().typed));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Jump level"));
  } else {
    EXPECT_EQ(Progress()->CurLevel(), kTwoTowerLevel);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Jump level"));
    EXPECT_TRUE(Game()->Interactable());
  }
}

// The field takes digits only, so typed letters leave it empty.
INSTANTIATE_TEST_SUITE_P(Typed, GameplayJumpTest,
                         ::testing::Values(JumpCase{"7", true}, JumpCase{"abc", false}, JumpCase{"0", false}));

TEST_F(GameplayScreenTest, AScreenGoneWithItsSceneIsNoLongerCalled) {
  ASSERT_NE(PlayAt(1), nullptr);
  engine.LoadSceneNow("GameplayScene");
  Frames(2);
  ASSERT_EQ(Screen<GameplayUIControllerVorn>(UIConfigVorn::GameplayMenu), nullptr);
  const int completes = Count("tutorial_complete");
  // The hero's notification outlives every scene: the old screen must have left it.
  PlayerControllerVorn::OnFirstMove().Invoke();
  EXPECT_EQ(Count("tutorial_complete"), completes);
}

// The first advert of a run is loaded ahead, so the first press plays one; a press with none ready tells
// the player so on screen and changes nothing.
TEST_F(GameplayScreenTest, AdvertsAreLoadedAheadAndAPressWithNoneReadySaysSo) {
  // The game's own network, which makes its advert objects only when first asked.
  DestroyController();
  RemoteNetworks({"googleadsmanager"});
  BuildReady({{"GoogleAdsInstances", true}});
  GameplayUIControllerVorn* screen = PlayAt(kTwoTowerLevel);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(AdsController::Ins()->IsRewardedVideoAvailable()) << "nothing was loaded before the first press";
  EXPECT_FALSE(Shown(NoticePopup::kScreenName));
  const int32_t power = Game()->Player()->PlayerHP();

  // The video now on screen is the one loaded; none fills after it.
  for (AdNetworkSlot slot : {AdNetworkSlot::First, AdNetworkSlot::Second})
    Network(slot).SetFillRate(AdFormat::Rewarded, 0);
  Tap(screen->X2PowerButton);
  ASSERT_TRUE(CloseAdvert(true));
  EXPECT_EQ(Game()->Player()->PlayerHP(), power * 2);
  EXPECT_FALSE(Shown(NoticePopup::kScreenName));
  ASSERT_TRUE(RunUntil([] { return Game()->Interactable(); }, 5));
  Frames(60);
  ASSERT_FALSE(AdsController::Ins()->IsRewardedVideoAvailable());

  Tap(screen->X2PowerButton);
  Frames(2);
  ASSERT_TRUE(Shown(NoticePopup::kScreenName));
  auto* notice = Screen<NoticePopup>(NoticePopup::kScreenName);
  ASSERT_NE(notice->message, nullptr);
  EXPECT_EQ(notice->message->text, "No video available right now");
  EXPECT_EQ(Game()->Player()->PlayerHP(), power * 2) << "a request with nothing to show changed the power";
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_TRUE(Game()->Interactable()) << "the notice must not stop play";
  // It goes by itself.
  EXPECT_TRUE(RunUntil([] { return !Shown(NoticePopup::kScreenName); }, 4));
}
