#include "battle/GameControllerVorn.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "battle/BattleEffect.h"
#include "battle/BattleRules.h"
#include "battle/BattleSound.h"
#include "battle/CameraController.h"
#include "battle/EntityUnlockController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/PlayerFloorController.h"
#include "battle/TowerEntityController.h"
#include "battle/presentation/BreakTower.h"
#include "battle/presentation/FloatingNumber.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "core/PoolObjectsController.h"
#include "core/SceneRefs.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/TransitionGUI7.h"
#include "screens/UIConfigVorn.h"
#include "services/GameAnalytics.h"

namespace {
constexpr const char* kRemoveFloorTag = "RemoveFloor";
// The camera zoom's sizes: the one every level loads with, and the wide one of a boss win's flight.
constexpr float kLoadCameraSize = 7;
constexpr float kBossWinCameraSize = 10;
// The widest a tower's stop zooms out to fit a tall tower under the top bar: seven floors and a roof, with
// the power labels still readable on a phone.
constexpr float kTallestTowerCameraSize = 12.5f;
// The camera's place under its rig on the home and win views.
const Vec3 kHomeCameraLocal{0, -0.65f, 0};
// The boss finish is told where it happens: the camera widens as the hero starts to grow and then holds
// still on him and the falling boss; the win screen follows once the fall has been seen.
constexpr float kBossFallWatchSeconds = 1.5f;
// The camera tour of a level of several towers: out to the last tower, a pause, back to the first.
constexpr float kTourOutSeconds = 1.5f;
constexpr float kTourPauseSeconds = 0.5f;
constexpr float kTourBackSeconds = 1;
// From tower to tower as each is completed.
constexpr float kTowerStepSeconds = 1;
// The win and lose screens come this long (game time) after the level ends.
constexpr float kEndScreenDelaySeconds = 3;
// A boss's number made smaller to fit beside the tower in play stays big enough to read on a phone.
constexpr float kSmallestBossLabelPixels = 13.5f;
// Half a floor's width, from its middle to the outside of its wall.
constexpr float kFloorHalfWidth = 1.45f;
// A power label under this many pixels on the 960-pixel-tall screen cannot be read on a phone.
constexpr float kSmallestReadablePixels = 13;
// Air kept past the tower in play's far wall when the view stops there.
constexpr float kTowerGapAir = 0.05f;
// A boss stands three times the size of the other figures.
constexpr float kBossScale = 3;
// The weapon choice is offered from this level on, and a weapon chosen adds this to the hero's power.
constexpr int kWeaponOfferFromLevel = 3;
constexpr int32_t kWeaponPowerBonus = 2;

int DynamicLevel() {
  auto* progress = DynamicDataManagerVorn::Ins();
  return progress ? progress->CurLevel() : 1;
}

void StoreLevel(int level) {
  if (auto* progress = DynamicDataManagerVorn::Ins()) progress->SetCurLevel(level);
}
}  // namespace

void GameControllerVorn::ReadFields(const Fields& fields) {
  UCExtension::Singleton<GameControllerVorn>::ReadFields(fields);
  authored = fields.Keep();
  fields.Read("yDistance", yDistance);
  fields.Read("xDistance", xDistance);
  fields.Read("xVerticalDistance", xVerticalDistance);
  fields.Read("xDistanceBoss", xDistanceBoss);
  fields.Read("coinHardLevel", coinHardLevel);
  fields.Read("coinBossLevel", coinBossLevel);
}

void GameControllerVorn::SetUp() { ResolveReferences(); }

void GameControllerVorn::ResolveReferences() {
  if (referencesResolved) return;
  referencesResolved = true;
  const Fields& f = authored;
  auto obj = [&](const char* key) { return SceneRefs::Resolve(this, f.String(key, "")); };
  PlayerTowerBase = obj("PlayerTowerBase");
  PlayerTowerBaseRoof = obj("PlayerTowerBaseRoof");
  playerTowerRootPosition = obj("playerTowerRootPosition");
  enemyTowerRootPosition = obj("enemyTowerRootPosition");
  cameraRootPosition = obj("cameraRootPosition");
  playerStartPosition = obj("playerStartPosition");
  playerFirstFloor = obj("playerFirstFloor");
  floorsParent = obj("floorsParent");
  NormalGamePlay = obj("NormalGamePlay");
  BuildCastleGamePlay = obj("BuildCastleGamePlay");
  for (const std::string& name : f.Strings("floorEnemyEntities")) floorEnemyEntities.push_back(Template::Load(name));
  for (const std::string& name : f.Strings("floorItemEntities")) floorItemEntities.push_back(Template::Load(name));
  if (std::string t = f.String("enemyTower", ""); !t.empty()) enemyTower = Template::Load(t);
  if (std::string t = f.String("playerFloor", ""); !t.empty()) playerFloor = Template::Load(t);
  if (SceneObject* o = obj("player")) player = o->GetComponent<PlayerControllerVorn>();
  if (SceneObject* o = obj("cameraController")) cameraController = o->GetComponent<CameraController>();
  if (SceneObject* o = obj("playerScreenAnim")) {
    screenFigure = o;
    playerScreenAnim = o->GetComponentInChildren<PlayerAnimationController>(true);
  }
  if (SceneObject* o = obj("TowerUpEffect")) TowerUpEffect = o->GetComponent<BattleEffect>();
  if (SceneObject* o = obj("TowerBreakFX")) TowerBreakFX = o->GetComponent<BattleEffect>();
  for (const std::string& path : f.Strings("listBreakTower"))
    if (SceneObject* o = SceneRefs::Resolve(this, path))
      if (auto* b = o->GetComponent<BreakTower>()) listBreakTower.push_back(b);
  bgAudios = f.Strings("bgAudios");
  addFloorAudio = f.String("addFloorAudio", "");
  backgroundBuildCastleAuido = f.String("backgroundBuildCastleAuido", "");
}

