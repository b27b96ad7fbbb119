// The game controller: where towers, floors and camera stops are laid out, how goals are counted per tower
// and what completing one does, the goal line, the coins of a win, key matching, the camera tour at the
// start, and the delayed win and lose screens.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/CameraController.h"
#include "battle/EntityUnlockController.h"
#include "battle/TowerEntityController.h"
#include "battle/presentation/FloatingNumber.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "screens/UIConfigVorn.h"

using namespace battletest;

namespace {
// A screen that only notes when it was opened.
class StampScreen : public BaseUIMenu {
 public:
  explicit StampScreen(std::vector<double>* log) : opened(log) {}
  void Init(const UIParams&) override { opened->push_back(engine().time().time); }

 private:
  std::vector<double>* opened;
};

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

InforMapVorn OneEnemyLevel(MapType type = MapType::Normal, int32_t enemy = 1) {
  return Level(10, {Tower({Floor({Enemy(enemy)})})}, type);
}
}  // namespace

class GameControllerTest : public BattleFixture {};

TEST_F(GameControllerTest, HorizontalTowersStandSideBySideAndBossFloorsUseTheWiderSpacing) {
  TowerBodyDataVorn bossFloor = Floor({Boss(50)});
  bossFloor.IsBoss = true;
  Load(Level(10,
             {Tower({Floor({Enemy(1)}), Floor({Enemy(2)}), Floor({Enemy(3)})}), Tower({Floor({Enemy(4)})}),
              Tower({bossFloor})},
             MapType::Boss));
  Vec3 e = SceneAt("World/EnemyTowerRoot")->transform().position();
  for (int f = 0; f < 3; ++f)
    ExpectNear(FloorOf(0, f)->transform().position(), {e.x, e.y + 2.075f * f, e.z},
               "tower 0 floor " + std::to_string(f));
  ExpectNear(FloorOf(1, 0)->transform().position(), {e.x + 3, e.y, e.z}, "tower 1");
  // The boss keeps the wider spacing from the tower before it, so it stays near the camera's last stop.
  ExpectNear(FloorOf(2, 0)->transform().position(), {e.x + 3 + 6, e.y, e.z}, "boss floor of tower 2");
  // The boss stands alone at three times normal size, on a floor without its wall.
  ASSERT_NE(game->Boss(), nullptr);
  EXPECT_EQ(game->Boss()->transform().localScale(), Vec3(3, 3, 3));
  EXPECT_FALSE(FloorOf(2, 0)->wall->activeSelf());
  // Only the top floor of a tower wears the roof.
  EXPECT_FALSE(FloorOf(0, 0)->roof->activeSelf());
  EXPECT_TRUE(FloorOf(0, 2)->roof->activeSelf());

  Vec3 c = SceneAt("World/CameraRoot")->transform().position();
  ExpectNear(game->GetCameraPosition(2), {c.x + 6, c.y, c.z}, "camera stop of tower 2");
  Vec3 p = SceneAt("World/PlayerTowerRoot")->transform().position();
  ExpectNear(game->GetPlayerFloorPosition(3), {p.x, p.y + 3 * 2.075f, -0.3f}, "hero floor 3");
  EXPECT_NEAR(game->GetPlayerFloorPosition(3).z, -0.3f, 1e-5f);
}

// Clearing a tower's top floor first (and then leaving it) must not leave the tower without a roof: the
// floor that closes up on top takes it, and a tower cleared from the bottom keeps it where it was.
TEST_F(GameControllerTest, ATowerKeepsItsRoofWhenItsTopFloorIsCleared) {
  Load(Level(100, {Tower({Floor({Enemy(1)}), Floor({Enemy(2)}), Floor({Enemy(3)}), Floor({Enemy(4)})}),
                   Tower({Floor({Enemy(500)})})}));
  auto roofs = [&] {
    std::string shown;
    for (int f = 0; f < 4; ++f)
      shown += FloorOf(0, f)->IsActivated ? (FloorOf(0, f)->roof->activeSelf() ? "R" : "-") : "x";
    return shown;
  };
  EXPECT_EQ(roofs(), "---R");
  DropOn(0, 3);  // the top floor: cleared, it joins the hero's tower at the next drop
  DropOn(0, 1);
  ASSERT_TRUE(WaitForHero());
  EXPECT_EQ(roofs(), "--Rx");
  DropOn(0, 2);
  ASSERT_TRUE(WaitForHero());
  EXPECT_EQ(roofs(), "-xRx");
}

