// A level is built over several frames while the curtain covers the screen: never seen half-built, the
// same level as a build done at once, and the player's taps and drags during the build change nothing.
#include <cmath>
#include <sstream>

#include "ScreensWorld.h"
#include "battle/FloorControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/TowerEntityController.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "screens/TransitionGUI7.h"
#include "ui/HomeUIControllerVorn.h"

namespace {
// Three towers of three, three and four floors.
constexpr int kLevel = 21;

class LevelBuildTest : public screenstest::ScreensWorld {
 protected:
  static long Round(float v) { return std::lround(v * 100); }
  // What the built level is: the goal line and goals, every floor and figure with where it stands and what
  // it shows, and the hero.
  static std::string Snapshot() {
    GameControllerVorn* game = Game();
    std::ostringstream o;
    o << game->PlayTarget << " goals";
    for (int32_t g : game->GoalsLeft()) o << ' ' << g;
    for (const auto& tower : game->entityFloors) {
      o << "\ntower:";
      for (const FloorControllerVorn* floor : tower) {
        Vec3 p = floor->transform().position();
        o << "\n floor " << Round(p.x) << ',' << Round(p.y) << (floor->IsActivated ? " on" : " off")
          << (floor->IsLocked ? " locked" : "");
        for (const TowerEntityController* e : floor->entities) {
          Vec3 q = e->transform().position();
          o << "\n  " << e->displayName << ' ' << (e->valueText ? e->valueText->text : "") << " at " << Round(q.x)
            << ',' << Round(q.y) << (e->IsPassed ? " passed" : "");
        }
      }
    }
    const PlayerControllerVorn* hero = game->Player();
    Vec3 h = hero->transform().position();
    o << "\nhero " << hero->PlayerHP() << " at " << Round(h.x) << ',' << Round(h.y);
    return o.str();
  }
  static TransitionGUI7* Curtain() { return TransitionGUI7::Instance(); }
  static bool Covered() { return Curtain() && Curtain()->IsCurtainActive() && Curtain()->CurtainAlpha() >= 1; }
  // Runs frames until the curtain starts to open (the level then stands complete); `eachFrame` runs
  // before every frame. Answers how many frames the level stood partly built, all of them covered.
  int RunBuild(const std::function<void()>& eachFrame = {}) {
    int partial = 0;
    const int loadedBefore = loaded;
    for (int i = 0; i < 600; ++i) {
      if (sawCover && (!Curtain()->IsRunning() || Curtain()->CurtainAlpha() < 1)) break;
      if (eachFrame) eachFrame();
      Frames(1);
      sawCover = sawCover || Covered();
      if (loaded == loadedBefore && !Game()->entityFloors.empty()) {
        ++partial;
        EXPECT_TRUE(Covered()) << "a half-built level is never seen";
      }
    }
    EXPECT_TRUE(sawCover);
    return partial;
  }
  void CountLoads() {
    Game()->OnLevelLoaded.Add([this] { ++loaded; });
  }
  Vec2 ScreenOf(const SceneObject* o) {
    Camera* camera = Camera::MainOf(engine);
    Vec3 s = camera->WorldToScreenPoint(o->transform().position());
    return {s.x, s.y};
  }
  int loaded = 0;
  bool sawCover = false;
};
}  // namespace

TEST_F(LevelBuildTest, TheLevelIsBuiltOverFramesBehindTheCurtainAndIsTheLevelABuildAtOnceMakes) {
  StartGame(kLevel);
  CountLoads();
  Game()->LoadNewLevel([] { CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu); });
  const int partial = RunBuild();
  EXPECT_GE(partial, 2) << "the towers come one frame after another";
  EXPECT_EQ(loaded, 1);
  ASSERT_EQ(Game()->entityFloors.size(), 3u);
  EXPECT_TRUE(Shown(UIConfigVorn::GameplayMenu));
  EXPECT_FALSE(Shown(UIConfigVorn::HomeMenu));
  const std::string overFrames = Snapshot();

  // Without a curtain the level is built at once.
  SceneObject::Destroy(Curtain()->gameObject());
  Frames(1);
  ASSERT_EQ(Curtain(), nullptr);
  Game()->JumpLevel(kLevel);
  EXPECT_EQ(loaded, 2) << "built in the call";
  Frames(1);
  EXPECT_EQ(Snapshot(), overFrames);
}

TEST_F(LevelBuildTest, TapsAndDragsDuringTheBuildChangeNothing) {
  StartGame(kLevel);
  CountLoads();
  auto* home = Screen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu);
  ASSERT_NE(home, nullptr);
  Frames(90);  // the home screen's opening animation
  Tap(home->PlayButton);
  const Vec2 play = [&] {
    Rect r = home->PlayButton->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  }();
  int frame = 0;
  const int partial = RunBuild([&] {
    // Every frame: Play tapped again, or the hero dragged onto the first floor built, or a tap on it.
    InputState& input = engine.input();
    switch (frame++ % 3) {
      case 0:
        input.QueuePointerDown(play);
        input.QueuePointerUp(play);
        break;
      case 1:
        if (!Game()->entityFloors.empty() && !Game()->entityFloors[0].empty()) {
          input.QueuePointerDown(ScreenOf(Game()->Player()->gameObject()));
          input.QueuePointerMove(ScreenOf(Game()->entityFloors[0][0]->gameObject()));
          input.QueuePointerUp(ScreenOf(Game()->entityFloors[0][0]->gameObject()));
        }
        break;
      default:
        if (!Game()->entityFloors.empty() && !Game()->entityFloors[0].empty()) {
          Vec2 floor = ScreenOf(Game()->entityFloors[0][0]->gameObject());
          input.QueuePointerDown(floor);
          input.QueuePointerUp(floor);
        }
    }
  });
  EXPECT_GE(partial, 2);
  EXPECT_EQ(loaded, 1) << "built once";
  EXPECT_EQ(Progress()->CurLevel(), kLevel);
  EXPECT_EQ(Game()->Outcome(), LevelOutcome::None);
  EXPECT_EQ(Game()->Player()->PlayerHP(), Game()->curMap.playerStartHp);
  const std::string withInput = Snapshot();
  for (const auto& tower : Game()->entityFloors)
    for (const FloorControllerVorn* floor : tower) EXPECT_TRUE(floor->IsActivated) << "no floor was cleared";

  // The same level built again with nobody touching anything.
  sawCover = false;
  Game()->JumpLevel(kLevel);
  RunBuild();
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(Snapshot(), withInput);
}

// A build stopped half-way (the level left, or another load) never leaves the curtain closed.
TEST_F(LevelBuildTest, ABuildStoppedHalfWayStillOpensTheCurtain) {
  StartGame(kLevel);
  CountLoads();
  Game()->LoadNewLevel();
  ASSERT_TRUE(RunUntil([] { return !Game()->entityFloors.empty(); }, 3));
  ASSERT_EQ(loaded, 0) << "stopped half-way";
  Game()->ExitGame();
  EXPECT_TRUE(RunUntil([] { return !Curtain()->IsRunning(); }, 3));
  EXPECT_FALSE(Curtain()->IsCurtainActive());
  EXPECT_EQ(loaded, 0);
}
