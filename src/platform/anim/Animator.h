// The state-machine animator of a figure: named parameters set by game code, states playing cut-out clips
// on the figure's parts, transitions on parameter conditions and triggers, and clip events delivered to the
// receivers on the same object. Runs in game time after every Update (LateUpdate), so parameters set during
// a frame take effect in that frame; equal fixed steps always give the same poses and events.
// Authored fields: "controller" (asset name, e.g. "anim/controllers/Hero"), "speed" (1), "mirror" (false:
// set for rigs built facing left), "spriteAliases" ({"face": "sprites/hero/face_"}).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/RigPlayback.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

class Animator : public Component {
 public:
  // Multiplies the clip speed of every state; 0 freezes the figure.
  float speed = 1;
  // Raised with every clip event, before the receivers on the object are told.
  Event<const std::string&> onEvent;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return ctrl.get(); }

  // Parameters by name; an unknown name is logged once per animator and ignored (reads answer 0 / false).
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // Enters the state now, from the start of its clip; false (logged) when there is no such state.
  bool Play(const std::string& stateName, float blend = 0);
  bool HasState(const std::string& stateName) const;
  // Name of the state playing (the default state before the first step).
  const std::string& CurrentStateName() const;
  // Name of the clip the current state plays (empty when it has none).
  const std::string& CurrentClipName() const;
  // Seconds into the current state's clip, and elapsed time in clip lengths.
  float StateTime() const { return playback.Time(); }
  float NormalizedTime() const { return playback.NormalizedTime(); }

  // One step of dt game seconds: a transition if one holds, clip time, pose, then the events crossed.
  void Evaluate(float dt);
  // Back to the default state and the parameters' defaults, the parts to their rest pose.
  void ResetToDefault();

  bool Mirror() const { return playback.mirror; }
  void SetMirror(bool m) { playback.mirror = m; }
  std::map<std::string, std::string>& SpriteAliases() { return playback.spriteAliases; }

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int Param(const std::string& name, AnimatorParameterType type) const;
  bool ConditionHolds(const AnimatorCondition& c) const;
  bool TryTransition();
  void Enter(int state, float blend);

  std::shared_ptr<const AnimatorController> ctrl;
  std::string controllerAsset;
  std::vector<float> values;
  int current = -1;
  std::string clipName;
  std::vector<std::string> pendingEvents;
  RigPlayback playback;
  mutable std::set<std::string> warned;
};