// A crowded floor of the real templates holds what stands on it: the big troll and his weapon stay under
// the floor above, every figure stays inside the wall, and no two power labels touch.
TEST_F(GameControllerTest, AFloorFitsItsFiguresAndKeepsItsLabelsApart) {
  Load(Level(
      10,
      {Tower({Floor({Enemy(62, 2), Item(0, InfluenceType::Add, 45), Item(1, InfluenceType::Add, 85), Enemy(1234, 2)}),
              Floor({Enemy(7)})})}));
  FloorControllerVorn* floor = FloorOf(0, 0);
  const Vec3 base = floor->transform().position();
  Vec2 wall[4];
  floor->wall->GetComponent<SpriteRenderer>()->WorldCorners(wall);
  struct Box {
    float left, right, low, high;
  };
  std::vector<Box> labels;
  for (TowerEntityController* e : floor->entities) {
    std::vector<SpriteRenderer*> parts;
    e->gameObject()->GetComponentsInChildren(parts);
    for (SpriteRenderer* p : parts) {
      if (!p->gameObject()->activeInHierarchy() || p->sprite().empty()) continue;
      Vec2 c[4];
      p->WorldCorners(c);
      for (const Vec2& v : c) {
        EXPECT_LE(v.y, base.y + 2.075f) << e->gameObject()->name() << " reaches into the floor above";
        EXPECT_GE(v.x, wall[0].x) << e->gameObject()->name() << " leaves the wall";
        EXPECT_LE(v.x, wall[1].x) << e->gameObject()->name() << " leaves the wall";
      }
    }
    const TextRenderer* t = e->valueText;
    ASSERT_NE(t, nullptr);
    const Vec3 at = t->transform().position();
    const float w = t->fontSize * 0.6f * static_cast<float>(t->text.size()) / 2, h = t->fontSize * 0.6f;
    EXPECT_LE(at.y + h, base.y + 2.075f) << t->text << " stands in the floor above";
    labels.push_back({at.x - w, at.x + w, at.y - h, at.y + h});
  }
  for (size_t i = 1; i < labels.size(); ++i) {
    const Box& a = labels[i - 1];
    const Box& b = labels[i];
    EXPECT_FALSE(a.right > b.left && b.right > a.left && a.high > b.low && b.high > a.low)
        << "labels " << i - 1 << " and " << i << " touch";
  }
}

// A crowded floor of a tall tower (framed zoomed out): four long numbers share the floor in two rows, each
// drawn big enough to read at the zoom the tower is framed at, over its own wall (not the tower beside),
// none touching.
TEST_F(GameControllerTest, ACrowdedFloorOfATallTowerKeepsItsNumbersReadable) {
  std::vector<TowerBodyDataVorn> floors{
      Floor({Enemy(847871), Item(2, InfluenceType::Add, 420450), Item(2, InfluenceType::Add, 732700), Enemy(344070)})};
  for (int f = 0; f < 4; ++f) floors.push_back(Floor({Enemy(1 + f)}));
  Load(Level(10, {Tower(floors), Tower({Floor({Enemy(1)})})}));
  const Camera* cam = game->cameraController->camera();
  ASSERT_GT(cam->orthographicSize, 9.0f) << "the tower is framed zoomed out";
  const float ppu = cam->ScreenSize().y / (2 * cam->orthographicSize);
  FloorControllerVorn* floor = FloorOf(0, 0);
  Vec2 wall[4];
  floor->wall->GetComponent<SpriteRenderer>()->WorldCorners(wall);
  std::vector<Rect> boxes;
  for (const TowerEntityController* e : floor->entities) {
    const TextRenderer* t = e->valueText;
    const Rect r = FloorControllerVorn::LabelBounds(t);
    EXPECT_GE(t->fontSize * std::fabs(t->transform().lossyScale().y) * ppu, 13.0f) << t->text << " is too small";
    EXPECT_GE(r.x, wall[0].x - 0.05f) << t->text << " stands over the tower beside";
    EXPECT_LE(r.x + r.w, wall[1].x + 0.05f) << t->text << " stands over the tower beside";
    for (const Rect& o : boxes)
      EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << t->text << " touches";
    boxes.push_back(r);
  }
}

