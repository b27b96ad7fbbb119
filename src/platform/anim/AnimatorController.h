// The state machine an Animator runs, authored as JSON (assets/anim/controllers/<name>.json): parameters
// (integers, floats, bools, triggers), states that play clips of a library, and transitions taken when their
// conditions hold — from one state, or from any state — optionally only once the state's clip has played to
// an exit time. A state may pick its clip by an integer parameter when it is entered (attack variants).
//   {"library": "anim/humanoid", "defaultState": "Idle",
//    "parameters": [{"name": "StateType", "type": "Int"}, {"name": "OnChangeState", "type": "Trigger"}],
//    "states": [{"name": "Idle", "clip": "idle"},
//               {"name": "Attack", "clip": "attack_jab", "speed": 1.2,
//                "variants": {"parameter": "AttackType", "clips": {"0": "attack_jab", "1": "attack_hook"}}}],
//    "transitions": [{"from": "Any", "to": "Attack", "when": [["OnChangeState"], ["StateType", "==", 1]]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1.0, "blend": 0.1}]}
// Condition forms: [trigger] or [bool] (set / true), [bool, false], [param, op, number] with op one of
// "==", "!=", ">", "<". Transitions from "Any" are tried first, then those of the current state, in order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationLibrary.h"

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  std::string clip;           // the clip, or the fallback when a variant is missing
  int variantParameter = -1;  // integer parameter choosing the clip on entry, or -1
  std::map<int, std::string> variantClips;
  float speed = 1;
  int loopOverride = -1;  // -1: the clip's own setting, 0: once, 1: loop
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // in clip lengths
  float blend = 0.08f;
  bool canTransitionToSelf = true;  // any-state transitions only
};

class AnimatorController {
 public:
  // The controller under the asset name, loaded once and cached; missing or broken data is logged and answers
  // a controller with a single empty state.
  static std::shared_ptr<const AnimatorController> Load(const std::string& assetName);
  // From JSON in memory (tests, generated content); not cached. `library` overrides the authored library.
  static std::shared_ptr<const AnimatorController> FromJson(const std::string& assetName, const nlohmann::json& j,
                                                            std::shared_ptr<const AnimationLibrary> library = nullptr);
  static void ClearCache();

  const std::string& assetName() const { return asset; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  const std::vector<AnimatorState>& States() const { return states; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
  int DefaultState() const { return defaultState; }
  const AnimationLibrary& Library() const { return *library; }

  int FindParameter(const std::string& name) const;
  int FindState(const std::string& name) const;

 private:
  void ReadParameters(const nlohmann::json& j);
  void ReadStates(const nlohmann::json& j);
  void ReadTransitions(const nlohmann::json& j);
  bool ReadCondition(const nlohmann::json& c, AnimatorCondition& out) const;

  std::string asset;
  std::shared_ptr<const AnimationLibrary> library;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // any-state ones first, each group in authored order
  int defaultState = 0;
};
