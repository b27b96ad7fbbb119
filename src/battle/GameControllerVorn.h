// The owner of a level in play: loads it behind the curtain, builds the enemy towers and what stands on
// their floors from the level record, lays them out, counts the goals left on each tower, moves the camera
// from tower to tower, grows the hero's tower as he clears floors, and ends the level with a win (coins,
// win screen) or a loss (lose screen). Also switches between the tower game and the castle mode. What the
// kind of level changes (layout, camera stops, boss smash, offer, coins) it reads from the kind table
// (battle/LevelKinds.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/LevelKinds.h"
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
class TextRenderer;

// How the level in play ended, for the shell and tools; None while it is being played or loaded, and once
// it was left unfinished.
enum class LevelOutcome { None, Won, Lost };

class GameControllerVorn : public UCExtension::Singleton<GameControllerVorn> {
 public:
  // --- the level in play, read by the screens, the app and the entities ---
  InforMapVorn curMap;
  // True while the player may act in the level.
  bool IsPlayingGame = false;
  // The goal line the gameplay screen shows.
  std::string PlayTarget;
  // Towers completed since the game started; never reset (the first level's tutorial reads it).
  int32_t StepCompleteTower = 0;
  // The hero freed a princess in this level (set by the princess; read by the win and castle screens).
  bool isSavePrinces = false;
  // Per tower, its floors in floor order.
  std::vector<std::vector<FloorControllerVorn*>> entityFloors;
  PlayerControllerVorn* player = nullptr;
  CameraController* cameraController = nullptr;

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

  // --- the Hard level's prize (the challenge offer shows what a win will pay) ---
  struct HardPrize {
    int32_t coins = 0;
    int32_t tapes = 0;
  };
  // What winning the Hard level numbered `level` pays, by the reward table a win pays by: the coins always,
  // the tapes only when the challenge was accepted on its offer.
  HardPrize HardLevelPrize(int32_t level) const;
  // The challenge offer was accepted for the level in play: its win pays the prize's tapes too. Ignored on
  // a level of a kind that makes no challenge; every level load forgets it.
  void AcceptChallenge();
  bool ChallengeAccepted() const { return challengeAccepted; }
  // What the last won level paid (coins and tapes), for the win screen to announce; zero before a win.
  HardPrize LastWinPrize() const { return lastWinPrize; }
  // Why the last lost level was lost ("The troll had 21"); empty until a loss names its reason.
  const std::string& LoseReason() const { return loseReason; }
  // Records why the level in play is being lost; the first reason stands.
  void SetLoseReason(std::string reason);
  // Per tower, the goals still to reach; the tower the hero works on; the level's boss (or none); the floors
  // his own tower has grown by in this level.
  const std::vector<int32_t>& GoalsLeft() const { return entityTargets; }
  int CurrentTower() const { return currentTowerIndex; }
  TowerEntityController* Boss() const { return boss; }
  // The boss smash's burst and the breakable scenery, for the views that check the finish.
  BattleEffect* BossBreakEffect() const { return TowerBreakFX; }
  const std::vector<BreakTower*>& BreakableScenery() const { return listBreakTower; }
  const std::vector<RecylableObjectController*>& HeroTowerFloors() const { return playerFloors; }
  // The figure shown in front of the home view in place of the level's hero.
  const SceneObject* ScreenFigure() const { return screenFigure; }

  // --- level commands (the screens) ---
  // Loads the current level behind the curtain; `finish` runs once the new level is built.
  void LoadNewLevel(std::function<void()> finish = {});
  void NextLevel();
  void PreviousLevel();
  void JumpLevel(int level);
  // Leaves the level for another screen: it can end no more, and no end screen of it is still to come.
  void ExitGame();
  // The hero's power doubles (wrapping) / grows by 2, through his power setter.
  void X2Power();
  void PlusPower();
  void SelectNormalGame();
  void SelectBuildCastleGame();
  // Puts the gameplay camera back at its place under its rig for the home and win views.
  void ResetCamera();
  // The home view: nothing of the last level is left in the scene, the camera is back at its authored
  // place, and the home figure stands on top of the hero's tower.
  void ShowHomeScene();
  // The top floor of the hero's tower.
  SceneObject* HeroTowerTop() const { return playerFirstFloor; }
  // Idle on the figure shown in front of the home view.
  void PlayAnimIdle();

  // The weapon the player picked on the weapon roster (catalogue index, -1: none). It is in the hero's hand
  // at the start of every level for the rest of the run; the pick is never stored.
  int CarriedWeapon() const { return carriedWeapon; }
  void CarryWeapon(int weaponIndex);

  // --- calls from the hero and the entities ---
  void SetWeaponAnim(int step);
  void GetWeaponAttackAnim(int weaponID);
  void OpenChestAnim();
  void GetPrincess();
  // One goal of the current tower reached.
  void ReachGameTarget();
  // Flies `key` to the first floor (tower order, then floor order) whose LockId is `lockID` and opens it;
  // with no such floor nothing happens and `finish` never runs.
  void UnlockFloor(const std::string& lockID, SceneObject* key, std::function<void()> finish);
  // Moves a cleared enemy floor into the hero's tower, where the layout has cleared floors join him.
  void RemoveFloor(FloorControllerVorn* preFloor);
  // Hides every floor's wall and plays the tower-break effect at the hero.
  void DoPariclesWhenAttackBoss();
  // End the level, unless it has ended already or was left: the win (coins, the win screen 3 s later) and
  // the loss (the lose screen 3 s later; the hero's death calls this).
  void Win();
  void Lose();