// The hero's label, beside an enemy floor whose numbers reach toward his tower, moves where it touches none
// of them.
TEST_F(GameControllerTest, TheHerosLabelStaysClearOfTheNumbersBesideHisTower) {
  Load(Level(1348837,
             {Tower({Floor({Enemy(1523342), Enemy(1523343), Enemy(1523344), Enemy(1523345)}), Floor({Enemy(1)})})}));
  engine.Tick(kDt);
  const Rect mine = FloorControllerVorn::LabelBounds(hero->playerHPText);
  for (const TowerEntityController* e : FloorOf(0, 0)->entities) {
    const Rect r = FloorControllerVorn::LabelBounds(e->valueText);
    EXPECT_FALSE(r.x < mine.x + mine.w && mine.x < r.x + r.w && r.y < mine.y + mine.h && mine.y < r.y + r.h)
        << "the hero's " << hero->playerHPText->text << " touches " << e->valueText->text;
  }
}

// The numbers popping up as the hero's power changes (a potion, then a beaten enemy), under the labels of
// the floor above and beside a chest's coins: while they can be read they cover no label.
TEST_F(GameControllerTest, PoppingNumbersCoverNoLabel) {
  Load(Level(50, {Tower({Floor({Item(0, InfluenceType::Add, 25), Enemy(30), Enemy(7)}),
                         Floor({Enemy(900), Enemy(901), Enemy(902), Enemy(903)})})}));
  DropOn(0, 0);
  int seen = 0;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    engine.Tick(kDt);
    std::vector<FloatingNumber*> numbers;
    engine.FindObjectsOfType(numbers);
    std::vector<Rect> labels = game->PowerLabelBounds(true);
    for (const FloatingNumber* n : numbers) {
      const TextRenderer* t = n->text();
      if (!t || !t->gameObject()->activeInHierarchy() || t->color.a < 0.5f) continue;
      ++seen;
      const Rect r = FloorControllerVorn::LabelBounds(t);
      for (const Rect& o : labels)
        ASSERT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
            << t->text << " covers a label at frame " << frame;
    }
  }
  EXPECT_GT(seen, 0) << "no number popped up";
}

// A tall tower is framed zoomed out; the short, crowded tower after it has its numbers laid out for its
// own nearer view, too small to read from that far: the view ends at the tall tower's far wall, and the
// next tower, out of it, comes in on its turn.
TEST_F(GameControllerTest, ATallTowersWideViewLeavesOutTheNextTowerWhoseNumbersWouldReadTooSmall) {
  std::vector<TowerBodyDataVorn> tall;
  for (int f = 0; f < 7; ++f) tall.push_back(Floor({Enemy(1 + f)}));
  Load(Level(10, {Tower(tall), Tower({Floor({Enemy(-9407200), Enemy(1078500), Enemy(3895000)})})}));
  engine.Tick(kDt);
  const Camera* cam = game->cameraController->camera();
  const CameraView view = cam->View();
  const float left = view.ToWorld({0, 0}).x, right = view.ToWorld({view.screenSize.x, 0}).x;
  ASSERT_GT(cam->orthographicSize, 7.5f) << "the tall tower is framed zoomed out";
  EXPECT_LE(FloorOf(0, 0)->transform().position().x + 1.45f, right) << "the tower in play is seen whole";
  EXPECT_GE(FloorOf(0, 0)->transform().position().x - 1.45f, left);
  for (const TowerEntityController* e : FloorOf(1, 0)->entities) {
    const TextRenderer* t = e->valueText;
    const Rect r = FloorControllerVorn::LabelBounds(t);
    const float pixels = t->fontSize * std::fabs(t->transform().lossyScale().y) * view.pixelsPerUnit;
    EXPECT_TRUE(pixels >= 13.0f || r.x >= right) << t->text << " is seen at " << pixels << " px";
  }
}

