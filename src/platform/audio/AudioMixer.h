// The mixer: named groups that route into a parent group (Music and SFX into Master), and exposed level
// parameters in decibels, each driving one group's gain. A source routed to a group is heard at the product
// of the gains up the chain. Gains are atomics: the mixing thread reads them without taking a lock.
// Mixers are authored as JSON assets ("audio/MainMixer"):
//   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
//    "parameters": [{"name": "MusicVolumn", "group": "Music", "value": 0}]}
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Linear gain of a level in decibels, 10^(dB / 20); -80 dB and below is silence.
float DecibelsToGain(float decibels);

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<const AudioMixerGroup> parent);

  const std::string& name() const { return groupName; }
  // "Master/Music": the names from the root group down to this one.
  const std::string& path() const { return groupPath; }
  const AudioMixerGroup* parent() const { return parentGroup.get(); }
  // This group's own gain (linear), and the gain a routed source is heard at (the chain's product).
  float Gain() const { return gain.load(std::memory_order_relaxed); }
  float EffectiveGain() const;
  void SetGain(float linear) const { gain.store(linear, std::memory_order_relaxed); }

 private:
  std::string groupName;
  std::string groupPath;
  std::shared_ptr<const AudioMixerGroup> parentGroup;
  mutable std::atomic<float> gain{1.0f};
};
using AudioMixerGroupRef = std::shared_ptr<const AudioMixerGroup>;

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer");
  // The game's standard mixer: Master, Music and SFX (both into Master), with "MusicVolumn" on Music and
  // "SfxVolumn" on SFX at 0 dB.
  static std::shared_ptr<AudioMixer> CreateDefault();
  // A fresh mixer from the asset of that name; the standard mixer, with a logged error, when the asset is
  // absent or malformed.
  static std::shared_ptr<AudioMixer> Load(std::string_view assetName);
  // Builds a mixer from its JSON description; nullptr (logged) when malformed.
  static std::shared_ptr<AudioMixer> FromJson(std::string name, const nlohmann::json& description);

  const std::string& name() const { return mixerName; }
  // Adds a group under `parent` (nullptr: a root); the group, or nullptr when the name is taken.
  AudioMixerGroupRef AddGroup(const std::string& groupName, const AudioMixerGroupRef& parent = nullptr);
  // Exposes a level parameter (decibels) that drives the group's gain.
  bool ExposeParameter(const std::string& parameterName, const AudioMixerGroupRef& group, float decibels = 0);

  AudioMixerGroupRef FindGroup(std::string_view groupName) const;
  // Groups whose path matches: the path itself, or a path ending in "/" + the text, so that a group can be
  // named without its parents; in the order the groups were added.
  std::vector<AudioMixerGroupRef> FindMatchingGroups(std::string_view subPath) const;
  const std::vector<AudioMixerGroupRef>& Groups() const { return groups; }

  // Sets an exposed parameter in decibels; false for an unknown name.
  bool SetFloat(std::string_view parameterName, float decibels);
  // Reads an exposed parameter; false (value untouched) for an unknown name.
  bool GetFloat(std::string_view parameterName, float& decibels) const;

 private:
  struct Parameter {
    std::string name;
    AudioMixerGroupRef group;
    float decibels = 0;
  };
  std::string mixerName;
  std::vector<AudioMixerGroupRef> groups;
  std::vector<Parameter> parameters;
};
