// Reading of animator state machines.
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

namespace {
// Turns JSON into state machines and keeps those loaded by asset name in a process-wide cache, so
// that animators naming the same asset share one. Reading follows a fixed order, since names are
// resolved to indices as they are met: states look up parameters and clips, transitions look up
// states and parameters, and the default state comes last. Bad entries are logged and dropped
// while the rest is kept. The result has at least one state, which lets animators index the
// default state without a check.
std::map<std::string, std::shared_ptr<const AnimatorController>>& ControllerCache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

// Type names are case-sensitive. An unknown one returns false and leaves the output as it was.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
  if (s == "Int")
    out = AnimatorParameterType::Int;
  else if (s == "Float")
    out = AnimatorParameterType::Float;
  else if (s == "Bool")
    out = AnimatorParameterType::Bool;
  else if (s == "Trigger")
    out = AnimatorParameterType::Trigger;
  else
    return false;
  return true;
}
}  // namespace

// A missing asset is cached too, as an empty controller, so the error is logged once and later
// calls answer from the cache. Picking up an asset that appears afterwards takes a ClearCache
// first.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& assetName) {
  auto& cache = ControllerCache();
  auto it = cache.find(assetName);
  if (it != cache.end()) return it->second;
  const nlohmann::json* j = nullptr;
  // With no engine running the pointer stays null and the asset counts as missing.
  if (Engine* engine = Engine::Current()) j = engine->assets().LoadJson(assetName);
  std::shared_ptr<const AnimatorController> c;
  if (j) {
    c = FromJson(assetName, *j);
  } else {
    Console::LogError("AnimatorController: missing controller " + assetName);
    // An empty object keeps the log to one line, because the complaint about a missing library is
    // skipped for an empty root.
    c = FromJson(assetName, nlohmann::json::object());
  }
  cache[assetName] = c;
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const std::string& assetName,
                                                                       const nlohmann::json& j,
                                                                       std::shared_ptr<const AnimationLibrary> lib) {
  auto c = std::make_shared<AnimatorController>();
  c->asset = assetName;
  if (!j.is_object()) Console::LogError(assetName + ": a controller must be an object");
  // Anything but an object is replaced by an empty one, so the lookups below simply find nothing.
  // The conditional yields a temporary, which the reference keeps alive to the end of the
  // function.
  const nlohmann::json& root = j.is_object() ? j : nlohmann::json::object();
  if (lib) {
    c->library = std::move(lib);
  } else if (root.contains("library") && root["library"].is_string()) {
    c->library = AnimationLibrary::Load(root["library"].get<std::string>());
  } else {
    if (!root.empty()) Console::LogError(assetName + ": no clip library");
    // An empty library stands in, because clip checks and Library() dereference the pointer
    // without a test.
    c->library = AnimationLibrary::FromJson(assetName, nlohmann::json::object());
  }
  if (root.contains("parameters")) c->ReadParameters(root["parameters"]);
  if (root.contains("states")) c->ReadStates(root["states"]);
  // Keeps the default index 0 valid when no state was read. It comes before the transitions and
  // the default state so that both can resolve against the final list.
  if (c->states.empty()) c->states.push_back(AnimatorState{"Empty", "", -1, {}, 1, -1});
  if (root.contains("transitions")) c->ReadTransitions(root["transitions"]);
  if (root.contains("defaultState")) {
    // A value that is not a string is treated like an unknown name: it is logged, and the first
    // state remains the default.
    int s = root["defaultState"].is_string() ? c->FindState(root["defaultState"].get<std::string>()) : -1;
    if (s < 0)
      Console::LogError(assetName + ": unknown default state " + root["defaultState"].dump());
    else
      c->defaultState = s;
  }
  return c;
}

// Animators holding a controller keep it alive through their shared pointer; just the cache's
// references go.
void AnimatorController::ClearCache() { ControllerCache().clear(); }

