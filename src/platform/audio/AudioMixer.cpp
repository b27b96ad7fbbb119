// Mixer groups, exposed decibel parameters and the authored mixer assets.
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

// 0 dB gives 1, -20 dB gives 0.1, and positive levels amplify: 20 dB gives 10.
float DecibelsToGain(float decibels) {
  if (!(decibels > -80.0f)) return 0.0f;  // also NaN: silence rather than noise
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<const AudioMixerGroup> parent)
    : groupName(std::move(name)), parentGroup(std::move(parent)) {
  // Reads the member, since the `parent` argument has already been moved from. The path is built
  // once here, which works because neither the name nor the parent changes later.
  groupPath = parentGroup ? parentGroup->path() + "/" + groupName : groupName;
}

float AudioMixerGroup::EffectiveGain() const {
  float g = 1.0f;
  for (const AudioMixerGroup* p = this; p; p = p->parent()) g *= p->Gain();
  return g;
}

AudioMixer::AudioMixer(std::string name) : mixerName(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
  auto m = std::make_shared<AudioMixer>("MainMixer");
  AudioMixerGroupRef master = m->AddGroup("Master");
  AudioMixerGroupRef music = m->AddGroup("Music", master);
  AudioMixerGroupRef sfx = m->AddGroup("SFX", master);
  // Exposing at the default 0 dB also sets the group's gain to 1. SetFloat and GetFloat match
  // these names exactly, so callers must spell them the same way.
  m->ExposeParameter("MusicVolumn", music);
  m->ExposeParameter("SfxVolumn", sfx);
  return m;
}

// Groups are built first because parameters refer to them by name. A bad group or parameter
// abandons the whole mixer instead of returning a partial one.
std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string name, const nlohmann::json& description) {
  // The order matters: the key may only be indexed once the description is known to be an object
  // that contains it.
  if (!description.is_object() || !description.contains("groups") || !description["groups"].is_array()) {
    Console::LogError("Mixer " + name + " has no list of groups");
    return nullptr;
  }
  auto m = std::make_shared<AudioMixer>(name);
  const Fields root(description, name);
  for (const Fields& g : root.List("groups")) {
    std::string groupName = g.String("name", "");
    if (groupName.empty()) {
      Console::LogError("Mixer " + name + " has a group without a name");
      return nullptr;
    }
    AudioMixerGroupRef parent;
    std::string parentName = g.String("parent", "");
    // Only groups already added can be found, so a parent must be listed before its children. That
    // also rules out cycles.
    if (!parentName.empty() && !(parent = m->FindGroup(parentName))) {
      Console::LogError("Mixer " + name + ": group " + groupName + " names an unknown parent " + parentName);
      return nullptr;
    }
    if (!m->AddGroup(groupName, parent)) {
      Console::LogError("Mixer " + name + " has two groups named " + groupName);
      return nullptr;
    }
  }
  // Parameters are optional: without a list of them, the groups stay at their initial gain of 1.
  if (description.contains("parameters") && description["parameters"].is_array()) {
    for (const Fields& p : root.List("parameters")) {
      if (!p.IsObject()) continue;
      std::string paramName = p.String("name", "");
      AudioMixerGroupRef group = m->FindGroup(p.String("group", ""));
      float value = p.Float("value", 0.0f);
      // ExposeParameter runs last, only with a name and a group, and its own refusal catches a
      // repeated name. A missing group name reads as empty and finds nothing, since unnamed groups
      // were rejected above.
      if (paramName.empty() || !group || !m->ExposeParameter(paramName, group, value)) {
        Console::LogError("Mixer " + name + " has a bad parameter " + p.json().dump());
        return nullptr;
      }
    }
  }
  return m;
}

// No current engine, no asset and a malformed description all end in the same fallback, so callers
// never get null.
std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view assetName) {
  Engine* e = Engine::Current();
  const nlohmann::json* j = e ? e->assets().LoadJson(std::string(assetName)) : nullptr;
  std::shared_ptr<AudioMixer> m = j ? FromJson(std::string(assetName), *j) : nullptr;
  if (!m) {
    Console::LogError("Mixer " + std::string(assetName) + " could not be loaded; using the standard mixer");
    return CreateDefault();
  }
  return m;
}

AudioMixerGroupRef AudioMixer::AddGroup(const std::string& groupName, const AudioMixerGroupRef& parent) {
  // Names are unique across the whole mixer, not per parent, which lets FindGroup work from the
  // bare name.
  if (FindGroup(groupName)) return nullptr;
  auto g = std::make_shared<const AudioMixerGroup>(groupName, parent);
  groups.push_back(g);
  return g;
}

bool AudioMixer::ExposeParameter(const std::string& parameterName, const AudioMixerGroupRef& group, float decibels) {
  if (!group) return false;
  for (const Parameter& p : parameters)
    if (p.name == parameterName) return false;
  parameters.push_back({parameterName, group, decibels});
  // The level takes effect at once. When several parameters drive one group, the last one set
  // decides its gain.
  group->SetGain(DecibelsToGain(decibels));
  return true;
}

AudioMixerGroupRef AudioMixer::FindGroup(std::string_view groupName) const {
  for (const auto& g : groups)
    if (g->name() == groupName) return g;
  return nullptr;
}

std::vector<AudioMixerGroupRef> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroupRef> out;
  for (const auto& g : groups) {
    const std::string& p = g->path();
    // The size test keeps the index of the preceding character valid. "SFX" matches "Master/SFX",
    // where index 6 is the slash, but not "Master/BigSFX".
    bool match =
        p == subPath || (p.size() > subPath.size() && p.ends_with(subPath) && p[p.size() - subPath.size() - 1] == '/');
    if (match) out.push_back(g);
  }
  return out;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float decibels) {
  for (Parameter& p : parameters)
    if (p.name == parameterName) {
      // Stores the level as given, while the gain is cut to zero at -80 dB: after setting -100,
      // GetFloat answers -100 and the group is silent.
      p.decibels = decibels;
      p.group->SetGain(DecibelsToGain(decibels));
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& decibels) const {
  for (const Parameter& p : parameters)
    if (p.name == parameterName) {
      decibels = p.decibels;
      return true;
    }
  return false;
}
