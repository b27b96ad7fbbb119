// The owner of a level in play: loads it behind the curtain, builds the enemy towers and what stands on
// their floors from the level record, lays them out, counts the goals left on each tower, moves the camera
// from tower to tower, grows the hero's tower as he clears floors, and ends the level with a win (coins,
// win screen) or a loss (lose screen). Also switches between the tower game and the castle mode.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "platform/scene/Template.h"
#include "progress/LevelData.h"

class PlayerControllerVorn;
class CameraController;
class FloorControllerVorn;
class TowerEntityController;
class RecylableObjectController;
class BattleEffect;
class BreakTower;
class PlayerAnimationController;

// How the level in play ended, for the shell and tools; None while it is being played or loaded.
enum class LevelOutcome { None, Won, Lost };

class GameControllerVorn : public UCExtension::Singleton<GameControllerVorn> {
 public:
  // --- layout and reward constants ---
  float yDistance = 2.075f;
  float xDistance = 3;
  float xVerticalDistance = 1.5f;
  float xDistanceBoss = 6;
  // Seconds of every floor-moving and floor-growing tween.
  static inline float towerUpTime = 0.5f;
  // A vertical level's tower stands tall in the middle: a little wider view, raised a little, keeps its top
  // row clear of the gameplay screen's top bar and its base clear of the bottom buttons.
  static constexpr float kVerticalCameraSize = 8;
  static constexpr float kVerticalCameraLift = 1.3f;
  int32_t coinHardLevel = 200;
  int32_t coinBossLevel = 300;

  // --- scene references (authored as paths from the scene root, templates as asset names) ---
  SceneObject* PlayerTowerBase = nullptr;
  SceneObject* PlayerTowerBaseRoof = nullptr;
  SceneObject* playerTowerRootPosition = nullptr;
  SceneObject* enemyTowerRootPosition = nullptr;
  SceneObject* cameraRootPosition = nullptr;
  SceneObject* playerStartPosition = nullptr;
  SceneObject* playerFirstFloor = nullptr;
  SceneObject* floorsParent = nullptr;
  std::vector<std::shared_ptr<const Template>> floorEnemyEntities;
  std::vector<std::shared_ptr<const Template>> floorItemEntities;
  std::shared_ptr<const Template> enemyTower;
  std::shared_ptr<const Template> playerFloor;
  PlayerControllerVorn* player = nullptr;
  CameraController* cameraController = nullptr;
  PlayerAnimationController* playerScreenAnim = nullptr;
  SceneObject* screenFigure = nullptr;  // the object carrying playerScreenAnim's figure
  BattleEffect* TowerUpEffect = nullptr;
  BattleEffect* TowerBreakFX = nullptr;
  std::vector<BreakTower*> listBreakTower;
  std::vector<std::string> bgAudios;
  std::string addFloorAudio;
  std::string backgroundBuildCastleAuido;
  SceneObject* NormalGamePlay = nullptr;
  SceneObject* BuildCastleGamePlay = nullptr;

  // --- level state ---
  InforMapVorn curMap;
  bool IsPlayingGame = false;
  std::string PlayTarget;
  TowerEntityController* boss = nullptr;
  std::vector<int32_t> entityTargets;
  std::vector<std::vector<FloorControllerVorn*>> entityFloors;
  std::vector<RecylableObjectController*> spawnedEntities;
  std::vector<RecylableObjectController*> playerFloors;
  int32_t currentTowerIndex = 0;
  // Towers completed since the game started; never reset.
  int32_t StepCompleteTower = 0;
  bool isSavePrinces = false;

  // --- events ---
  // After a level has been built, before the curtain opens.
  Event<> OnLevelLoaded;
  // A tower's goals reached zero (its index).
  Event<int32_t> OnCompleteTower;
  Event<> OnCompleteTutorial;

  // --- derived values ---
  int TotalTowerCount() const { return static_cast<int>(curMap.listTowerFloor.size()); }
  PlayerControllerVorn* Player() const { return player; }
  // The hero is not sliding, alive and not running, and the level is being played.
  bool Interactable() const;
  LevelOutcome Outcome() const { return outcome; }
  // From a level's load until it is won, lost or left: only then can it still end.
  bool LevelInPlay() const { return levelInPlay; }