  // --- layout, as the level's kind lays it out ---
  // World position of the hero-tower floor slot `index`.
  Vec3 GetPlayerFloorPosition(int index) const;
  // Where the camera stops for tower `tower`, and its zoom there: the layout's stop, moved and zoomed out
  // as little as it takes for the tower's standing floors and roof to show between the gameplay screen's
  // top bar and bottom buttons.
  Vec3 GetCameraPosition(int tower) const;
  CameraShot CameraShotFor(int tower) const;
  // The same with `standing` floors of the tower standing.
  CameraShot CameraShotFor(int tower, int standing) const;
  // The world boxes of the power labels shown on the enemy floors standing, and the hero's with `withHero`,
  // where they will be once the towers have closed up over the floors cleared.
  std::vector<Rect> PowerLabelBounds(bool withHero) const;
  // How far `floor` still has to move while its tower closes up over a cleared floor (zero when it stands).
  Vec3 SettlingOffset(const FloorControllerVorn* floor) const;
  // Screen pixels per world unit at the zoom of tower `tower`'s own stop, or with `beside` the widest it is
  // seen at in play (from its own stop or, beside it, from the one before); 0 without a camera.
  float LabelScale(int tower, bool beside) const;
  // Whether the floating number `text` covers, or is about to cover, a power label shown now (an enemy's,
  // an item's or the hero's).
  bool NumberCoversLabel(const TextRenderer& text);
  // The goal line from (priority, text) pairs in spawn order: the last pair with priority >= 0 and a
  // non-empty text wins; "Defeat all the enemies" when none does.
  static std::string GetPlayTarget(const std::vector<std::pair<int32_t, std::string>>& targets);

  void ReadFields(const Fields& fields) override;

 protected:
  void SetUp() override;
  void Start() override;
  void Update() override;
  void KeepBossLabelInView();

 private:
  // --- authored layout and reward constants ---
  float yDistance = 2.075f;
  float xDistance = 3;
  float xVerticalDistance = 1.5f;
  float xDistanceBoss = 6;
  // Seconds of every floor-moving and floor-growing tween.
  static inline float towerUpTime = 0.5f;
  int32_t coinHardLevel = RewardTable{}.hard;
  int32_t coinBossLevel = RewardTable{}.boss;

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
  // The kind table's row for curMap, and its layout.
  const LevelKind* kind = &KindOf(MapType::Normal);
  TowerEntityController* boss = nullptr;
  // The boss's number was moved in from the screen's side this frame.
  bool bossLabelMoved = false;
  std::vector<int32_t> entityTargets;
  // (priority, goal text) of what the build has spawned so far, in spawn order, for the goal line.
  std::vector<std::pair<int32_t, std::string>> buildTargets;
  std::vector<RecylableObjectController*> spawnedEntities;
  std::vector<RecylableObjectController*> playerFloors;
  int32_t currentTowerIndex = 0;
  // The power labels shown, gathered for the floating numbers (kept to save allocations).
  std::vector<Rect> shownLabels;

  const TowerLayout& Layout() const { return *kind->layout; }
  // The scene's reference points and the spacing, as they stand now.
  LayoutFrame Frame() const;
  // The entity template for a record type and index (index modulo the list's length, sign kept).
  const Template* GetEntityTemplate(EntityType type, int index) const;
  void ResolveReferences();
  void ResetStates();
  void RecycleObjects();
  // The work behind the covered curtain: recycle, set the hero up, build and lay out the level; at once
  // (no curtain), or over frames: the start, a tower a frame, then the layout (hero tower, music, gameplay
  // screen, camera), the offers and OnLevelLoaded, `finish` and the end screens closed.
  void BuildLevel();
  Routine BuildLevelOverFrames(std::shared_ptr<bool> building, std::function<void()> finish);
  void BeginBuild();
  void SpawnTower(int tower);
  void FinishLayout();
  void OpenOffersAndAnnounce();
  FloorControllerVorn* SpawnFloor(const TowerBodyDataVorn& record, int tower, int floor, int floorCount, bool boss);
  TowerEntityController* SpawnEntity(const EntityDataVorn& record);
  void StartPlay();
  // The screens a level opens of itself as it starts: the weapon choice while it is built (from level 3 on),
  // the offer of its kind once play begins.
  void WeaponOfferCheck();
  void LevelOfferCheck();
  void MoveCameraToCurrentTower(std::function<void()> followUp);
  void AddPlayerTower();
  void WinReward();
  // The reward table with the authored amounts.
  RewardTable Rewards() const;
  void SetVirtualCameraSize(float size);
  void ShowScreenFigure(bool shown);
  void PlayAnimWin();
  void PlayAnimLose();
  void OpenUI(const std::string& name);
  void CloseUI(const std::string& name);
  // The level can end no more: a later goal, win or death comes to nothing.
  void EndLevel();
  // Closes a win or lose screen still up once a new level is built: the level left may have ended behind
  // an advert (a replay or skip paid for while its hero was dying), and its end screen goes with it.
  void CloseEndScreens();
  Routine DelayedWin();
  Routine AfterBossFall(std::function<void()> then);
  // Ends every battle effect still showing, so that none stays behind an end screen or the home view.
  void StopBattleEffects();
  Routine DelayedLose();

  Fields authored;
  bool referencesResolved = false;
  // Bumped at every level load: callbacks of an earlier level's tweens find it changed and do nothing.
  int loadSerial = 0;
  int carriedWeapon = -1;
  LevelOutcome outcome = LevelOutcome::None;
  bool levelInPlay = false;
  // The number of the level built last (the stored level moves on when it is won).
  int32_t playedLevel = 0;
  bool challengeAccepted = false;
  HardPrize lastWinPrize;
  // Where the scene authored the hero's tower and the camera rig, for the home view.
  Vec3 homeTowerBase{};
  Vec3 homeCameraRig{};
  bool homePlacesTaken = false;
  std::string loseReason;
};