// The boss stands at the screen's side while the tower before him is played: his number is seen whole,
// clear of that tower, and goes back to its own place for his finish.
TEST_F(GameControllerTest, TheBossNumberBesideTheTowerInPlayIsSeenWhole) {
  TowerBodyDataVorn bossFloor = Floor({Boss(3237969)});
  bossFloor.IsBoss = true;
  std::vector<TowerBodyDataVorn> floors;
  for (int f = 0; f < 5; ++f) floors.push_back(Floor({Enemy(1 + f)}));
  Load(Level(10, {Tower(floors), Tower({bossFloor})}, MapType::Boss));
  engine.Tick(kDt);
  TowerEntityController* boss = game->Boss();
  ASSERT_NE(boss, nullptr);
  const CameraView view = game->cameraController->camera()->View();
  const float left = view.ToWorld({0, 0}).x, right = view.ToWorld({view.screenSize.x, 0}).x;
  const Rect r = FloorControllerVorn::LabelBounds(boss->valueText);
  ASSERT_TRUE(r.x < right && r.x + r.w > left) << "the boss's number is in view beside the tower";
  EXPECT_GE(r.x, left);
  EXPECT_LE(r.x + r.w, right) << "the boss's " << boss->valueText->text << " is cut by the screen's side";
  EXPECT_GE(r.x, FloorOf(0, 0)->transform().position().x + 1.45f) << "it stands over the tower in play";
  EXPECT_GE(boss->valueText->fontSize * std::fabs(boss->valueText->transform().lossyScale().y) * view.pixelsPerUnit,
            13.0f);
}

// On a stacked level the hero waits on one floor of a row beside the next floor's figures: his power
// label rises clear of their labels instead of running into them, and comes down again off the row.
TEST_F(GameControllerTest, TheHerosLabelRisesOverTheLabelsBesideHim) {
  Load(Level(50, {Tower({Floor({Enemy(2), Enemy(30000)}), Floor({Enemy(1)})})}, MapType::Vertical));
  const Vec3 home = hero->playerHPText->transform().localPosition();
  DropOn(0, 1);
  ASSERT_TRUE(WaitForHero());
  engine.Tick(kDt);
  const Rect mine = FloorControllerVorn::LabelBounds(hero->playerHPText);
  for (const TowerEntityController* e : FloorOf(0, 0)->entities) {
    const Rect r = FloorControllerVorn::LabelBounds(e->valueText);
    const bool apart = r.x >= mine.x + mine.w || mine.x >= r.x + r.w || r.y >= mine.y + mine.h || mine.y >= r.y + r.h;
    EXPECT_TRUE(apart) << "the hero's " << hero->playerHPText->text << " touches " << e->valueText->text;
  }
  // A new level puts him back on his own tower, his label where it was authored.
  Load(Level(50, {Tower({Floor({Enemy(1)})})}));
  engine.Tick(kDt);
  EXPECT_EQ(hero->playerHPText->transform().localPosition(), home);
}

