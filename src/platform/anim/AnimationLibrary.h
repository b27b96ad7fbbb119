// A set of clips authored together for one family of rigs (assets/anim/<name>.json), with aliases so that
// the names other systems use ("atk", "Victory") can point at the clips that exist. Loaded once and shared.
//   {"clips": {"idle": {...}, "attack_jab": {...}}, "aliases": {"atk": "attack_jab"}}
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

class AnimationLibrary {
 public:
  // The library stored under the asset name (e.g. "anim/humanoid"), loaded once through the current engine's
  // assets and cached; a missing asset is logged and answers an empty library.
  static std::shared_ptr<const AnimationLibrary> Load(const std::string& assetName);
  // A library from JSON held in memory (tests, generated content); not cached.
  static std::shared_ptr<const AnimationLibrary> FromJson(const std::string& assetName, const nlohmann::json& j);
  // Forgets cached libraries (tests that author assets on the fly).
  static void ClearCache();

  const std::string& assetName() const { return asset; }
  // The clip under the name or an alias of it; nullptr when neither exists.
  const AnimationClip* Find(const std::string& clipName) const;
  const std::map<std::string, AnimationClip>& Clips() const { return clips; }

 private:
  std::string asset;
  std::map<std::string, AnimationClip> clips;
  std::map<std::string, std::string> aliases;
};