// The index stays good for the controller's life, as parameters are only appended while reading.
// Names are unique because duplicates are refused.
int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::ReadParameters(const nlohmann::json& j) {
  if (!j.is_array()) {
    Console::LogError(asset + ": \"parameters\" must be a list");
    return;
  }
  for (const auto& p : j) {
    AnimatorParameter param;
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
      Console::LogError(asset + ": bad parameter " + p.dump());
      continue;
    }
    param.name = p["name"].get<std::string>();
    // A parameter without a type is an Int.
    std::string type = Fields(p, asset, param.name).String("type", "Int");
    if (!ParseType(type, param.type)) {
      Console::LogError(asset + ": parameter " + param.name + " has unknown type " + type);
      continue;
    }
    // Defaults become floats like the live values: true gives 1, false 0 and 2.5 stays 2.5. Other
    // kinds, such as a string, are ignored and leave 0.
    if (p.contains("default")) {
      const auto& d = p["default"];
      if (d.is_boolean())
        param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
      else if (d.is_number())
        param.defaultValue = d.get<float>();
    }
    // The first declaration wins; a second one would be unreachable by name.
    if (FindParameter(param.name) >= 0) {
      Console::LogError(asset + ": parameter " + param.name + " declared twice");
      continue;
    }
    parameters.push_back(param);
  }
}

// Needs the library and the parameters read beforehand, since clips and variant parameters are
// checked against them here.
void AnimatorController::ReadStates(const nlohmann::json& j) {
  if (!j.is_array()) {
    Console::LogError(asset + ": \"states\" must be a list");
    return;
  }
  for (const auto& s : j) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      Console::LogError(asset + ": bad state " + s.dump());
      continue;
    }
    AnimatorState st;
    st.name = s["name"].get<std::string>();
    const Fields sf(s, asset, st.name);
    sf.Read("clip", st.clip);
    sf.Read("speed", st.speed);
    // Clips do not run backwards: a negative speed holds the state at its first moment.
    if (st.speed < 0) st.speed = 0;
    // The override stays at -1, the clip's own setting, unless a value is read.
    if (bool loop = false; sf.Read("loop", loop)) st.loopOverride = loop ? 1 : 0;
    if (s.contains("variants")) {
      const auto& v = s["variants"];
      std::string param = sf.Object("variants").String("parameter", "");
      // With an unknown parameter the state is still kept; the index of -1 makes it play its plain
      // clip.
      st.variantParameter = FindParameter(param);
      if (st.variantParameter < 0)
        Console::LogError(asset + "/" + st.name + ": variants by unknown parameter " + param);
      if (v.is_object() && v.contains("clips") && v["clips"].is_object()) {
        for (auto it = v["clips"].begin(); it != v["clips"].end(); ++it) {
          const std::string& key = it.key();
          char* end = nullptr;
          long value = std::strtol(key.c_str(), &end, 10);
          // The key must be a number to its last character: "12" and "-1" pass, "1a" stops at the
          // letter and is refused. The empty key needs its own test, because there the parse ends
          // at the terminator as well.
          if (key.empty() || *end != '\0' || !it.value().is_string()) {
            Console::LogError(asset + "/" + st.name + ": bad variant " + key);
            continue;
          }
          st.variantClips[static_cast<int>(value)] = it.value().get<std::string>();
        }
      }
    }
    // This only reports. A state whose clip is absent is kept and can be entered, but plays
    // nothing.
    auto check = [&](const std::string& clipName) {
      if (!clipName.empty() && !library->Find(clipName))
        Console::LogError(asset + "/" + st.name + ": clip " + clipName + " is not in " + library->assetName());
    };
    check(st.clip);
    for (auto& [k, name] : st.variantClips) check(name);
    if (FindState(st.name) >= 0) {
      Console::LogError(asset + ": state " + st.name + " declared twice");
      continue;
    }
    states.push_back(std::move(st));
  }
}