TEST_F(GameControllerTest, VerticalRowsAreCentredOnTheHeroTowerAndLaterRowsStartLocked) {
  Load(Level(10,
             {Tower({Floor({Enemy(1)})}), Tower({Floor({Enemy(1)}), Floor({Enemy(1)})}),
              Tower({Floor({Enemy(1)}), Floor({Enemy(1)}), Floor({Enemy(1)})})},
             MapType::Vertical));
  Vec3 b = SceneAt("World/PlayerTowerBase")->transform().position();
  ExpectNear(b, {0, -4.09f, 0}, "hero tower base");
  const std::vector<std::vector<float>> offsets = {{0}, {-0.75f, 0.75f}, {-1.5f, 0, 1.5f}};
  for (int t = 0; t < 3; ++t)
    for (int f = 0; f <= t; ++f) {
      ExpectNear(FloorOf(t, f)->transform().position(),
                 {b.x + offsets[static_cast<size_t>(t)][static_cast<size_t>(f)], b.y + 2.075f * (t + 1), b.z},
                 "row " + std::to_string(t) + " floor " + std::to_string(f));
      EXPECT_EQ(FloorOf(t, f)->IsLocked, t != 0) << "row " << t;
      // The roof crowns only the last row.
      EXPECT_EQ(FloorOf(t, f)->roof->activeSelf(), t == 2) << "row " << t;
    }
  Vec3 c = SceneAt("World/CameraRoot")->transform().position();
  ExpectNear(game->GetCameraPosition(2), {c.x, c.y + StackLayout::kCameraLift + 2 * 2.075f, c.z},
             "vertical camera stop");
  EXPECT_FALSE(SceneAt("World/PlayerTowerBase/PlayerFirstFloor/Roof")->activeSelf());

  // Completing the first row opens the second.
  game->ReachGameTarget();
  EXPECT_FALSE(FloorOf(1, 0)->IsLocked);
  EXPECT_FALSE(FloorOf(1, 1)->IsLocked);
  EXPECT_TRUE(FloorOf(2, 0)->IsLocked);
}