void GameControllerVorn::Start() {
  // Floating numbers give way to the labels the player reads.
  FloatingNumber::SetCoversLabel([](const TextRenderer& text) {
    GameControllerVorn* game = GameControllerVorn::Ins();
    return game && game->NumberCoversLabel(text);
  });
  if (PlayerTowerBase) homeTowerBase = PlayerTowerBase->transform().position();
  if (cameraController) homeCameraRig = cameraController->transform().position();
  homePlacesTaken = true;
  // Until the first level is set up the hero waits on his own tower, with no power to show yet.
  if (player && playerStartPosition) {
    player->gameObject()->SetParent(playerStartPosition, false);
    player->transform().SetLocalPosition({0, 0, 0});
  }
  if (player && player->playerHPText) player->playerHPText->gameObject()->SetActive(false);
  OpenUI(UIConfigVorn::HomeMenu);
  if (BuildCastleGamePlay) BuildCastleGamePlay->SetActive(false);
}

void GameControllerVorn::Update() {
  InputState& input = engine().input();
  if (input.KeyDown("left")) Time::SetTimeScale(0.1f);
  if (input.KeyDown("right")) Time::SetTimeScale(1);
  if (input.KeyDown("o")) OpenUI(UIConfigVorn::SelectWeapon);
  KeepBossLabelInView();
}

// The boss stands past the tower before him, at the screen's side while that tower is played: his number,
// partly in view there, is moved in to be read whole, as long as it stays clear of the tower in play.
void GameControllerVorn::KeepBossLabelInView() {
  TextRenderer* text = boss ? boss->valueText : nullptr;
  if (!text || boss->labelHomeFontSize <= 0) {
    bossLabelMoved = false;
    return;
  }
  // Back to its own place before anything else moves it (his finish raises it from there).
  if (bossLabelMoved) {
    text->transform().SetLocalPosition(boss->labelHome);
    text->transform().SetLocalScale({1, 1, 1});
  }
  bossLabelMoved = false;
  const int bossTower = TotalTowerCount() - 1;
  if (!levelInPlay || currentTowerIndex < 0 || currentTowerIndex >= bossTower ||
      !text->gameObject()->activeInHierarchy())
    return;
  const Camera* cam = cameraController ? cameraController->camera() : nullptr;
  if (!cam || currentTowerIndex >= static_cast<int>(entityFloors.size())) return;
  const CameraView view = cam->View();
  const float screenLeft = view.ToWorld({0, 0}).x, screenRight = view.ToWorld({view.screenSize.x, 0}).x;
  const Rect r = FloorControllerVorn::LabelBounds(text);
  if (r.x + r.w <= screenLeft || r.x >= screenRight) return;
  // The tower in play's right wall: the number may come in no further.
  float wallRight = -1e9f;
  for (const FloorControllerVorn* f : entityFloors[static_cast<size_t>(currentTowerIndex)]) {
    if (!f->IsActivated) continue;
    wallRight = std::max(wallRight, f->transform().position().x + kFloorHalfWidth);
    // A crowded floor's labels reach a little past the wall: at his number's height, they stand for it.
    for (const TowerEntityController* e : f->entities) {
      const TextRenderer* t = e->valueText;
      if (!t || !t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
      const Rect l = FloorControllerVorn::LabelBounds(t);
      if (l.y < r.y + r.h && r.y < l.y + l.h) wallRight = std::max(wallRight, l.x + l.w);
    }
  }
  // Air at the screen's side, and past the wall (whose labels reach a hair over it).
  constexpr float kScreenAir = 0.04f;
  constexpr float kWallAir = 0.05f;
  if (r.x + r.w <= screenRight - kScreenAir && r.x >= screenLeft + kScreenAir) return;
  // Where the room between the tower in play and the screen's side is narrower than the number, it is
  // drawn smaller (it is large: the boss stands three times the size), never under the readable size.
  const float room = screenRight - kScreenAir - (wallRight + kWallAir);
  if (room <= 0) return;
  const float scale = std::min(1.0f, room / r.w);
  const float pixels = text->fontSize * std::fabs(text->transform().lossyScale().y) * scale * view.pixelsPerUnit;
  if (pixels < kSmallestBossLabelPixels) return;
  if (scale < 1) text->transform().SetLocalScale({scale, scale, 1});
  const float width = r.w * scale;
  float x = r.x + r.w / 2;
  if (x + width / 2 > screenRight - kScreenAir) x = screenRight - kScreenAir - width / 2;
  if (x - width / 2 < wallRight + kWallAir) x = wallRight + kWallAir + width / 2;
  const Vec3 at = text->transform().position();
  text->transform().SetPosition({x, at.y, at.z});
  bossLabelMoved = true;
}

bool GameControllerVorn::Interactable() const { return player && player->Interactable() && IsPlayingGame; }

void GameControllerVorn::OpenUI(const std::string& name) {
  if (CanvasManager* canvas = CanvasManager::Ins()) canvas->OpenUI(name, {}, CanvasManager::kOnTop);
}

void GameControllerVorn::CloseUI(const std::string& name) {
  if (CanvasManager* canvas = CanvasManager::Ins()) canvas->CloseUI(name);
}

void GameControllerVorn::SetVirtualCameraSize(float size) {
  if (Camera* cam = cameraController ? cameraController->camera() : nullptr) cam->orthographicSize = size;
}

// ---- level commands ----------------------------------------------------------------------------------------

void GameControllerVorn::LoadNewLevel(std::function<void()> finish) {
  SetVirtualCameraSize(kLoadCameraSize);
  GameAnalytics::LogGamePlayData(DynamicLevel(), GAMEPLAY_STATE::START_LEVEL);
  GameAnalytics::LogEventFirebase("load_new_level");
  ResetStates();
  const int serial = loadSerial;
  TransitionGUI7* curtain = TransitionGUI7::Instance();
  if (!curtain) {
    BuildLevel();
    if (finish) finish();
    CloseEndScreens();
    StartPlay();
    return;
  }
  // The level is built over several frames while the curtain covers the screen, so that no frame takes
  // the whole build (and the first drawing of all it shows); the curtain opens once the build is done,
  // or was stopped by another load or by leaving the level.
  auto building = std::make_shared<bool>(false);
  auto covered = [this, serial, building, finish = std::move(finish)]() mutable {
    if (serial != loadSerial) return;
    *building = true;
    StartCoroutine(BuildLevelOverFrames(building, std::move(finish)));
  };
  auto opened = [this, serial] {
    if (serial == loadSerial) StartPlay();
  };
  curtain->ShowTransition(std::move(covered), std::move(opened), [building] { return !*building; });
}

void GameControllerVorn::BuildLevel() {
  BeginBuild();
  for (int t = 0; t < TotalTowerCount(); ++t) SpawnTower(t);
  FinishLayout();
  OpenOffersAndAnnounce();
}

Routine GameControllerVorn::BuildLevelOverFrames(std::shared_ptr<bool> building, std::function<void()> finish) {
  // However the routine ends (built, or stopped), the curtain is told it may open.
  struct Done {
    std::shared_ptr<bool> flag;
    ~Done() { *flag = false; }
  } done{std::move(building)};
  BeginBuild();
  // A tower a frame: its floors and figures, and the first drawing of their pictures and labels.
  for (int t = 0; t < TotalTowerCount(); ++t) {
    co_await NextFrame{};
    SpawnTower(t);
  }
  co_await NextFrame{};
  // The layout, the gameplay screen and the offers in one frame: what the screens and the labels work out
  // as the level is announced reads the gameplay screen as it was opened in that frame.
  FinishLayout();
  OpenOffersAndAnnounce();
  if (finish) finish();
  CloseEndScreens();
}

void GameControllerVorn::BeginBuild() {
  // The hero may stand on a floor of the old level: take him off before the floors go back to the pool.
  if (player && playerStartPosition) player->gameObject()->SetParent(playerStartPosition, true);
  RecycleObjects();
  ShowScreenFigure(false);
  if (player) player->Setup(curMap.playerStartHp, playerStartPosition);
  // Set-up empties the hero's hands; the weapon picked on the roster goes back into them.
  if (carriedWeapon >= 0) {
    SetWeaponAnim(carriedWeapon);
    GetWeaponAttackAnim(carriedWeapon);
  }
  const TowerLayout& layout = Layout();
  if (layout.CameraSize() > 0) SetVirtualCameraSize(layout.CameraSize());
  if (PlayerTowerBase) PlayerTowerBase->transform().SetPosition(layout.HeroTowerBase(Frame()));
  if (PlayerTowerBaseRoof) PlayerTowerBaseRoof->SetActive(layout.HeroTowerRoof());
  buildTargets.clear();
}

void GameControllerVorn::FinishLayout() {
  PlayTarget = GetPlayTarget(buildTargets);
  if (playerFirstFloor) {
    if (Layout().TopFloorOnBase())
      playerFirstFloor->transform().SetLocalPosition({0, 0, 0});
    else
      playerFirstFloor->transform().SetPosition(GetPlayerFloorPosition(0));
  }
  if (!bgAudios.empty())
    ChangeBattleMusic(bgAudios[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(bgAudios.size())))]);
  OpenUI(UIConfigVorn::GameplayMenu);
  if (cameraController) {
    const CameraShot shot = CameraShotFor(currentTowerIndex);
    cameraController->JumpTo(shot.position, shot.size);
  }
}