// On false the output may be half filled, so the caller has to discard it.
bool AnimatorController::ReadCondition(const nlohmann::json& c, AnimatorCondition& out) const {
  if (!c.is_array() || c.empty() || !c[0].is_string()) return false;
  out.parameter = FindParameter(c[0].get<std::string>());
  if (out.parameter < 0) return false;
  AnimatorParameterType type = parameters[static_cast<size_t>(out.parameter)].type;
  if (c.size() == 1) {
    // A bare name asks whether something is set, which has meaning for triggers and bools; numbers
    // need an operator.
    if (type != AnimatorParameterType::Trigger && type != AnimatorParameterType::Bool) return false;
    out.mode = ConditionMode::If;
    return true;
  }
  if (c.size() == 2 && c[1].is_boolean()) {
    if (type != AnimatorParameterType::Bool && type != AnimatorParameterType::Trigger) return false;
    // For a trigger, false means that the transition holds while the trigger is not set.
    out.mode = c[1].get<bool>() ? ConditionMode::If : ConditionMode::IfNot;
    return true;
  }
  if (c.size() == 3 && c[1].is_string() && c[2].is_number()) {
    // ["StateType", "==", 1] on an Int parameter becomes Equals with threshold 1; the same form on
    // a bool is refused.
    if (type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool) return false;
    std::string op = c[1].get<std::string>();
    if (op == "==")
      out.mode = ConditionMode::Equals;
    else if (op == "!=")
      out.mode = ConditionMode::NotEqual;
    else if (op == ">")
      out.mode = ConditionMode::Greater;
    else if (op == "<")
      out.mode = ConditionMode::Less;
    else
      return false;
    out.threshold = c[2].get<float>();
    return true;
  }
  return false;
}

void AnimatorController::ReadTransitions(const nlohmann::json& j) {
  if (!j.is_array()) {
    Console::LogError(asset + ": \"transitions\" must be a list");
    return;
  }
  std::vector<AnimatorTransition> any, own;
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& t = j[i];
    if (!t.is_object()) {
      Console::LogError(asset + ": bad transition " + t.dump());
      continue;
    }
    const Fields tf(t, asset, "transitions[" + std::to_string(i) + "]");
    AnimatorTransition tr;
    std::string from = tf.String("from", "Any");
    std::string to = tf.String("to", "");
    // "Any" is reserved as a source: a state of that name can be a target but not a starting
    // point.
    tr.from = from == "Any" ? -1 : FindState(from);
    tr.to = FindState(to);
    // An index of -1 is legitimate for "Any", so the source is tested only for other names.
    if ((from != "Any" && tr.from < 0) || tr.to < 0) {
      Console::LogError(asset + ": transition " + from + " -> " + to + " names an unknown state");
      continue;
    }
    bool ok = true;
    if (t.contains("when")) {
      // The flag is already down here, so the transition is dropped whatever the loop below finds.
      if (!t["when"].is_array()) ok = false;
      for (const auto& c : t["when"]) {
        AnimatorCondition cond;
        if (!ReadCondition(c, cond)) {
          Console::LogError(asset + ": transition " + from + " -> " + to + " has a bad condition " + c.dump());
          // One bad condition discards the whole transition; keeping the others would let it fire
          // more readily than authored.
          ok = false;
          break;
        }
        tr.conditions.push_back(cond);
      }
    }
    if (!ok) continue;
    if (tf.Read("exitTime", tr.exitTime)) tr.hasExitTime = true;
    tf.Read("blend", tr.blend);
    tf.Read("canTransitionToSelf", tr.canTransitionToSelf);
    // Such a transition would hold at every step and leave its source state at once.
    if (!tr.hasExitTime && tr.conditions.empty()) {
      Console::LogError(asset + ": transition " + from + " -> " + to + " has neither conditions nor exit time");
      continue;
    }
    (tr.from < 0 ? any : own).push_back(std::move(tr));
  }
  // Authored as own1, any1, own2, any2, the list becomes any1, any2, own1, own2. The animator
  // takes the first that holds, so this order is the priority.
  transitions = std::move(any);
  transitions.insert(transitions.end(), own.begin(), own.end());
}
