// The state machine of a figure and its playback.
#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {
// Runs a figure through the states of a read-only controller: game code writes parameter values,
// then each step takes at most one transition, advances the clip and poses the parts. Parameters
// of all types sit in one float vector, indexed like the controller's parameter list, so setters,
// conditions and variant choice meet there. A state index of -1 means that nothing has been
// entered yet, and the next step then enters the default state. A controller has to be set first:
// without one, a step does nothing and parameter calls find no parameter.
const std::string kNoName;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}
}  // namespace

// Rebuilds the values in the controller's own parameter order, because conditions and states carry
// indices that are applied straight to this vector.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  ctrl = std::move(controller);
  values.clear();
  current = -1;
  clipName.clear();
  if (!ctrl) return;
  for (const auto& p : ctrl->Parameters()) values.push_back(p.defaultValue);
}

// Gives the index into the values, or -1 when the name is unknown or its type does not fit.
// Setters then do nothing and getters answer 0 or false.
int Animator::Param(const std::string& name, AnimatorParameterType type) const {
  int i = ctrl ? ctrl->FindParameter(name) : -1;
  // An Int request accepts a Float parameter and the other way round, while Bool and Trigger must
  // match exactly: SetBool on a Trigger is refused.
  bool typeOk = i >= 0 && (ctrl->Parameters()[static_cast<size_t>(i)].type == type ||
                           // integers and floats read each other, as authored numbers do
                           (type != AnimatorParameterType::Trigger && type != AnimatorParameterType::Bool &&
                            ctrl->Parameters()[static_cast<size_t>(i)].type != AnimatorParameterType::Trigger &&
                            ctrl->Parameters()[static_cast<size_t>(i)].type != AnimatorParameterType::Bool));
  if (i < 0 || !typeOk) {
    // The insert succeeds once per name, so a getter polled each frame logs a single line. The key
    // is the name alone: a second misuse of it with another type stays silent.
    if (warned.insert(name).second) {
      std::string owner = gameObject() ? gameObject()->name() : std::string("?");
      Console::LogWarning("Animator on " + owner + ": no " + TypeName(type) + " parameter \"" + name + "\"");
    }
    return -1;
  }
  return i;
}

