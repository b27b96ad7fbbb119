#include "battle/GameControllerVorn.h"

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
#include "battle/presentation/PlayerAnimationController.h"
#include "core/PoolObjectsController.h"
#include "core/SceneRefs.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/JsonFields.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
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
constexpr float kLoadCameraSize = 7;
constexpr float kBossWinCameraSize = 10;

int DynamicLevel() {
  auto* progress = DynamicDataManagerVorn::Ins();
  return progress ? progress->CurLevel() : 1;
}

void StoreLevel(int level) {
  if (auto* progress = DynamicDataManagerVorn::Ins()) progress->SetCurLevel(level);
}
}  // namespace

void GameControllerVorn::ReadFields(const nlohmann::json& fields) {
  UCExtension::Singleton<GameControllerVorn>::ReadFields(fields);
  authored = fields;
  yDistance = fields.value("yDistance", yDistance);
  xDistance = fields.value("xDistance", xDistance);
  xVerticalDistance = fields.value("xVerticalDistance", xVerticalDistance);
  xDistanceBoss = fields.value("xDistanceBoss", xDistanceBoss);
  coinHardLevel = fields.value("coinHardLevel", coinHardLevel);
  coinBossLevel = fields.value("coinBossLevel", coinBossLevel);
}

void GameControllerVorn::SetUp() { ResolveReferences(); }

void GameControllerVorn::ResolveReferences() {
  if (referencesResolved) return;
  referencesResolved = true;
  const nlohmann::json& f = authored;
  auto obj = [&](const char* key) { return SceneRefs::Resolve(this, JsonFields::String(f, key, "")); };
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
  for (const std::string& name : JsonFields::StringList(f, "floorEnemyEntities"))
    floorEnemyEntities.push_back(Template::Load(name));
  for (const std::string& name : JsonFields::StringList(f, "floorItemEntities"))
    floorItemEntities.push_back(Template::Load(name));
  if (std::string t = JsonFields::String(f, "enemyTower", ""); !t.empty()) enemyTower = Template::Load(t);
  if (std::string t = JsonFields::String(f, "playerFloor", ""); !t.empty()) playerFloor = Template::Load(t);
  if (SceneObject* o = obj("player")) player = o->GetComponent<PlayerControllerVorn>();
  if (SceneObject* o = obj("cameraController")) cameraController = o->GetComponent<CameraController>();
  if (SceneObject* o = obj("playerScreenAnim")) {
    screenFigure = o;
    playerScreenAnim = o->GetComponentInChildren<PlayerAnimationController>(true);
  }
  if (SceneObject* o = obj("TowerUpEffect")) TowerUpEffect = o->GetComponent<BattleEffect>();
  if (SceneObject* o = obj("TowerBreakFX")) TowerBreakFX = o->GetComponent<BattleEffect>();
  for (const std::string& path : JsonFields::StringList(f, "listBreakTower"))
    if (SceneObject* o = SceneRefs::Resolve(this, path))
      if (auto* b = o->GetComponent<BreakTower>()) listBreakTower.push_back(b);
  bgAudios = JsonFields::StringList(f, "bgAudios");
  addFloorAudio = JsonFields::String(f, "addFloorAudio", "");
  backgroundBuildCastleAuido = JsonFields::String(f, "backgroundBuildCastleAuido", "");
}

void GameControllerVorn::Start() {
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
}

bool GameControllerVorn::Interactable() const { return player && player->Interactable() && IsPlayingGame; }

void GameControllerVorn::OpenUI(const std::string& name) {
  if (CanvasManager* canvas = CanvasManager::Ins()) canvas->OpenUI(name, {}, 99);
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
  auto covered = [this, serial, finish = std::move(finish)] {
    if (serial != loadSerial) return;
    BuildLevel();
    if (finish) finish();
  };
  auto opened = [this, serial] {
    if (serial == loadSerial) StartPlay();
  };
  if (curtain) {
    curtain->ShowTransition(covered, opened);
  } else {
    covered();
    opened();
  }
}

void GameControllerVorn::BuildLevel() {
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
  if (curMap.MapType == MapType::Vertical) {
    SetVirtualCameraSize(kVerticalCameraSize);
    if (PlayerTowerBase) PlayerTowerBase->transform().SetPosition({0, -4.09f, 0});
    if (PlayerTowerBaseRoof) PlayerTowerBaseRoof->SetActive(false);
  } else {
    if (PlayerTowerBase) PlayerTowerBase->transform().SetPosition(GetPlayerFloorPosition(0));
    if (PlayerTowerBaseRoof) PlayerTowerBaseRoof->SetActive(true);
  }
  PlayNormalGame();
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
  if (player) player->SetPlayerHP(WrapAdd(player->playerHP, 2));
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
  if (!canvas || !canvas->OpenUI(UIConfigVorn::CastlePopup, {}, 99)) {
    Console::LogError("The castle mode cannot open; back to the home screen");
    if (canvas) canvas->OpenUI(UIConfigVorn::HomeMenu, {}, 99);
    return;
  }
  ChangeBattleMusic(backgroundBuildCastleAuido);
  if (NormalGamePlay) NormalGamePlay->SetActive(false);
  if (BuildCastleGamePlay) BuildCastleGamePlay->SetActive(true);
}