void GameControllerVorn::OpenOffersAndAnnounce() {
  WeaponOfferCheck();
  OnLevelLoaded.Invoke();
  if (player) player->ResetSizePlayer();
}

void GameControllerVorn::NextLevel() {
  IsPlayingGame = false;
  StoreLevel(DynamicLevel() + 1);
  LoadNewLevel();
}

void GameControllerVorn::PreviousLevel() {
  IsPlayingGame = false;
  StoreLevel(DynamicLevel() - 1);
  LoadNewLevel();
}

void GameControllerVorn::JumpLevel(int level) {
  IsPlayingGame = false;
  StoreLevel(level);
  LoadNewLevel();
}

void GameControllerVorn::ExitGame() {
  IsPlayingGame = false;
  EndLevel();
  // The level is left: its win or lose screen still due, or the death of its hero, must not follow the
  // player to the screen he went to.
  StopAllCoroutines();
  if (player) engine().tweens().KillTarget(player->gameObject()->Id());
}

void GameControllerVorn::X2Power() {
  if (player) player->SetPlayerHP(WrapMultiply(player->playerHP, 2));
}

void GameControllerVorn::PlusPower() {
  if (player) player->SetPlayerHP(WrapAdd(player->playerHP, kWeaponPowerBonus));
}

void GameControllerVorn::SelectNormalGame() {
  if (!bgAudios.empty())
    ChangeBattleMusic(bgAudios[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(bgAudios.size())))]);
  CloseUI(UIConfigVorn::CastlePopup);
  OpenUI(UIConfigVorn::HomeMenu);
  if (NormalGamePlay) NormalGamePlay->SetActive(true);
  if (BuildCastleGamePlay) BuildCastleGamePlay->SetActive(false);
}

void GameControllerVorn::SelectBuildCastleGame() {
  CanvasManager* canvas = CanvasManager::Ins();
  // From the win screen home is not up: nothing to close then.
  if (canvas && canvas->IsShown(UIConfigVorn::HomeMenu)) canvas->CloseUI(UIConfigVorn::HomeMenu);
  // Without a castle screen the player would be left with no screen at all: the tower game stays, with
  // its home screen.
  if (!canvas || !canvas->OpenUI(UIConfigVorn::CastlePopup, {}, CanvasManager::kOnTop)) {
    Console::LogError("The castle mode cannot open; back to the home screen");
    if (canvas) canvas->OpenUI(UIConfigVorn::HomeMenu, {}, CanvasManager::kOnTop);
    return;
  }
  ChangeBattleMusic(backgroundBuildCastleAuido);
  if (NormalGamePlay) NormalGamePlay->SetActive(false);
  if (BuildCastleGamePlay) BuildCastleGamePlay->SetActive(true);
}

