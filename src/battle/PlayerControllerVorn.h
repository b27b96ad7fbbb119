// The hero: owns his power and its label, turns the finger into a choice of floor (drag the hero, release
// over a floor), walks through the floor's entities one after another letting each apply its effect, and
// plays his reactions: attacks, pick-ups, traps, the slide through a sweep floor, the giant smash of a boss
// tower, victory and death.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Event.h"
#include "platform/base/GameContext.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenRef.h"

class HealthTextController;
class FloorControllerVorn;
class TowerEntityController;
class TextRenderer;
class BattleEffect;
class BoxCollider2D;
class PlayerAnimationController;
class RallDog;
class PlayerModel;
class AnimationEventTrigger;

enum class EffectType : int32_t { Health = 0, PowerUp = 1, Attack = 2 };

class PlayerControllerVorn : public Component {
 public:
  // The hero's power; read by all, written through SetPlayerHP.
  int32_t playerHP = 0;
  // Distance kept from an entity when the hero runs to it.
  float interactRange = 0.1f;
  // Seconds during which input is ignored after a drop.
  float timeDelayAnim = 1.75f;
  // Fixed-step time of the last drop.
  double lastTimePlayAnim = 0;
  // Set during the boss smash (and by the game controller just before it): blocks input.
  bool isScale = false;
  bool isAlive = true;
  bool isRunning = false;
  // Only while a sweep floor is being started.
  bool isSliding = false;
  // Local position to return to when a drop is refused.
  Vec3 prePos;
  FloorControllerVorn* currentEnemyFloor = nullptr;
  FloorControllerVorn* standingFloor = nullptr;
  FloorControllerVorn* slidingFloor = nullptr;
  // The entity the hero acts on; it is told OnPassed when the action ends.
  TowerEntityController* passingEntity = nullptr;
  TweenRef hpTween;
  // Layers of the floor touch areas ("StandPoint") and of the background plane ("BGSelect").
  int rayCastMarkFloor = 0;
  int bgMask = 0;
  // The fields every hero shares, one set per game context.
  struct SharedState {
    // Raised at every drop on a floor, by any hero.
    Event<> OnFirstMove;
  };
  static SharedState& State() { return GameContext::Current().Get<SharedState>(); }
  static Event<>& OnFirstMove() { return State().OnFirstMove; }
  // Raised with every attack effect.
  Event<> enemyHit;

  // --- scene references (child paths of the hero, authored) ---
  TextRenderer* playerHPText = nullptr;
  // Where the power label stands for a hero of normal size (it rises while he grows for the boss smash).
  Vec3 labelPlace{};
  bool labelPlaceTaken = false;
  std::vector<BattleEffect*> particleSystems;
  Transform* textStart = nullptr;
  std::string healthTextTemplate = "prefabs/battle/HealthText";
  BattleEffect* smokeParticles = nullptr;
  BattleEffect* playerDieParticles = nullptr;
  PlayerAnimationController* playerAnimationController = nullptr;
  RallDog* ragDoll = nullptr;
  PlayerModel* playerModelController = nullptr;
  AnimationEventTrigger* animationEventTrigger = nullptr;
  // The object scaled to 12 normally and to 36 in the boss smash.
  SceneObject* model = nullptr;
  // A hero without an animated figure (tests, tools) ends each action this long after it starts.
  float actionFallbackSeconds = 0.6f;
  // Sound names.
  std::string grabDown;
  std::vector<std::string> winAudio;
  std::vector<std::string> listLoseAudio;
  std::string openChest;
  std::string breakTower;

  // Not sliding, alive and not running.
  bool Interactable() const { return !isSliding && isAlive && !isRunning; }
  int32_t PlayerHP() const { return playerHP; }
  // The power setter: floating number of the real change, negatives raised to 0, label count-up, and
  // death one second after the power reaches 0.
  void SetPlayerHP(int32_t value);

