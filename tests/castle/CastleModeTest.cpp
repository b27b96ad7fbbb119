// The castle mode on the real scene: going in from the home screen and back, the figures put out at every
// opening, drops that dance, box or send a figure back, the tutorial hint, the test keys, and what the
// store keeps across launches (a real SQLite file, a killed process included).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "CastleWorld.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "ui/HomeUIControllerVorn.h"

namespace castletest {
namespace {

class CastleModeTest : public CastleWorld {
 protected:
  static CharacterDanceState State(const PlayerCastle* p) { return p->animationCastlePlayer->currentState; }
  static int DanceOf(const PlayerCastle* p) { return p->animationCastlePlayer->DanceNumber(); }
  static const SceneObject* ParentOf(const PlayerCastle* p) { return p->gameObject()->parent(); }
};

TEST_F(CastleModeTest, TheHomeCastleButtonOpensTheCastleAndBackReturnsToTheTowerGame) {
  StartGame(1);
  auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
  ASSERT_TRUE(WaitTappable(home->castleButton));
  SceneObject* gameplayCamera = Camera::main()->gameObject();
  Tap(home->castleButton);
  ASSERT_TRUE(WaitShown(UIConfigVorn::CastlePopup));
  Frames(2);
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
  EXPECT_TRUE(CastleRoot()->activeInHierarchy());
  EXPECT_FALSE(TowerRoot()->activeInHierarchy());
  // The castle is seen through its own camera; the tower game's camera waits as it was.
  EXPECT_EQ(Camera::main()->gameObject()->name(), "CastleCamera");
  // A new player: the hero and the two companions, each at its spawn point.
  const std::vector<PlayerCastle*> figures = Figures();
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_NE(Hero(), nullptr);
  EXPECT_EQ(Of(false).size(), 2u);
  for (PlayerCastle* p : figures) {
    EXPECT_EQ(p->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(State(p), CharacterDanceState::Idle);
  }

  Tap(Popup()->backButton);
  ASSERT_TRUE(WaitShown(UIConfigVorn::HomeMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::CastlePopup));
  EXPECT_FALSE(CastleRoot()->activeInHierarchy());
  EXPECT_TRUE(TowerRoot()->activeInHierarchy());
  EXPECT_EQ(Camera::main()->gameObject(), gameplayCamera);
  for (PlayerCastle* p : figures) EXPECT_FALSE(p->IsAvailable()) << "a figure was not given back to the pool";
}

class CastlePrincessCountTest : public CastleModeTest, public ::testing::WithParamInterface<int> {};

TEST_P(CastlePrincessCountTest, OnePrincessStandsInTheCourtyardForEveryOneRescued) {
  prefs.SetInt(PrefKeysVorn::GIRL_STEP, GetParam());
  OpenCastle();
  EXPECT_EQ(static_cast<int>(Of(true).size()), GetParam());
  EXPECT_EQ(Figures().size(), static_cast<size_t>(GetParam() + 3));
}

INSTANTIATE_TEST_SUITE_P(Rescued, CastlePrincessCountTest, ::testing::Values(0, 3, 12));

TEST_F(CastleModeTest, TheCastleHeroWearsTheSkinThePlayerChose) {
  prefs.SetString(PrefKeysVorn::SELECTED_SKIN, "ranger");
  OpenCastle();
  Frames(2);
  SceneObject* head = Hero()->gameObject()->FindRecursive("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetComponent<SpriteRenderer>()->sprite(), "sprites/skins/ranger/body/head");
}

TEST_F(CastleModeTest, ADropOnALockedFloorOrOutsideSendsTheFigureBackWithOneDropSound) {
  OpenCastle();
  Progress()->SetNumCoin(0);
  PlayerCastle* hero = Hero();
  SceneObject* spawn = hero->gameObject()->parent();
  const int drops = Progress()->NumStepDrop();
  for (Vec3 to : {Over(Floor(2)), Vec3{1000 + 4.5f, -2, 0} /* the castle's wall, no floor */}) {
    Drag(hero, to, 5);
    EXPECT_EQ(ParentOf(hero), spawn);
    EXPECT_EQ(hero->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(State(hero), CharacterDanceState::Idle);
    EXPECT_EQ(PlayingCount("sounds/drop_back"), 1);
    Frames(60);
  }
  EXPECT_EQ(Progress()->NumStepDrop(), drops);
  EXPECT_EQ(hero->standingCastle, nullptr);
}

TEST_F(CastleModeTest, DroppedOnABuiltRoomAFigureDancesOneOfItsDancesAtTheNextStandPoint) {
  prefs.SetInt(PrefKeysVorn::GIRL_STEP, 2);
  StoreBuilt(2);
  OpenCastle();
  CastleBuild* hall = Floor(2);
  int raised = 0;
  auto sub = PlayerCastle::movePlayerAction().Add([&] { ++raised; });
  PlayerCastle* hero = Hero();
  Drag(hero, Over(hall));
  EXPECT_EQ(hero->standingCastle, hall);
  EXPECT_EQ(ParentOf(hero), hall->listPosStand[0]);
  EXPECT_EQ(hero->transform().localPosition(), (Vec3{0, 0, 1}));
  EXPECT_EQ(State(hero), CharacterDanceState::Dance);
  const auto& boys = hall->ListAnimationBoyTower();
  EXPECT_NE(std::find(boys.begin(), boys.end(), DanceOf(hero)), boys.end());
  PlayerCastle* girl = Of(true).front();
  Drag(girl, Over(hall));
  EXPECT_EQ(ParentOf(girl), hall->listPosStand[1]);
  const auto& girls = hall->ListAnimationGirlTower();
  EXPECT_NE(std::find(girls.begin(), girls.end(), DanceOf(girl)), girls.end());
  EXPECT_EQ(hall->ListGirl().size(), 1u);
  EXPECT_EQ(hall->ListVorn().size(), 1u);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(Progress()->NumStepDrop(), 2);
  // Dropped again on the same room she takes the next point and is counted once.
  Drag(girl, GrabPoint(girl) + Vec3{0, 0.2f, 0});
  EXPECT_EQ(hall->ListGirl().size(), 1u);
  EXPECT_EQ(ParentOf(girl), hall->listPosStand[2]);
  PlayerCastle::movePlayerAction().Remove(sub);

  // The next opening starts over: everyone at the spawn points, the rooms empty.
  Game()->SelectNormalGame();
  Frames(2);
  EnterCastle();
  for (PlayerCastle* p : Figures()) EXPECT_EQ(p->standingCastle, nullptr);
  EXPECT_TRUE(hall->ListGirl().empty());
  EXPECT_TRUE(hall->ListVorn().empty());
  EXPECT_EQ(hall->towerPositionStep, 0);
}

TEST_F(CastleModeTest, InTheRingTheFirstMaleWaitsTheSecondBoxesWithHimAndAThirdJoinsThem) {
  prefs.SetInt(PrefKeysVorn::GIRL_STEP, 2);
  StoreBuilt(1);
  StoreBuilt(2);
  OpenCastle();
  CastleBuild* ring = Floor(1);
  ASSERT_EQ(ring->IDTower(), CastleBuild::kBoxingFloor);
  std::vector<PlayerCastle*> males = Of(false);
  males.push_back(Hero());
  Drag(males[0], Over(ring));
  EXPECT_EQ(State(males[0]), CharacterDanceState::Idle);
  Drag(males[1], Over(ring));
  Drag(males[2], Over(ring));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("male " + std::to_string(i));
    EXPECT_EQ(State(males[static_cast<size_t>(i)]), CharacterDanceState::Dance);
    EXPECT_EQ(DanceOf(males[static_cast<size_t>(i)]), 0);
    // Males take the ring's points 2, 3, 4 in turn; princesses cheer from points 0 and 1.
    EXPECT_EQ(ParentOf(males[static_cast<size_t>(i)]), ring->listPosStand[static_cast<size_t>(i + 2)]);
  }
  // The two nearest each other face each other.
  EXPECT_GT(males[0]->transform().lossyScale().x, 0);
  EXPECT_LT(males[1]->transform().lossyScale().x, 0);
  std::vector<PlayerCastle*> girls = Of(true);
  Drag(girls[0], Over(ring));
  Drag(girls[1], Over(ring));
  EXPECT_EQ(ParentOf(girls[0]), ring->listPosStand[0]);
  EXPECT_EQ(ParentOf(girls[1]), ring->listPosStand[1]);
  EXPECT_EQ(State(girls[0]), CharacterDanceState::Dance);

  // A male who leaves the ring for another room dances there, and is not set boxing by the next male
  // dropped in the ring.
  PlayerCastle* hero = males[2];
  Drag(hero, Over(Floor(2)));
  ASSERT_EQ(hero->standingCastle, Floor(2));
  const int hallDance = DanceOf(hero);
  EXPECT_NE(hallDance, 0);
  Drag(males[0], GrabPoint(males[0]) + Vec3{0, 0.2f, 0});
  EXPECT_EQ(DanceOf(hero), hallDance);
  EXPECT_EQ(std::count(ring->ListVorn().begin(), ring->ListVorn().end(), hero), 0);
  EXPECT_EQ(ring->ListVorn().size(), 2u);
}

TEST_F(CastleModeTest, TheTutorialHintGoesAtTheFirstDropAndStaysAwayOnceTwoDropsAreCounted) {
  OpenCastle();
  EXPECT_TRUE(Popup()->TutorialShown());
  EXPECT_EQ(Popup()->TutorialText(), Popup()->tutorialBuildText);
  // A drop on a locked room is no drop: the hint stays.
  Drag(Hero(), Over(Floor(2)));
  EXPECT_TRUE(Popup()->TutorialShown());
  // Once a room stands, the hint tells how to fill it.
  Progress()->SetNumCoin(1000);
  Press(Hero());
  Hold(Over(Floor(1)), 12);
  EXPECT_EQ(Popup()->TutorialText(), Popup()->tutorialDropText);
  Release(Over(Floor(1)));
  EXPECT_FALSE(Popup()->TutorialShown());
  Game()->SelectNormalGame();
  Frames(2);
  EnterCastle();
  EXPECT_TRUE(Popup()->TutorialShown()) << "one drop counted: a new opening still shows the hint";
  Drag(Of(false).front(), Over(Floor(1)));
  EXPECT_FALSE(Popup()->TutorialShown());
  EXPECT_EQ(Progress()->NumStepDrop(), 2);
  Game()->SelectNormalGame();
  Frames(2);
  EnterCastle();
  EXPECT_FALSE(Popup()->TutorialShown());
}

TEST_F(CastleModeTest, TheQKeyMakesEveryFigureDanceThreeAndTheDKeyPicksARandomDance) {
  OpenCastle();
  engine.input().QueueKeyDown("q");
  Frames(1);
  engine.input().QueueKeyUp("q");
  for (PlayerCastle* p : Figures()) {
    EXPECT_EQ(State(p), CharacterDanceState::Dance);
    EXPECT_EQ(DanceOf(p), ChangeStateAnimation::kTestKeyDance);
  }
  Console::Capture capture;
  engine.input().QueueKeyDown("d");
  Frames(1);
  EXPECT_EQ(capture.Count("Rand dance "), static_cast<int>(Figures().size()));
  EXPECT_EQ(capture.Count("Dance"), static_cast<int>(Figures().size()));
  for (PlayerCastle* p : Figures()) {
    EXPECT_GE(DanceOf(p), 1);
    EXPECT_LE(DanceOf(p), 8);
  }
}

// ---- across launches ---------------------------------------------------------------------------------

class CastleLaunchTest : public CastleModeTest {
 protected:
  CastleLaunchTest() {
    folder = std::filesystem::temp_directory_path() / ("castle-launch-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~CastleLaunchTest() override {
    PlayerPrefs::SetStore(&prefs);
    store.reset();
    std::filesystem::remove_all(folder);
  }
  // A launch: the store file opened afresh and the gameplay scene loaded from nothing.
  void Launch() {
    PlayerPrefs::SetStore(&prefs);
    store.reset();
    store = SqlitePrefStore::Open((folder / "prefs.db").string());
    PlayerPrefs::SetStore(store.get());
    OpenCastle();
  }
  std::filesystem::path folder;
  std::unique_ptr<SqlitePrefStore> store;
};

TEST_F(CastleLaunchTest, AHalfPaidFloorIsStillHalfPaidAndABuiltOneStillBuiltNextLaunch) {
  Launch();
  Progress()->SetNumCoin(600);
  Drag(Hero(), Over(Floor(1)), 12);  // 300 in slices of 30: built
  Drag(Hero(), Over(Floor(2)), 6);   // 600 in slices of 50: 300 paid, then the coins are gone
  ASSERT_FALSE(Floor(1)->IsLocked);
  ASSERT_EQ(Floor(2)->CoinToBuy(), 300);
  const float fill = Floor(2)->FillAmount();

  Launch();
  EXPECT_FALSE(Floor(1)->IsLocked);
  EXPECT_TRUE(Floor(2)->IsLocked);
  EXPECT_EQ(Floor(2)->CoinToBuy(), 300);
  EXPECT_FLOAT_EQ(Floor(2)->FillAmount(), fill);
  EXPECT_EQ(Floor(2)->priceText->text, "300");
  EXPECT_EQ(Progress()->NumCoin(), 0);
}

TEST_F(CastleLaunchTest, AProcessKilledWhilePayingLosesAtMostTheSliceInFlight) {
  Launch();
  CastleBuild* floor = Floor(8);  // 10,000 in slices of 200
  const int32_t slice = CastleBuild::SliceFor(floor->originalPrice, floor->maxBuyStep, floor->CoinToBuy());
  const int32_t start = 100000;
  Progress()->SetNumCoin(start);
  for (int killAfterMs : {7, 23, 41}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfterMs) + " ms");
    PlayerPrefs::SetInt(CastleBuild::PrefKey(8), floor->originalPrice);
    Progress()->SetNumCoin(start);
    floor->ResetValue();
    floor->IsLocked = true;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child pays slice after slice into its own connection to the file, as the game does a frame at
      // a time, until it is killed.
      auto own = SqlitePrefStore::Open((folder / "prefs.db").string());
      PlayerPrefs::SetStore(own.get());
      for (;;) {
        floor->GetCoinUnlock(nullptr);
        ::usleep(1000);
      }
    }
    ::usleep(static_cast<useconds_t>(killAfterMs * 1000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // What the killed process left: the coins spent match what the floor was paid, give or take the one
    // slice whose coins were taken but whose remainder had not been stored yet.
    auto after = SqlitePrefStore::Open((folder / "prefs.db").string());
    const int32_t coins = after->GetInt(PrefKeysVorn::NUM_COIN, -1);
    const int32_t remain = after->GetInt(CastleBuild::PrefKey(8), -1);
    const int32_t spent = start - coins, paid = floor->originalPrice - remain;
    EXPECT_GE(remain, 0);
    EXPECT_TRUE(spent == paid || spent == paid + slice) << "spent " << spent << ", paid " << paid;
  }
}

}  // namespace
}  // namespace castletest
