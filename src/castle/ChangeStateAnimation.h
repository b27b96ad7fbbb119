// The switch between a castle figure's three looks: dancing (one of the floor's dances, 0 being the boxing
// of the ring), standing idle, and hanging from the finger while dragged. It drives the figure's
// state-machine animator through three named parameters and one trigger.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

class Animator;

enum class CharacterDanceState : int32_t { Dance = 0, Idle = 1, Drag = 2 };

// Names of the figure animator's parameters.
struct DanceAnimationKey {
  static inline const std::string DanceState = "DanceState";        // int: the dance number
  static inline const std::string StateType = "StateType";          // int: a CharacterDanceState
  static inline const std::string IdleType = "IdleType";            // int: declared by the animator, never set
  static inline const std::string OnChangeState = "OnChangeState";  // trigger
};

class ChangeStateAnimation : public Component {
 public:
  // The dance every figure plays when the Q test key is pressed.
  static constexpr int kTestKeyDance = 3;

  // The figure's animator: authored as "animator", a node path below this object ("" for this object);
  // without one, the first animator in the children.
  Animator* animator = nullptr;
  CharacterDanceState currentState = CharacterDanceState::Idle;

  // currentState = state; "StateType" = state; fires "OnChangeState".
  void ChangeAnimation(CharacterDanceState state);
  // "DanceState" = n, then the dance state.
  void Dance(int n);
  void Idle() { ChangeAnimation(CharacterDanceState::Idle); }
  void Drag() { ChangeAnimation(CharacterDanceState::Drag); }
  // The dance number last set on the animator (0 when it has none).
  int DanceNumber() const;

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Resolve();
  std::string animatorPath;
  bool resolved = false;
};
