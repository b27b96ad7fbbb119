// Loading and lookup of clip libraries.
#include "platform/anim/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

namespace {
// Created on first use and shared by the whole process, so entries outlast any one engine until
// ClearCache is called.
std::map<std::string, std::shared_ptr<const AnimationLibrary>>& LibraryCache() {
  static std::map<std::string, std::shared_ptr<const AnimationLibrary>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AnimationLibrary> AnimationLibrary::Load(const std::string& assetName) {
  auto& cache = LibraryCache();
  auto it = cache.find(assetName);
  if (it != cache.end()) return it->second;
  const nlohmann::json* j = nullptr;
  if (Engine* engine = Engine::Current())
    j = engine->assets().LoadJson(assetName);
  else
    Console::LogError("AnimationLibrary: no engine to load " + assetName);
  std::shared_ptr<const AnimationLibrary> lib;
  if (j) {
    lib = FromJson(assetName, *j);
  } else {
    Console::LogError("AnimationLibrary: missing clip library " + assetName);
    // The empty library is cached as well, so later loads of the same name neither search nor log
    // again until the cache is cleared.
    lib = FromJson(assetName, nlohmann::json::object());
  }
  cache[assetName] = lib;
  return lib;
}

std::shared_ptr<const AnimationLibrary> AnimationLibrary::FromJson(const std::string& assetName,
                                                                   const nlohmann::json& j) {
  auto lib = std::make_shared<AnimationLibrary>();
  lib->asset = assetName;
  if (!j.is_object()) {
    Console::LogError(assetName + ": a clip library must be an object");
    return lib;
  }
  if (j.contains("clips")) {
    const auto& clips = j["clips"];
    if (clips.is_object()) {
      for (auto it = clips.begin(); it != clips.end(); ++it)
        lib->clips.emplace(it.key(), AnimationClip::FromJson(it.key(), it.value(), assetName + "/" + it.key()));
    } else {
      Console::LogError(assetName + ": \"clips\" must map names to clips");
    }
  }
  if (j.contains("aliases")) {
    const auto& aliases = j["aliases"];
    if (aliases.is_object()) {
      for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        // Clips have to be read before this point, since each alias is checked against them. With
        // "atk" pointing to "attack_jab", a further alias pointing to "atk" is rejected: aliases
        // do not chain.
        if (!it.value().is_string() || !lib->clips.count(it.value().get<std::string>())) {
          Console::LogError(assetName + ": alias \"" + it.key() + "\" names no clip");
          continue;
        }
        lib->aliases[it.key()] = it.value().get<std::string>();
      }
    } else {
      Console::LogError(assetName + ": \"aliases\" must map names to clip names");
    }
  }
  return lib;
}

// Drops only the cache's own references; a library someone still holds stays alive, while the next
// Load builds a new one.
void AnimationLibrary::ClearCache() { LibraryCache().clear(); }

// A real clip wins over an alias of the same name. The returned pointer refers into this library,
// so the caller must keep the library's shared_ptr for as long as it uses the clip.
const AnimationClip* AnimationLibrary::Find(const std::string& clipName) const {
  auto it = clips.find(clipName);
  if (it != clips.end()) return &it->second;
  auto a = aliases.find(clipName);
  if (a != aliases.end()) {
    auto c = clips.find(a->second);
    if (c != clips.end()) return &c->second;
  }
  return nullptr;
}