void GameControllerVorn::ShowHomeScene() {
  // The level is over once home is up: its floors, figures and effects go back to the pool.
  StopBattleEffects();
  RecycleObjects();
  boss = nullptr;
  entityTargets.clear();
  entityFloors.clear();
  if (homePlacesTaken) {
    if (cameraController) cameraController->JumpTo(homeCameraRig);
    if (PlayerTowerBase) PlayerTowerBase->transform().SetPosition(homeTowerBase);
  }
  SetVirtualCameraSize(kLoadCameraSize);
  ResetCamera();
  if (playerFirstFloor) playerFirstFloor->transform().SetLocalPosition({0, 0, 0});
  // The roof would stand in his way: the home figure stands on the top of the wall instead.
  if (PlayerTowerBaseRoof) PlayerTowerBaseRoof->SetActive(false);
  ShowScreenFigure(true);
  if (screenFigure && PlayerTowerBase) {
    const float wallTop = PlayerTowerBaseRoof ? PlayerTowerBaseRoof->transform().localPosition().y : 0;
    const Vec3 base = playerFirstFloor ? playerFirstFloor->transform().position() : homeTowerBase;
    Vec3 at = screenFigure->transform().position();
    screenFigure->transform().SetPosition({base.x, base.y + wallTop, at.z});
  }
}

void GameControllerVorn::ResetCamera() {
  Camera* cam = cameraController ? cameraController->camera() : nullptr;
  if (cam) cam->transform().SetLocalPosition(kHomeCameraLocal);
}

// The screen figure stands in front of the scene on the home view, in place of the level's hero (one hero
// on screen at a time); a level being built puts it away again. Behind the win and lose screens the wheel
// and the offer fill the middle, so the level's own hero stays there and the figure only plays along.
void GameControllerVorn::ShowScreenFigure(bool shown) {
  if (!screenFigure) return;
  screenFigure->SetActive(shown);
  if (player) player->gameObject()->SetActive(!shown);
}

void GameControllerVorn::PlayAnimIdle() {
  ShowScreenFigure(true);
  if (playerScreenAnim) playerScreenAnim->Idle();
}
void GameControllerVorn::PlayAnimWin() {
  if (playerScreenAnim) playerScreenAnim->Win();
}
void GameControllerVorn::PlayAnimLose() {
  if (playerScreenAnim) playerScreenAnim->Lose();
}

void GameControllerVorn::CarryWeapon(int weaponIndex) {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const int count = progress ? static_cast<int>(progress->weaponData.datas.size()) : 0;
  if (weaponIndex >= count) {
    Console::LogError("No weapon " + std::to_string(weaponIndex) + " to carry");
    return;
  }
  carriedWeapon = weaponIndex < 0 ? -1 : weaponIndex;
}

void GameControllerVorn::SetWeaponAnim(int step) {
  if (player) player->SetWeapon(step);
}
void GameControllerVorn::GetWeaponAttackAnim(int weaponID) {
  if (player) player->GetWeaponAnimAttack(weaponID);
}
void GameControllerVorn::OpenChestAnim() {
  if (player) player->OpenChest();
}
void GameControllerVorn::GetPrincess() {
  if (player) player->GetPrinces();
}

// ---- building a level ----------------------------------------------------------------------------------

void GameControllerVorn::ResetStates() {
  ++loadSerial;
  StopAllCoroutines();
  if (player) {
    // A death still due from the level being left (power 0 less than a second ago) must not end the next.
    engine().tweens().KillTarget(player->gameObject()->Id());
    player->RemoveWeapon();
    player->ResetScale();
  }
  for (BreakTower* b : listBreakTower) b->ReSpawnTower();
  isSavePrinces = false;
  outcome = LevelOutcome::None;
  levelInPlay = true;
  playedLevel = DynamicLevel();
  challengeAccepted = false;
  lastWinPrize = {};
  loseReason.clear();
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  const InforMapVorn* level = data ? data->GetLevel(DynamicLevel()) : nullptr;
  if (!level) Console::LogError("No level record for level " + std::to_string(DynamicLevel()));
  curMap = level ? *level : InforMapVorn{};
  kind = &KindOf(curMap.MapType);
  IsPlayingGame = false;
  boss = nullptr;
  currentTowerIndex = 0;
  entityTargets.clear();
  entityFloors.clear();
}

void GameControllerVorn::RecycleObjects() {
  TweenManager& tweens = engine().tweens();
  tweens.KillByTag(kRemoveFloorTag);
  // The top of the hero's tower may still be rising from the last level's growth.
  if (playerFirstFloor) tweens.KillTarget(playerFirstFloor->Id());
  // Tweens of the last level (fades, floor moves) must not reach the objects once the pool lends them again.
  for (RecylableObjectController* o : spawnedEntities) {
    tweens.KillTarget(o->gameObject()->Id());
    o->Recyle();
  }
  spawnedEntities.clear();
  for (RecylableObjectController* o : playerFloors) {
    tweens.KillTarget(o->gameObject()->Id());
    o->Recyle();
  }
  playerFloors.clear();
}

void GameControllerVorn::WeaponOfferCheck() {
  if (DynamicLevel() >= kWeaponOfferFromLevel) OpenUI(UIConfigVorn::SelectWeapon);
}