  // --- level commands ---
  // Loads the current level behind the curtain; `finish` runs once the new level is built.
  void LoadNewLevel(std::function<void()> finish = {});
  void NextLevel();
  void PreviousLevel();
  void JumpLevel(int level);
  void ExitGame();
  // The hero's power doubles (wrapping) / grows by 2, through his power setter.
  void X2Power();
  void PlusPower();
  void SelectNormalGame();
  void SelectBuildCastleGame();
  // Puts the gameplay camera at local position (0, −0.65, 0) under its rig.
  void ResetCamera();
  // Idle, Win and Lose on the figure shown behind the home, win and lose screens.
  void PlayAnimIdle();
  void PlayAnimWin();
  void PlayAnimLose();

  // The weapon the player picked on the weapon roster (catalogue index, -1: none). It is in the hero's hand
  // at the start of every level for the rest of the run; the pick is never stored.
  int CarriedWeapon() const { return carriedWeapon; }
  void CarryWeapon(int weaponIndex);

  // --- calls from the hero and the entities ---
  void SetWeaponAnim(int step);
  void GetWeaponAttackAnim(int weaponID);
  void OpenChestAnim();
  void GetPrincess();
  void WinAim();
  // One goal of the current tower reached.
  void ReachGameTarget();
  // Flies `key` to the first floor (tower order, then floor order) whose LockId is `lockID` and opens it;
  // with no such floor nothing happens and `finish` never runs.
  void UnlockFloor(const std::string& lockID, SceneObject* key, std::function<void()> finish);
  // Moves a cleared enemy floor into the hero's tower (not in a Vertical level).
  void RemoveFloor(FloorControllerVorn* preFloor);
  // Hides every floor's wall and plays the tower-break effect at the hero.
  void DoPariclesWhenAttackBoss();
  void Win();
  void Lose();
  // Starts the 3 s wait before the lose screen (the hero's death calls this too).
  void StartDelayedLose();

  // --- layout ---
  // The entity template for a record type and index (index modulo the list's length, sign kept).
  const Template* GetEntityTemplate(EntityType type, int index) const;
  Vec3 GetPlayerFloorPosition(int index) const;
  Vec3 GetFloorPosition(int tower, int floor, bool boss) const;
  // The Vertical layout: row `tower` of `floorCount` floors, centred on the hero's tower base.
  Vec3 GetFloorPositionVertical(int tower, int floor, int floorCount) const;
  Vec3 GetCameraPosition(int tower) const;
  // The goal line from (priority, text) pairs in spawn order: the last pair with priority >= 0 and a
  // non-empty text wins; "Defeat all the enemies" when none does.
  static std::string GetPlayTarget(const std::vector<std::pair<int32_t, std::string>>& targets);

  void ReadFields(const nlohmann::json& fields) override;

 protected:
  void SetUp() override;
  void Start() override;
  void Update() override;

 private:
  void ResolveReferences();
  void ResetStates();
  void RecycleObjects();
  // The work behind the covered curtain: recycle, set the hero up, build and lay out the level.
  void BuildLevel();
  void PlayNormalGame();
  void SpawnTowers();
  FloorControllerVorn* SpawnFloor(const TowerBodyDataVorn& record, int tower, int floor, int floorCount, bool boss);
  TowerEntityController* SpawnEntity(const EntityDataVorn& record);
  void StartPlay();
  void LevelOfferCheck();
  void MoveCameraToCurrentTower(std::function<void()> followUp);
  void AddPlayerTower();
  void WinReward();
  void SetVirtualCameraSize(float size);
  void ShowScreenFigure(bool shown);
  void OpenUI(const std::string& name);
  void CloseUI(const std::string& name);
  // The level can end no more: a later goal, win or death comes to nothing.
  void EndLevel();
  Routine DelayedWin();
  Routine DelayedLose();

  nlohmann::json authored;
  bool referencesResolved = false;
  // Bumped at every level load: callbacks of an earlier level's tweens find it changed and do nothing.
  int loadSerial = 0;
  int carriedWeapon = -1;
  LevelOutcome outcome = LevelOutcome::None;
  bool levelInPlay = false;
};