  // --- set-up and the game controller's calls ---
  void Setup(int32_t startHp, SceneObject* startPos);
  // The model back to its normal scale 12.
  void ResetSizePlayer();
  void ResetScale() { isScale = false; }
  // The giant smash: grow to 36 in 1 s, `callback` at 0.75 s, then strike the boss.
  void AttackBoss(TowerEntityController* bossEntity, std::function<void()> callback);
  void Win();
  void GetPrinces();
  void SetWeapon(int step);
  void GetWeaponAnimAttack(int weaponId);

  // --- the entities' calls: each remembers the entity as the one being passed ---
  void Attack(TowerEntityController* entity);
  void AttackBoss(TowerEntityController* entity);
  void PickUp(TowerEntityController* entity);
  void TrapDame(TowerEntityController* entity);
  void PlayEffect(EffectType type);

  void Die();
  void PlayDieAnimation();
  // Hands the body to physics.
  void TurnOffRagDoll();
  // false: hands the body back to animation.
  void ActiveMain(bool active);
  void Idle();
  void WinAnim();
  void LoseAnim();
  void OpenChest();
  void RemoveWeapon();

  // --- the moves (public for the tools that drive the hero) ---
  // Lands on `floor` and starts on its first entity (or slides through a sweep floor).
  void DropFloor(FloorControllerVorn* floor);
  void Hit(TowerEntityController* entity, bool isBoss);
  // The end of an action (the animation event "Attack").
  void OnEndActing();
  void RunToEntity(TowerEntityController* entity, std::function<void()> finish);
  void SlideFloor(FloorControllerVorn* floor);

  // The pointer's world position: the hit on the background plane, or the raw screen position.
  Vec3 GetMousePosition() const;
  // An action on an entity is under way (from the hit to its end): the finger is ignored until it ends.
  bool Striking() const { return passingEntity != nullptr; }
  // Input is paused after a drop (fixed-step time since the last drop is below timeDelayAnim).
  bool InDropPause() const;
  // Whether the hero waits for the player: alive, not acting, not running or sliding, not smashing.
  bool IsWaitingForInput() const;

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void HandleInput();
  void HandleDrag();
  void PlaceLabel();
  // Chooses the side of his label from which `number` (just set up at the text anchor) rises clear of every
  // label, `finalPower` being what his label counts to, and moves the anchor there; answers whether it did.
  bool PlaceChangeNumber(HealthTextController* number, int32_t finalPower);
  Vec2 ChangeNumberCentre(int side) const;
  // Keeps the anchor of a rising change number on its side of his label.
  void AnchorChangeNumber();
  void HighlightFloor(Vec3 world);
  bool TryDrop(Vec3 world);
  void ReturnLastPosition();
  FloorControllerVorn* FloorAt(Vec3 world) const;
  void PlayRandom(const std::vector<std::string>& clips, int limit);
  void RegisterAnimationEvents();
  void ParticleHit(int index);
  void PlaySfx(const std::string& clip);
  // Remembers the entity being acted on (and, without an animated figure, ends the action after a while).
  void BeginAction(TowerEntityController* entity);

  Fields authored;
  bool dragging = false;
  // The press under way began on a screen control: its release is that control's, never a drop.
  bool pressOnUi = false;
  Vec3 labelHome{0, 0, 0};
  bool labelHomeKnown = false;
  // The side of his label a change number rises on (-1: none rising), its size and the label's width.
  int changeSide = -1;
  Vec2 changeSize{0, 0};
  float changeLabelWidth = 0;
  // The authored rise of a change number (read from the first one), and the short one it makes where the
  // whole rise would cover a label.
  float changeRise = -1;
  static constexpr float kShortRise = 0.15f;
  bool eventsRegistered = false;
  TweenRef hitSequence;
  TweenRef runTween;
  TweenRef smashTween;
  TweenRef deathDelay;
  TweenRef actionFallback;
};