void GameControllerVorn::SpawnTower(int t) {
  const TowerLayout& layout = Layout();
  const int towerCount = TotalTowerCount();
  const TowerFloorDataVorn& tower = curMap.listTowerFloor[static_cast<size_t>(t)];
  const int n = static_cast<int>(tower.listTowerBody.size());
  const float labelScale = LabelScale(t, true), playScale = LabelScale(t, false);
  int32_t goals = 0;
  for (int f = 0; f < n; ++f) {
    const TowerBodyDataVorn& d = tower.listTowerBody[static_cast<size_t>(f)];
    if (d.IsBoss) {
      FloorControllerVorn* floor = SpawnFloor(d, t, f, n, true);
      if (!floor) continue;
      // A pooled floor may have been a tower top in an earlier level: a boss floor shows no roof.
      floor->ActiveRoof(false);
      floor->TurnOffWall();
      if (d.ListInforEntities.empty()) continue;
      TowerEntityController* b = SpawnEntity(d.ListInforEntities[0]);
      if (!b) continue;
      boss = b;
      buildTargets.emplace_back(b->targetPriority, b->playTarget);
      b->gameObject()->SetParent(floor->gameObject(), false);
      b->transform().SetLocalScale({kBossScale, kBossScale, kBossScale});
      floor->AddEntity(b, static_cast<int>(d.ListInforEntities.size()));
      goals = WrapAdd(goals, 1);
      continue;
    }
    FloorControllerVorn* floor = SpawnFloor(d, t, f, n, false);
    if (!floor) continue;
    floor->ActiveRoof(layout.FloorRoof(t, towerCount, f, n));
    if (layout.TowersWaitTheirTurn() && t != 0) floor->IsLocked = true;
    for (const EntityDataVorn& e : d.ListInforEntities) {
      TowerEntityController* entity = SpawnEntity(e);
      if (!entity) continue;
      buildTargets.emplace_back(entity->targetPriority, entity->playTarget);
      entity->gameObject()->SetParent(floor->gameObject(), false);
      floor->AddEntity(entity, static_cast<int>(d.ListInforEntities.size()));
      if (e.IsTarget) goals = WrapAdd(goals, 1);
    }
    floor->ArrangeEntities(yDistance, labelScale, playScale);
  }
  entityTargets.push_back(goals);
}

FloorControllerVorn* GameControllerVorn::SpawnFloor(const TowerBodyDataVorn& record, int tower, int floor,
                                                    int floorCount, bool bossFloor) {
  PoolObjectsController* pool = PoolObjectsController::Ins();
  FloorControllerVorn* f = pool && enemyTower ? pool->SpawnObject<FloorControllerVorn>(enemyTower.get()) : nullptr;
  if (!f) {
    Console::LogError("Cannot spawn an enemy floor");
    return nullptr;
  }
  f->OnInit(record, tower);
  f->SetCompact(Layout().CompactFloors());
  f->transform().SetPosition(Layout().FloorPosition(Frame(), tower, floor, floorCount, bossFloor));
  if (floorsParent) f->gameObject()->SetParent(floorsParent, true);
  if (tower >= static_cast<int>(entityFloors.size())) entityFloors.resize(static_cast<size_t>(tower) + 1);
  entityFloors[static_cast<size_t>(tower)].push_back(f);
  spawnedEntities.push_back(f);
  return f;
}

TowerEntityController* GameControllerVorn::SpawnEntity(const EntityDataVorn& record) {
  const Template* tpl = GetEntityTemplate(record.Type, record.Index);
  if (!tpl && !floorEnemyEntities.empty()) {
    int count = static_cast<int>(floorEnemyEntities.size());
    tpl = floorEnemyEntities[static_cast<size_t>(((record.Index % count) + count) % count)].get();
  }
  PoolObjectsController* pool = PoolObjectsController::Ins();
  TowerEntityController* e = pool && tpl ? pool->SpawnObject<TowerEntityController>(tpl) : nullptr;
  if (!e) {
    Console::LogError("Cannot spawn the entity \"" + record.Name + "\"");
    return nullptr;
  }
  spawnedEntities.push_back(e);
  e->SetData(record);
  e->transform().SetLocalScale({1, 1, 1});
  return e;
}

const Template* GameControllerVorn::GetEntityTemplate(EntityType type, int index) const {
  const auto& list = type == EntityType::Enemy ? floorEnemyEntities : floorItemEntities;
  if (list.empty()) return nullptr;
  int slot = index % static_cast<int>(list.size());
  if (slot < 0) return nullptr;
  return list[static_cast<size_t>(slot)].get();
}

// ---- layout --------------------------------------------------------------------------------------------

namespace {
Vec3 WorldOf(const SceneObject* o) { return o ? o->transform().position() : Vec3{}; }
}  // namespace

LayoutFrame GameControllerVorn::Frame() const {
  LayoutFrame f;
  f.heroTowerRoot = WorldOf(playerTowerRootPosition);
  f.enemyTowerRoot = WorldOf(enemyTowerRootPosition);
  f.cameraRoot = WorldOf(cameraRootPosition);
  f.heroTowerBase = WorldOf(PlayerTowerBase);
  f.yDistance = yDistance;
  f.xDistance = xDistance;
  f.xVerticalDistance = xVerticalDistance;
  f.xDistanceBoss = xDistanceBoss;
  return f;
}

Vec3 GameControllerVorn::GetPlayerFloorPosition(int index) const { return Frame().HeroFloor(index); }

Vec3 GameControllerVorn::GetCameraPosition(int tower) const { return CameraShotFor(tower).position; }

CameraShot GameControllerVorn::CameraShotFor(int tower) const {
  // The floors standing now (cleared ones leave and the tower closes up), or all of them before it is built.
  int standing = -1;
  if (tower >= 0 && tower < static_cast<int>(entityFloors.size()))
    standing = static_cast<int>(std::count_if(entityFloors[static_cast<size_t>(tower)].begin(),
                                              entityFloors[static_cast<size_t>(tower)].end(),
                                              [](const FloorControllerVorn* f) { return f->IsActivated; }));
  return CameraShotFor(tower, standing);
}