TEST_F(GameControllerTest, ATowerCompletesAfterItsTargetGoalsAndTheCameraMovesOn) {
  EntityDataVorn extra = Item(0, InfluenceType::Add, 1);
  extra.IsTarget = false;
  Load(Level(10, {Tower({Floor({Enemy(1), Enemy(1)}), Floor({Enemy(1), extra})}), Tower({Floor({Enemy(1)})})}));
  EXPECT_EQ(game->GoalsLeft(), (std::vector<int32_t>{3, 1}));
  std::vector<int32_t> completed;
  int tutorial = 0;
  game->OnCompleteTower.Add([&](int32_t t) { completed.push_back(t); });
  game->OnCompleteTutorial.Add([&] { ++tutorial; });
  const int stepsBefore = game->StepCompleteTower;

  game->ReachGameTarget();
  game->ReachGameTarget();
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(game->CurrentTower(), 0);
  game->ReachGameTarget();
  EXPECT_EQ(completed, (std::vector<int32_t>{0}));
  EXPECT_EQ(tutorial, 1);
  EXPECT_EQ(game->CurrentTower(), 1);
  EXPECT_EQ(game->StepCompleteTower, stepsBefore + 1);
  EXPECT_TRUE(game->cameraController->IsMoving());
  Run(1.2f);
  ExpectNear(game->cameraController->transform().position(), game->GetCameraPosition(1), "camera at tower 1");

  // The last tower wins the level without a camera move.
  game->ReachGameTarget();
  EXPECT_EQ(completed, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(game->Outcome(), LevelOutcome::Won);
  EXPECT_FALSE(game->IsPlayingGame);
  EXPECT_FALSE(game->cameraController->IsMoving());
}

TEST_F(GameControllerTest, GoalLineTakesTheLastNonNegativePriorityText) {
  using Pairs = std::vector<std::pair<int32_t, std::string>>;
  struct Case {
    Pairs pairs;
    std::string expected;
  } cases[] = {
      {{}, "Defeat all the enemies"},
      {{{-1, "Hidden"}, {0, ""}}, "Defeat all the enemies"},
      {{{5, "Rescue the princess"}, {0, "Open the chest"}}, "Open the chest"},
      {{{0, "Defeat the boss"}, {-3, "Ignored"}}, "Defeat the boss"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameControllerVorn::GetPlayTarget(c.pairs), c.expected);

  EntityDataVorn princess = Item(9, InfluenceType::None, 0);
  Load(Level(10, {Tower({Floor({Enemy(1), princess})})}));
  EXPECT_EQ(game->PlayTarget, "Rescue the princess");
  Load(OneEnemyLevel());
  EXPECT_EQ(game->PlayTarget, "Defeat all the enemies");
}

TEST_F(GameControllerTest, AWinStoresTheNextLevelAndPaysByKind) {
  struct Case {
    MapType type;
    int level;  // the level won; the next one is stored
    int32_t coins;
  } cases[] = {
      {MapType::Normal, 1, 100}, {MapType::Hard, 11, 200}, {MapType::Hard, 12, 500},
      {MapType::Boss, 5, 300},   {MapType::Bonus, 2, 0},   {MapType::Vertical, 3, 0},
  };
  for (const Case& c : cases) {
    std::vector<InforMapVorn> levels(14, OneEnemyLevel());
    levels[static_cast<size_t>(c.level - 1)] = OneEnemyLevel(c.type);
    Load(levels, c.level);
    const int32_t before = progress->NumCoin();
    game->ReachGameTarget();
    EXPECT_EQ(progress->CurLevel(), c.level + 1) << MapTypeName(c.type);
    Run(4);
    EXPECT_EQ(progress->NumCoin() - before, c.coins) << MapTypeName(c.type) << " level " << c.level;
  }
}

TEST_F(GameControllerTest, AKeyOpensTheFirstMatchingFloorInTowerThenFloorOrder) {
  TowerBodyDataVorn other = Floor({Enemy(1)});
  other.LockId = "B";
  TowerBodyDataVorn first = Floor({Enemy(1)});
  first.LockId = "A";
  first.IsLocked = true;
  TowerBodyDataVorn second = first;
  Load(Level(10, {Tower({Floor({Enemy(1)}), other}), Tower({first, second}), Tower({first})}));
  SceneObject* key = SceneObject::Create("Key");
  int finished = 0;

  game->UnlockFloor("Z", key, [&] { ++finished; });
  Run(1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(key->parent(), nullptr);

  game->UnlockFloor("A", key, [&] { ++finished; });
  EXPECT_TRUE(FloorOf(1, 0)->IsLocked);  // the key is still flying
  Run(0.6f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(FloorOf(1, 0)->IsLocked);
  EXPECT_FALSE(FloorOf(1, 0)->Chain->activeSelf());
  EXPECT_TRUE(FloorOf(1, 1)->IsLocked);
  EXPECT_TRUE(FloorOf(2, 0)->IsLocked);
  EXPECT_EQ(key->parent(), FloorOf(1, 0)->gameObject());
  auto* lock = FloorOf(1, 0)->gameObject()->GetComponent<EntityUnlockController>();
  ExpectNear(key->transform().position(), lock->targetUnlock->position(), "key at the lock");
}

TEST_F(GameControllerTest, TheWeaponOfferOpensFromLevelThreeOn) {
  // The offer has a template, which wins over any stand-in: its openings are counted where the screen
  // manager registers them.
  auto openings = [] {
    size_t n = 0;
    for (const auto& layer : CanvasManager::Ins()->OpenedUI)
      n += static_cast<size_t>(std::count_if(
          layer.begin(), layer.end(), [](const BaseUIMenu* ui) { return ui->UIID == UIConfigVorn::SelectWeapon; }));
    return n;
  };
  std::vector<InforMapVorn> levels(4, OneEnemyLevel());
  for (int level : {1, 2, 3, 4}) {
    const size_t before = openings();
    Load(levels, level);
    EXPECT_EQ(openings() - before, level >= 3 ? 1u : 0u) << "level " << level;
  }
}

TEST_F(GameControllerTest, BonusAndHardLevelsMakeTheirOfferOncePlayBegins) {
  // The offers are the game's own screens.
  const std::string* offers[] = {&UIConfigVorn::AskToPlayBonusPopup, &UIConfigVorn::AskToPlayHardPopup};
  struct Case {
    MapType type;
    const std::string* offer;  // none: no offer at all
  } cases[] = {{MapType::Normal, nullptr},
               {MapType::Bonus, &UIConfigVorn::AskToPlayBonusPopup},
               {MapType::Hard, &UIConfigVorn::AskToPlayHardPopup},
               {MapType::Boss, nullptr},
               {MapType::Vertical, nullptr}};
  for (const Case& c : cases) {
    Load(OneEnemyLevel(c.type));
    for (const std::string* name : offers) {
      EXPECT_EQ(CanvasManager::Ins()->IsShown(*name), name == c.offer) << MapTypeName(c.type) << ": " << *name;
      if (CanvasManager::Ins()->IsShown(*name)) CanvasManager::Ins()->CloseUI(*name);
    }
  }
}

TEST_F(GameControllerTest, OneTowerStartsAtOnceWhileSeveralTowersGetACameraTour) {
  Load(OneEnemyLevel());
  EXPECT_FALSE(game->cameraController->IsMoving());

  InforMapVorn three = Level(10, {Tower({Floor({Enemy(1)})}), Tower({Floor({Enemy(1)})}), Tower({Floor({Enemy(1)})})});
  StaticDataManagerVorn::Ins()->MapData.listInforMap = {three};
  game->LoadNewLevel();
  ASSERT_TRUE(RunUntil([this] { return game->cameraController->IsMoving(); }, 3));
  float furthest = 0;
  bool playableDuringTour = false;
  // Each move of the tour is announced on the camera, and every view on the way lies within its first and
  // last views: what a renderer drawing the way once relies on.
  const Camera* cam = game->cameraController->camera();
  const float aspect = cam->ScreenSize().x / cam->ScreenSize().y;
  int announced = 0, outside = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        furthest = std::max(furthest, game->cameraController->transform().position().x);
        playableDuringTour |= game->IsPlayingGame && game->cameraController->IsMoving();
        if (const Camera::Travel* way = cam->travel(); way && game->cameraController->IsMoving()) {
          ++announced;
          const Vec2 c = cam->transform().position().xy();
          const float h = cam->orthographicSize, w = h * aspect;
          constexpr float e = 1e-3f;
          if (c.x - w <
                  std::min(way->fromCenter.x - way->fromSize * aspect, way->toCenter.x - way->toSize * aspect) - e ||
              c.x + w >
                  std::max(way->fromCenter.x + way->fromSize * aspect, way->toCenter.x + way->toSize * aspect) + e ||
              c.y - h < std::min(way->fromCenter.y - way->fromSize, way->toCenter.y - way->toSize) - e ||
              c.y + h > std::max(way->fromCenter.y + way->fromSize, way->toCenter.y + way->toSize) + e)
            ++outside;
        } else if (game->cameraController->IsMoving()) {
          ADD_FAILURE() << "a move of the tour not announced";
        }
        return game->IsPlayingGame;
      },
      10));
  EXPECT_GT(announced, 60);
  EXPECT_EQ(outside, 0) << "views outside their announced way";
  EXPECT_EQ(cam->travel(), nullptr) << "the tour's moves are over";
  EXPECT_FALSE(playableDuringTour);
  EXPECT_NEAR(furthest, game->GetCameraPosition(2).x, 1e-3f);
  ExpectNear(game->cameraController->transform().position(), game->GetCameraPosition(0), "back at tower 0");
}

TEST_F(GameControllerTest, WinAndLoseScreensOpenThreeSecondsLater) {
  std::vector<double> wins, losses;
  // Screens come from a folder without the game's result screens, so the stamping stand-ins open instead.
  ASSERT_NE(CanvasManager::Ins(), nullptr);
  CanvasManager::Ins()->UIPath = "ui/test/";
  CanvasManager::RegisterStandIn(UIConfigVorn::WinPopup, [&wins] { return std::make_unique<StampScreen>(&wins); });
  CanvasManager::RegisterStandIn(UIConfigVorn::LosePopup, [&losses] { return std::make_unique<StampScreen>(&losses); });
  std::vector<InforMapVorn> levels(3, OneEnemyLevel());
  Load(levels);
  double wonAt = engine.time().time;
  game->ReachGameTarget();
  Run(2.9f);
  EXPECT_TRUE(wins.empty());
  Run(0.2f);
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_NEAR(wins[0] - wonAt, 3.0, 0.05);

  Load(levels);
  double lostAt = engine.time().time;
  game->Lose();
  EXPECT_FALSE(game->IsPlayingGame);
  EXPECT_EQ(game->Outcome(), LevelOutcome::Lost);
  Run(3.1f);
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_NEAR(losses[0] - lostAt, 3.0, 0.05);
  EXPECT_EQ(wins.size(), 1u);
}