void GameControllerVorn::ResetCamera() {
  Camera* cam = cameraController ? cameraController->camera() : nullptr;
  if (cam) cam->transform().SetLocalPosition({0, -0.65f, 0});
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
void GameControllerVorn::WinAim() {
  if (player) player->Win();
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
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  const InforMapVorn* level = data ? data->GetLevel(DynamicLevel()) : nullptr;
  if (!level) Console::LogError("No level record for level " + std::to_string(DynamicLevel()));
  curMap = level ? *level : InforMapVorn{};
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

void GameControllerVorn::PlayNormalGame() {
  SpawnTowers();
  if (playerFirstFloor) {
    if (curMap.MapType == MapType::Vertical)
      playerFirstFloor->transform().SetLocalPosition({0, 0, 0});
    else
      playerFirstFloor->transform().SetPosition(GetPlayerFloorPosition(0));
  }
  if (!bgAudios.empty())
    ChangeBattleMusic(bgAudios[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(bgAudios.size())))]);
  OpenUI(UIConfigVorn::GameplayMenu);
  if (cameraController) cameraController->JumpTo(GetCameraPosition(currentTowerIndex));
  if (DynamicLevel() > 2) OpenUI(UIConfigVorn::SelectWeapon);
  OnLevelLoaded.Invoke();
}

void GameControllerVorn::SpawnTowers() {
  std::vector<std::pair<int32_t, std::string>> targets;
  const bool vertical = curMap.MapType == MapType::Vertical;
  const int towerCount = TotalTowerCount();
  for (int t = 0; t < towerCount; ++t) {
    const TowerFloorDataVorn& tower = curMap.listTowerFloor[static_cast<size_t>(t)];
    const int n = static_cast<int>(tower.listTowerBody.size());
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
        targets.emplace_back(b->targetPriority, b->playTarget);
        b->gameObject()->SetParent(floor->gameObject(), false);
        b->transform().SetLocalScale({3, 3, 3});
        floor->AddEntity(b, static_cast<int>(d.ListInforEntities.size()));
        goals = WrapAdd(goals, 1);
        continue;
      }
      FloorControllerVorn* floor = SpawnFloor(d, t, f, n, false);
      if (!floor) continue;
      if (vertical) {
        floor->ActiveRoof(t == towerCount - 1);
        if (t != 0) floor->IsLocked = true;
      } else {
        floor->ActiveRoof(f >= n - 1);
      }
      for (const EntityDataVorn& e : d.ListInforEntities) {
        TowerEntityController* entity = SpawnEntity(e);
        if (!entity) continue;
        targets.emplace_back(entity->targetPriority, entity->playTarget);
        entity->gameObject()->SetParent(floor->gameObject(), false);
        floor->AddEntity(entity, static_cast<int>(d.ListInforEntities.size()));
        if (e.IsTarget) goals = WrapAdd(goals, 1);
      }
    }
    entityTargets.push_back(goals);
  }
  PlayTarget = GetPlayTarget(targets);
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
  f->SetCompact(curMap.MapType == MapType::Vertical);
  Vec3 at = curMap.MapType == MapType::Vertical ? GetFloorPositionVertical(tower, floor, floorCount)
                                                : GetFloorPosition(tower, floor, bossFloor);
  f->transform().SetPosition(at);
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

Vec3 GameControllerVorn::GetPlayerFloorPosition(int index) const {
  Vec3 p = WorldOf(playerTowerRootPosition);
  return {p.x, p.y + yDistance * static_cast<float>(index), -0.1f * static_cast<float>(index)};
}

// A boss stands xDistanceBoss beyond the tower before it. (Multiplying the boss spacing by the tower's
// index would put the boss of a three-tower level six units past the camera's last stop, off the screen.)
Vec3 GameControllerVorn::GetFloorPosition(int tower, int floor, bool bossFloor) const {
  Vec3 e = WorldOf(enemyTowerRootPosition);
  float x = xDistance * static_cast<float>(tower);
  if (bossFloor && tower > 0) x = xDistance * static_cast<float>(tower - 1) + xDistanceBoss;
  return {e.x + x, e.y + yDistance * static_cast<float>(floor), e.z};
}