CameraShot GameControllerVorn::CameraShotFor(int tower, int standing) const {
  const TowerLayout& layout = Layout();
  const LayoutFrame frame = Frame();
  const Vec3 stop = layout.CameraStop(frame, tower);
  const float size = layout.CameraSize() > 0 ? layout.CameraSize() : kLoadCameraSize;
  if (tower < 0 || tower >= TotalTowerCount()) return {stop, size};
  // The boss tower is framed by the boss's own scene.
  const TowerFloorDataVorn& record = curMap.listTowerFloor[static_cast<size_t>(tower)];
  for (const TowerBodyDataVorn& f : record.listTowerBody)
    if (f.IsBoss) return {stop, size};
  if (standing < 0) standing = static_cast<int>(record.listTowerBody.size());
  CameraShot shot = FrameSpan(stop, size, kTallestTowerCameraSize, layout.TowerSpan(frame, tower, standing));
  // Zoomed out for a tall tower, the view takes in the tower after it, whose labels are sized for the zoom
  // it is played at: where they would be drawn too small to read, the view stops at the tower in play's far
  // wall and the next tower stays out of it until its turn.
  const Camera* cam = cameraController ? cameraController->camera() : nullptr;
  const int next = tower + 1;
  if (!cam || cam->ScreenSize().y <= 0 || shot.size <= size || next >= static_cast<int>(entityFloors.size()) ||
      tower >= static_cast<int>(entityFloors.size()))
    return shot;
  const float pixelsPerUnit = cam->ScreenSize().y / (2 * shot.size);
  bool tooSmall = false;
  for (const FloorControllerVorn* f : entityFloors[static_cast<size_t>(next)]) {
    if (!f->IsActivated || f->CurrentData().IsBoss) continue;
    for (const TowerEntityController* e : f->entities) {
      const TextRenderer* t = e->valueText;
      if (!t || !t->gameObject()->activeSelf() || t->text.empty()) continue;
      if (t->fontSize * std::fabs(t->transform().lossyScale().y) * pixelsPerUnit < kSmallestReadablePixels)
        tooSmall = true;
    }
  }
  if (!tooSmall) return shot;
  float wallRight = -1e9f;
  for (const FloorControllerVorn* f : entityFloors[static_cast<size_t>(tower)])
    if (f->IsActivated) wallRight = std::max(wallRight, f->transform().position().x + kFloorHalfWidth);
  if (wallRight < -1e8f) return shot;
  // The screen's side between the two towers (a tenth apart), the next one's labels past it.
  const float halfWidth = shot.size * cam->ScreenSize().x / cam->ScreenSize().y;
  shot.position.x = std::min(shot.position.x, wallRight + kTowerGapAir - halfWidth);
  return shot;
}

Vec3 GameControllerVorn::SettlingOffset(const FloorControllerVorn* floor) const {
  if (!floor || !floor->IsActivated || floor->CurrentData().IsBoss || !Layout().ClearedFloorsJoinTheHero()) return {};
  const int tower = floor->TowerIndex;
  if (tower < 0 || tower >= static_cast<int>(entityFloors.size())) return {};
  const auto& floors = entityFloors[static_cast<size_t>(tower)];
  const int left = static_cast<int>(
      std::count_if(floors.begin(), floors.end(), [](const FloorControllerVorn* f) { return f->IsActivated; }));
  int k = 0;
  for (const FloorControllerVorn* f : floors) {
    if (!f->IsActivated) continue;
    if (f == floor) return Layout().FloorPosition(Frame(), tower, k, left, false) - floor->transform().position();
    ++k;
  }
  return {};
}

