// Names shared by the hero's animation controller, the figures' state machines and the rig animations: the
// hero's states and animator parameters, and the animation names under which screen figures are animated.
#pragma once

#include <cstdint>

// The hero's animator states, written to the integer "StateType". Values are authored in the controllers.
enum class CharacterAnimState : int32_t {
  Idle = 0,
  Attack = 1,
  Win = 2,
  Lose = 3,
  Move = 4,
  Run = 5,
  Drag = 6,
  Break = 7,
  OpenChest = 8,
  Combo = 9,
};

// Parameter names of the hero's animator.
struct CharacterAnimationKey {
  static constexpr const char* AttackType = "AttackType";
  static constexpr const char* StateType = "StateType";
  static constexpr const char* IdleType = "IdleType";
  static constexpr const char* MoveType = "MoveType";
  static constexpr const char* OnChangeState = "OnChangeState";
  static constexpr const char* ComboType = "ComboType";
  // Whether a weapon is in hand: the same variant numbers then play the weapon's strikes instead of punches.
  static constexpr const char* Armed = "Armed";
};

// Steps of the hero's Move state.
struct CharacterMoveType {
  static constexpr int32_t TrapShock = 1;
  static constexpr int32_t SweepSlide = 2;
  static constexpr int32_t PickUp = 3;
};

// Names of the rig animations of figures played by name (RigPlayer); every figure library answers them.
struct AnimationKeysDataVorn {
  static constexpr const char* Attack = "atk";
  static constexpr const char* EnemyAttack = "attack";
  static constexpr const char* HappyLock = "happy2";
  static constexpr const char* PrinceIdleLock = "idle2";
  static constexpr const char* PrinceIdle = "idle";
  static constexpr const char* Happy = "happy";
  static constexpr const char* Die = "die";
  static constexpr const char* PlayerDie = "Die";
  static constexpr const char* Win = "win";
  static constexpr const char* Idle = "idle";
  static constexpr const char* AttackAll = "slide";
  static constexpr const char* TeleportDown = "TeleportDown";
  static constexpr const char* TeleportUp = "TeleportUp";
  static constexpr const char* CollectItem = "CollectItem";
  static constexpr const char* AttackWrench = "AttackWrench";
  static constexpr const char* AttackTap = "AttackTap";
  static constexpr const char* AttackHammer = "AttackHammer";
  static constexpr const char* AttackNormal = "AttackNormal";
  static constexpr const char* AttackSaw = "AttackSaw";
  static constexpr const char* ShockElectric = "ShockElectric";
  static constexpr const char* ElectricDie = "ElectricDie";
  static constexpr const char* Victory = "Victory";
  static constexpr const char* Run = "Run";
  static constexpr const char* Hurt = "Hurt";
  static constexpr const char* Defeat = "die";
  static constexpr const char* BossAttack = "attack";
  static constexpr const char* BossDefense = "defeat";
};