Vec3 GameControllerVorn::GetFloorPositionVertical(int tower, int floor, int floorCount) const {
  Vec3 b = WorldOf(PlayerTowerBase);
  int half = floorCount / 2;
  float offset = floorCount % 2 == 1 ? xVerticalDistance * static_cast<float>(half)
                                     : xVerticalDistance * static_cast<float>(half - 1) + xVerticalDistance / 2;
  return {b.x - offset + xVerticalDistance * static_cast<float>(floor), b.y + yDistance * static_cast<float>(tower + 1),
          b.z};
}

Vec3 GameControllerVorn::GetCameraPosition(int tower) const {
  Vec3 c = WorldOf(cameraRootPosition);
  if (curMap.MapType == MapType::Vertical)
    return {c.x, c.y + kVerticalCameraLift + yDistance * static_cast<float>(tower), c.z};
  return {c.x + xDistance * static_cast<float>(tower), c.y, c.z};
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
  cameraController->MoveTo(GetCameraPosition(TotalTowerCount() - 1), 1.5f, [this, serial] {
    if (serial != loadSerial) return;
    DOVirtualDelayedCall(
        0.5f,
        [this, serial] {
          if (serial != loadSerial) return;
          cameraController->MoveTo(GetCameraPosition(currentTowerIndex), 1.0f, [this, serial] {
            if (serial != loadSerial) return;
            IsPlayingGame = true;
            LevelOfferCheck();
          });
        },
        true);
  });
}

void GameControllerVorn::LevelOfferCheck() {
  if (curMap.MapType == MapType::Bonus) OpenUI(UIConfigVorn::AskToPlayBonusPopup);
  if (curMap.MapType == MapType::Hard) OpenUI(UIConfigVorn::AskToPlayHardPopup);
}

void GameControllerVorn::MoveCameraToCurrentTower(std::function<void()> followUp) {
  if (cameraController)
    cameraController->MoveTo(GetCameraPosition(currentTowerIndex), 1.0f, std::move(followUp));
  else if (followUp)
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
  if (curMap.MapType == MapType::Vertical) {
    if (currentTowerIndex < static_cast<int>(entityFloors.size()))
      for (FloorControllerVorn* f : entityFloors[static_cast<size_t>(currentTowerIndex)]) f->IsLocked = false;
    MoveCameraToCurrentTower({});
  } else if (curMap.MapType == MapType::Boss && currentTowerIndex == TotalTowerCount() - 1) {
    if (player) player->isScale = true;
    const int serial = loadSerial;
    MoveCameraToCurrentTower([this, serial] {
      if (serial != loadSerial || !player) return;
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
  if (!preFloor || curMap.MapType == MapType::Vertical) return;
  AddPlayerTower();
  engine().tweens().KillByTag(kRemoveFloorTag);
  PlayBattleSfx(addFloorAudio);
  preFloor->Disapear();
  PlayEffect(TowerUpEffect);
  const int tower = preFloor->TowerIndex;
  if (tower < 0 || tower >= static_cast<int>(entityFloors.size())) return;
  int k = 0;
  for (FloorControllerVorn* f : entityFloors[static_cast<size_t>(tower)]) {
    if (!f->IsActivated) continue;
    DOMove(f->gameObject(), GetFloorPosition(tower, k, false), towerUpTime).SetTag(kRemoveFloorTag);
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
  if (curMap.MapType == MapType::Boss && cameraController) {
    SetVirtualCameraSize(kBossWinCameraSize);
    const int serial = loadSerial;
    cameraController->MoveToBoss({35, 0, 0}, 3.5f, [this, serial, finishWin] {
      if (serial == loadSerial) finishWin();
    });
  } else {
    finishWin();
  }
}

void GameControllerVorn::WinReward() {
  auto* progress = DynamicDataManagerVorn::Ins();
  if (!progress) return;
  const int next = progress->CurLevel();
  int32_t coins = 0;
  switch (curMap.MapType) {
    case MapType::Normal:
      coins = 100;
      break;
    case MapType::Hard:
      coins = next <= 12 ? coinHardLevel : 500;
      break;
    case MapType::Boss:
      coins = coinBossLevel;
      break;
    default:
      break;
  }
  if (coins != 0) progress->AddNumCoin(coins);
}

Routine GameControllerVorn::DelayedWin() {
  co_await WaitForSeconds(3);
  CloseUI(UIConfigVorn::GameplayMenu);
  OpenUI(UIConfigVorn::WinPopup);
  PlayAnimWin();
}

void GameControllerVorn::EndLevel() { levelInPlay = false; }

void GameControllerVorn::Lose() {
  IsPlayingGame = false;
  StartDelayedLose();
}

void GameControllerVorn::StartDelayedLose() {
  if (!levelInPlay) return;
  EndLevel();
  outcome = LevelOutcome::Lost;
  StartCoroutine(DelayedLose());
}

Routine GameControllerVorn::DelayedLose() {
  co_await WaitForSeconds(3);
  CloseUI(UIConfigVorn::GameplayMenu);
  PlayAnimLose();
  OpenUI(UIConfigVorn::LosePopup);
}