std::vector<Rect> GameControllerVorn::PowerLabelBounds(bool withHero) const {
  std::vector<Rect> out;
  auto shifted = [](Rect r, Vec3 by) { return Rect{r.x + by.x, r.y + by.y, r.w, r.h}; };
  for (const auto& tower : entityFloors)
    for (const FloorControllerVorn* floor : tower) {
      if (!floor->IsActivated) continue;
      const Vec3 by = SettlingOffset(floor);
      for (const TowerEntityController* e : floor->entities) {
        const TextRenderer* t = e->valueText;
        if (!t || !t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
        out.push_back(shifted(FloorControllerVorn::LabelBounds(t), by));
      }
    }
  if (withHero && player && player->playerHPText && player->playerHPText->gameObject()->activeInHierarchy())
    out.push_back(
        shifted(FloorControllerVorn::LabelBounds(player->playerHPText), SettlingOffset(player->standingFloor)));
  return out;
}

float GameControllerVorn::LabelScale(int tower, bool beside) const {
  const Camera* cam = cameraController ? cameraController->camera() : nullptr;
  if (!cam || cam->ScreenSize().y <= 0) return 0;
  // A tower is seen from its own stop and, beside the one before it, from that one's; both before any floor
  // has left (the zoom only closes in as floors go).
  float size = 0;
  for (int t = beside ? std::max(0, tower - 1) : tower; t <= tower; ++t) {
    const int floors = static_cast<int>(curMap.listTowerFloor[static_cast<size_t>(t)].listTowerBody.size());
    size = std::max(size, CameraShotFor(t, floors).size);
  }
  return size > 0 ? cam->ScreenSize().y / (2 * size) : 0;
}

bool GameControllerVorn::NumberCoversLabel(const TextRenderer& text) {
  const Camera* cam = cameraController ? cameraController->camera() : nullptr;
  const float ppu = cam ? cam->PixelsPerUnit() : 0;
  {
    // Gathered afresh at every ask: labels move within a frame, and few numbers are up at once.
    shownLabels.clear();
    auto add = [&](const TextRenderer* t) {
      if (t && t->enabled() && t->gameObject()->activeInHierarchy() && !t->text.empty() && t->color.a > 0)
        shownLabels.push_back(FloorControllerVorn::LabelBounds(t, ppu));
    };
    for (const auto& tower : entityFloors)
      for (const FloorControllerVorn* floor : tower) {
        if (!floor->IsActivated) continue;
        for (const TowerEntityController* e : floor->entities) add(e->valueText);
      }
    if (player) add(player->playerHPText);
  }
  // A little ahead of where it stands: it rises, and the hero's label moves with him, between frames.
  constexpr float kAround = 0.07f;
  constexpr float kAhead = 0.12f;
  const Rect r = FloorControllerVorn::LabelBounds(&text, ppu);
  const Rect ahead{r.x - kAround, r.y - kAround, r.w + 2 * kAround, r.h + 2 * kAround + kAhead};
  for (const Rect& l : shownLabels)
    if (l.x < ahead.x + ahead.w && ahead.x < l.x + l.w && l.y < ahead.y + ahead.h && ahead.y < l.y + l.h) return true;
  return false;
}

std::string GameControllerVorn::GetPlayTarget(const std::vector<std::pair<int32_t, std::string>>& targets) {
  std::string text = "Defeat all the enemies";
  for (const auto& [priority, goal] : targets)
    if (priority >= 0 && !goal.empty()) text = goal;
  return text;
}

// ---- play ----------------------------------------------------------------------------------------------

void GameControllerVorn::StartPlay() {
  // The hero's figure empties its hands when it first starts, which on the first level of a run comes after
  // the level was built: the carried weapon is shown again, unless another one (an offer taken during the
  // opening) has replaced it.
  if (carriedWeapon >= 0 && player && player->playerAnimationController) {
    const WeaponDataVorn* inHand = player->playerAnimationController->CurrentWeaponData();
    const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    if (inHand && progress && carriedWeapon < static_cast<int>(progress->weaponData.datas.size()) &&
        inHand->ID == progress->weaponData.datas[static_cast<size_t>(carriedWeapon)].ID)
      SetWeaponAnim(carriedWeapon);
  }
  if (TotalTowerCount() < 2 || !cameraController) {
    IsPlayingGame = true;
    LevelOfferCheck();
    return;
  }
  const int serial = loadSerial;
  const CameraShot last = CameraShotFor(TotalTowerCount() - 1);
  cameraController->MoveTo(last.position, last.size, kTourOutSeconds, [this, serial] {
    if (serial != loadSerial) return;
    DOVirtualDelayedCall(
        kTourPauseSeconds,
        [this, serial] {
          if (serial != loadSerial) return;
          const CameraShot back = CameraShotFor(currentTowerIndex);
          cameraController->MoveTo(back.position, back.size, kTourBackSeconds, [this, serial] {
            if (serial != loadSerial) return;
            IsPlayingGame = true;
            LevelOfferCheck();
          });
        },
        true);
  });
}

void GameControllerVorn::LevelOfferCheck() {
  switch (kind->offer) {
    case LevelOffer::Bonus:
      OpenUI(UIConfigVorn::AskToPlayBonusPopup);
      break;
    case LevelOffer::Challenge:
      OpenUI(UIConfigVorn::AskToPlayHardPopup);
      break;
    case LevelOffer::None:
      break;
  }
}

void GameControllerVorn::MoveCameraToCurrentTower(std::function<void()> followUp) {
  if (cameraController) {
    const CameraShot shot = CameraShotFor(currentTowerIndex);
    cameraController->MoveTo(shot.position, shot.size, kTowerStepSeconds, std::move(followUp));
  } else if (followUp)
    followUp();
}

void GameControllerVorn::ReachGameTarget() {
  // A level already won, lost or left counts nothing more (a strike ending after the hero's death).
  if (!levelInPlay) return;
  // Goals finished after the last tower (a body still dying after the win) have no tower to count on.
  if (currentTowerIndex < 0 || currentTowerIndex >= static_cast<int>(entityTargets.size())) return;
  int32_t& left = entityTargets[static_cast<size_t>(currentTowerIndex)];
  left = WrapSubtract(left, 1);
  if (left > 0) return;
  OnCompleteTower.Invoke(currentTowerIndex);
  OnCompleteTutorial.Invoke();
  ++StepCompleteTower;
  ++currentTowerIndex;
  if (currentTowerIndex >= TotalTowerCount()) {
    Win();
    return;
  }
  // The tower now current was waiting for this one.
  if (Layout().TowersWaitTheirTurn() && currentTowerIndex < static_cast<int>(entityFloors.size()))
    for (FloorControllerVorn* f : entityFloors[static_cast<size_t>(currentTowerIndex)]) f->IsLocked = false;
  if (kind->bossSmash && currentTowerIndex == TotalTowerCount() - 1) {
    if (player) player->isScale = true;
    const int serial = loadSerial;
    MoveCameraToCurrentTower([this, serial] {
      if (serial != loadSerial || !player) return;
      SetVirtualCameraSize(kBossWinCameraSize);
      player->AttackBoss(boss, [this] { DoPariclesWhenAttackBoss(); });
    });
  } else {
    MoveCameraToCurrentTower({});
  }
}

void GameControllerVorn::UnlockFloor(const std::string& lockID, SceneObject* key, std::function<void()> finish) {
  for (auto& tower : entityFloors)
    for (FloorControllerVorn* f : tower) {
      if (f->CurrentData().LockId != lockID) continue;
      if (auto* unlock = f->gameObject()->GetComponent<EntityUnlockController>())
        unlock->UnlockEntity(key, std::move(finish));
      return;
    }
}

void GameControllerVorn::RemoveFloor(FloorControllerVorn* preFloor) {
  if (!preFloor || !Layout().ClearedFloorsJoinTheHero()) return;
  AddPlayerTower();
  engine().tweens().KillByTag(kRemoveFloorTag);
  PlayBattleSfx(addFloorAudio);
  preFloor->Disapear();
  PlayEffect(TowerUpEffect);
  const int tower = preFloor->TowerIndex;
  if (tower < 0 || tower >= static_cast<int>(entityFloors.size())) return;
  const auto& floors = entityFloors[static_cast<size_t>(tower)];
  const int left = static_cast<int>(
      std::count_if(floors.begin(), floors.end(), [](const FloorControllerVorn* f) { return f->IsActivated; }));
  const LayoutFrame frame = Frame();
  const int towerCount = TotalTowerCount();
  int k = 0;
  for (FloorControllerVorn* f : floors) {
    if (!f->IsActivated) continue;
    DOMove(f->gameObject(), Layout().FloorPosition(frame, tower, k, left, false), towerUpTime).SetTag(kRemoveFloorTag);
    // The tower closes up under its roof: when the top floor was the one cleared, the floor now on top
    // wears the roof (a boss floor never does).
    if (!f->CurrentData().IsBoss) f->ActiveRoof(Layout().FloorRoof(tower, towerCount, k, left));
    ++k;
  }
}

void GameControllerVorn::AddPlayerTower() {
  PoolObjectsController* pool = PoolObjectsController::Ins();
  Transform* parent = floorsParent ? &floorsParent->transform() : nullptr;
  auto* floor = pool && playerFloor ? pool->SpawnObject<PlayerFloorController>(playerFloor.get(), parent) : nullptr;
  if (!floor) {
    Console::LogError("Cannot spawn a hero-tower floor");
    return;
  }
  SceneObject* obj = floor->gameObject();
  const std::string tag = "PlayerFloor" + std::to_string(obj->Id().index) + ":" + std::to_string(obj->Id().generation);
  engine().tweens().KillByTag(tag);
  floor->ActiveRoof(false);
  const int k = static_cast<int>(playerFloors.size());
  Vec3 p = WorldOf(playerTowerRootPosition);
  floor->transform().SetPosition({p.x, p.y, p.z + 1});
  floor->transform().SetLocalScale({0, 0, 0});
  DOMove(obj, GetPlayerFloorPosition(k), towerUpTime);
  DOScale(obj, 1.0f, towerUpTime).SetTag(tag);
  if (playerFirstFloor) DOMove(playerFirstFloor, GetPlayerFloorPosition(k + 1), towerUpTime);
  playerFloors.push_back(floor);
}

void GameControllerVorn::DoPariclesWhenAttackBoss() {
  for (auto& tower : entityFloors)
    for (FloorControllerVorn* f : tower) f->TurnOffWall();
  if (TowerBreakFX && player) TowerBreakFX->PlayAt(player->transform().position());
}

// ---- the end of a level ----------------------------------------------------------------------------------

void GameControllerVorn::Win() {
  IsPlayingGame = false;
  // The first of win and death ends the level; the other comes to nothing.
  if (!levelInPlay) return;
  EndLevel();
  outcome = LevelOutcome::Won;
  StoreLevel(DynamicLevel() + 1);
  auto finishWin = [this] {
    StartCoroutine(DelayedWin());
    WinReward();
  };
  if (kind->bossSmash) {
    SetVirtualCameraSize(kBossWinCameraSize);
    StartCoroutine(AfterBossFall(std::move(finishWin)));
  } else {
    finishWin();
  }
}

void GameControllerVorn::WinReward() {
  auto* progress = DynamicDataManagerVorn::Ins();
  if (!progress) return;
  const int32_t coins = Rewards().CoinsFor(curMap.MapType, progress->CurLevel());
  if (coins != 0) progress->AddNumCoin(coins);
  lastWinPrize = {coins, 0};
  // An accepted challenge also pays the tapes its offer showed.
  if (challengeAccepted) {
    lastWinPrize.tapes = HardLevelPrize(playedLevel).tapes;
    progress->AddVHS(lastWinPrize.tapes);
  }
}

void GameControllerVorn::SetLoseReason(std::string reason) {
  // The first blow that ends the level is the reason; a later one (a body still striking) changes nothing.
  if (!levelInPlay || !loseReason.empty()) return;
  loseReason = std::move(reason);
}

RewardTable GameControllerVorn::Rewards() const {
  RewardTable rewards;
  rewards.hard = coinHardLevel;
  rewards.boss = coinBossLevel;
  return rewards;
}

// Keyed, as the win's coins are, to the level stored after the win (the next one); the tapes double with
// the coins' late rate.
GameControllerVorn::HardPrize GameControllerVorn::HardLevelPrize(int32_t level) const {
  const RewardTable rewards = Rewards();
  const int next = level < INT32_MAX ? level + 1 : level;
  return {rewards.CoinsFor(MapType::Hard, next), next > rewards.lastEarlyLevel ? 2 : 1};
}

void GameControllerVorn::AcceptChallenge() {
  if (kind->offer == LevelOffer::Challenge) challengeAccepted = true;
}

void GameControllerVorn::CloseEndScreens() {
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas) return;
  for (const std::string* name : {&UIConfigVorn::WinPopup, &UIConfigVorn::LosePopup})
    if (canvas->IsShown(*name)) canvas->CloseUI(*name);
}