void Animator::SetInteger(const std::string& name, int value) {
  int i = Param(name, AnimatorParameterType::Int);
  // Integers are stored as floats, exact up to 16777216 in magnitude; beyond that neighbouring
  // values can fall together.
  if (i >= 0) values[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& name) const {
  int i = Param(name, AnimatorParameterType::Int);
  // Reading a Float parameter this way cuts off the fraction: 2.7 answers 2 and -2.7 answers -2.
  return i >= 0 ? static_cast<int>(values[static_cast<size_t>(i)]) : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  int i = Param(name, AnimatorParameterType::Float);
  if (i >= 0) values[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(const std::string& name) const {
  int i = Param(name, AnimatorParameterType::Float);
  return i >= 0 ? values[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  int i = Param(name, AnimatorParameterType::Bool);
  if (i >= 0) values[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && values[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Trigger);
  if (i >= 0) values[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Trigger);
  if (i >= 0) values[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  int i = Param(name, AnimatorParameterType::Trigger);
  return i >= 0 && values[static_cast<size_t>(i)] != 0;
}

bool Animator::HasState(const std::string& stateName) const { return ctrl && ctrl->FindState(stateName) >= 0; }

// Bypasses transitions: no condition is tested and triggers that are set stay set. Playing the
// current state again restarts its clip.
bool Animator::Play(const std::string& stateName, float blend) {
  int s = ctrl ? ctrl->FindState(stateName) : -1;
  if (s < 0) {
    std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    Console::LogError("Animator on " + owner + ": no state \"" + stateName + "\"");
    return false;
  }
  Enter(s, blend);
  return true;
}

const std::string& Animator::CurrentStateName() const {
  if (!ctrl) return kNoName;
  // The default index is valid even for a controller authored without states, since reading adds
  // an empty one.
  int s = current >= 0 ? current : ctrl->DefaultState();
  return ctrl->States()[static_cast<size_t>(s)].name;
}

const std::string& Animator::CurrentClipName() const { return clipName; }

// Needs a controller and a valid state index. The clip is chosen here once, so a later change of
// the variant parameter has no effect until the state is entered again.
void Animator::Enter(int state, float blend) {
  current = state;
  const AnimatorState& st = ctrl->States()[static_cast<size_t>(state)];
  const std::string* name = &st.clip;
  if (st.variantParameter >= 0) {
    // With clips for 0 and 1, a value of 1 picks the second, while 5 finds no entry and keeps the
    // state's own clip.
    auto it = st.variantClips.find(static_cast<int>(values[static_cast<size_t>(st.variantParameter)]));
    if (it != st.variantClips.end()) name = &it->second;
  }
  clipName = *name;
  // A state without a clip, or with one the library lacks, passes null on; the parts then fade
  // back to rest.
  const AnimationClip* clip = clipName.empty() ? nullptr : ctrl->Library().Find(clipName);
  // The root must be in place before Start, which looks up the parts beneath it.
  if (playback.Root() != gameObject()) playback.SetRoot(gameObject());
  playback.Start(clip, blend, st.loopOverride);
}

// Equality compares floats exactly, which suits whole numbers; a computed fraction may miss its
// threshold.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  float v = values[static_cast<size_t>(c.parameter)];
  switch (c.mode) {
    case ConditionMode::If:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
    case ConditionMode::Equals:
      return v == c.threshold;
    case ConditionMode::NotEqual:
      return v != c.threshold;
    case ConditionMode::Greater:
      return v > c.threshold;
    case ConditionMode::Less:
      return v < c.threshold;
  }
  return false;
}

// The first transition that holds wins, so list order is priority. A trigger tested by a rejected
// transition stays set and can still be used in a later step.
bool Animator::TryTransition() {
  for (const AnimatorTransition& t : ctrl->Transitions()) {
    if (t.from >= 0 && t.from != current) continue;
    // Without this test, an any-state transition whose conditions keep holding would restart its
    // own target at every step.
    if (t.from < 0 && t.to == current && !t.canTransitionToSelf) continue;
    // Exit time is measured in clip lengths: 1.0 on a half-second clip waits for 0.5 seconds of
    // clip time. A state with no clip stays at 0 and does not reach a positive exit time.
    if (t.hasExitTime && playback.NormalizedTime() < t.exitTime) continue;
    bool holds = true;
    for (const AnimatorCondition& c : t.conditions)
      if (!ConditionHolds(c)) {
        holds = false;
        break;
      }
    if (!holds) continue;
    // Triggers are used up by the transition that tested them.
    for (const AnimatorCondition& c : t.conditions)
      if (ctrl->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
        values[static_cast<size_t>(c.parameter)] = 0;
    Enter(t.to, t.blend);
    return true;
  }
  return false;
}

void Animator::Evaluate(float dt) {
  if (!ctrl) return;
  // The default state is entered before transitions are tried, so a trigger set before the first
  // step can leave it within that same step.
  if (current < 0) Enter(ctrl->DefaultState(), 0);
  TryTransition();
  // Looked up after the transition, so that the step runs at the speed of the state just entered.
  const AnimatorState& st = ctrl->States()[static_cast<size_t>(current)];
  pendingEvents.clear();
  // A negative animator speed counts as 0. The scaled time also drives the blend: dt 0.02 at speed
  // 2 in a state of speed 1.2 advances both by 0.048, and speed 0 halts fades too.
  playback.Advance(dt * (speed > 0 ? speed : 0) * st.speed, pendingEvents);
  // The pose is written before events go out, so handlers find the parts where this step puts
  // them.
  playback.Apply();
  if (pendingEvents.empty()) return;
  // Handlers may set parameters, play states or even evaluate again: deliver a copy.
  std::vector<std::string> events;
  events.swap(pendingEvents);
  DispatchAnimationEvents(gameObject(), onEvent, events);
}

void Animator::ResetToDefault() {
  if (!ctrl) return;
  playback.RestoreRest();
  // Both lists have the same length, because the values are filled from this controller's
  // parameters when it is set.
  for (size_t i = 0; i < values.size(); ++i) values[i] = ctrl->Parameters()[i].defaultValue;
  current = -1;
  clipName.clear();
}

void Animator::Awake() {
  // A controller already set by code takes precedence over the authored asset name.
  if (!ctrl && !controllerAsset.empty()) SetController(AnimatorController::Load(controllerAsset));
}

// A figure shown again (a pooled enemy spawned anew, the ragdoll handing it back) starts over, as it would
// when first created.
void Animator::OnEnable() { ResetToDefault(); }

void Animator::LateUpdate() { Evaluate(engine().time().deltaTime); }

void Animator::ReadFields(const Fields& f) {
  // The present value serves as the fallback, so a field left out keeps what code has set.
  controllerAsset = f.String("controller", controllerAsset);
  speed = f.Float("speed", speed);
  playback.mirror = f.Bool("mirror", playback.mirror);
  // Authored aliases are added to those set in code; a bad entry is skipped.
  std::map<std::string, std::string> aliases;
  f.Read("spriteAliases", aliases);
  // An authored alias replaces one set in code under the same prefix.
  for (auto& [from, to] : aliases) playback.spriteAliases[from] = to;
}