Routine GameControllerVorn::AfterBossFall(std::function<void()> then) {
  co_await WaitForSeconds(kBossFallWatchSeconds);
  then();
}

Routine GameControllerVorn::DelayedWin() {
  co_await WaitForSeconds(kEndScreenDelaySeconds);
  StopBattleEffects();
  CloseUI(UIConfigVorn::GameplayMenu);
  OpenUI(UIConfigVorn::WinPopup);
  PlayAnimWin();
}

void GameControllerVorn::EndLevel() { levelInPlay = false; }

void GameControllerVorn::StopBattleEffects() {
  if (!NormalGamePlay) return;
  std::vector<BattleEffect*> effects;
  NormalGamePlay->GetComponentsInChildren(effects, true);
  for (BattleEffect* e : effects)
    if (e->IsPlaying() || e->gameObject()->activeSelf()) e->Stop();
}

void GameControllerVorn::Lose() {
  IsPlayingGame = false;
  if (!levelInPlay) return;
  EndLevel();
  outcome = LevelOutcome::Lost;
  StartCoroutine(DelayedLose());
}

Routine GameControllerVorn::DelayedLose() {
  co_await WaitForSeconds(kEndScreenDelaySeconds);
  StopBattleEffects();
  CloseUI(UIConfigVorn::GameplayMenu);
  PlayAnimLose();
  OpenUI(UIConfigVorn::LosePopup);
}
