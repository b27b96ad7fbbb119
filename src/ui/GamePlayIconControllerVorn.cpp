/*
 * Draws a tower icon by mapping its state to a picture in the small or big set. ReadFields takes
 * the sets and node paths, and Lookup resolves the nodes once. Active picks the set that later
 * TurnOn and Pass calls draw from, and all three go through Show.
 */
#include "ui/GamePlayIconControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIParticleSystem.h"

namespace {
// A picture set as authored: exactly three names, or nothing (logged).
std::vector<std::string> ReadSet(const Fields& fields, const char* key, std::vector<std::string> current) {
  std::vector<std::string> set;
  if (!fields.Has(key)) return current;
  // A list of two or four names is rejected whole, so the current set stays and Show can index it
  // by state.
  if (!fields.ReadWhole(key, set) || set.size() != 3) {
    fields.Mistyped(key, "three sprite names (waiting, current, passed)");
    return current;
  }
  return set;
}
}  // namespace

void GamePlayIconControllerVorn::ReadFields(const Fields& fields) {
  fields.Read("mainImage", imagePath);
  if (fields.Has("activeParticle")) {
    fields.Read("activeParticle", particlePath);
    // Remembers that an effect was asked for, so Lookup reports a missing one only then; an empty
    // path is valid and means this node.
    particleAuthored = true;
  }
  smallSprites = ReadSet(fields, "smallSprites", smallSprites);
  bigSprites = ReadSet(fields, "bigSprites", bigSprites);
  fields.Read("isBigTower", isBigTower);
  // Makes the next Lookup resolve the paths just read.
  looked = false;
}

void GamePlayIconControllerVorn::Awake() { Lookup(); }

void GamePlayIconControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  SceneObject* node = imagePath.empty() ? gameObject() : gameObject()->FindOrNull(imagePath);
  mainImage = node ? node->GetComponent<Image>() : nullptr;
  if (!mainImage) Console::LogError("Tower icon: no image at \"" + imagePath + "\"");
  if (particleAuthored) {
    SceneObject* p = particlePath.empty() ? gameObject() : gameObject()->FindOrNull(particlePath);
    activeParticle = p ? p->GetComponent<UIParticleSystem>() : nullptr;
    if (!activeParticle) Console::LogError("Tower icon: no particle effect at \"" + particlePath + "\"");
  }
}

void GamePlayIconControllerVorn::Active(bool big) {
  isBigTower = big;
  Show(Waiting);
}

void GamePlayIconControllerVorn::TurnOn() {
  Show(Current);
  if (activeParticle) activeParticle->Play();
}

void GamePlayIconControllerVorn::Pass() { Show(Passed); }

void GamePlayIconControllerVorn::Show(State state) {
  // Looks up here as well, so that an icon can be set before its Awake has run.
  Lookup();
  // Recorded before the early return, so ShownState follows the calls even when no picture can be
  // drawn.
  shown = state;
  const std::vector<std::string>& set = isBigTower ? bigSprites : smallSprites;
  if (!mainImage || set.size() != 3) return;
  // For a big icon, TurnOn passes Current (1) and so draws bigSprites[1].
  mainImage->SetSprite(set[static_cast<size_t>(state)]);
  // Must follow the sprite change, because the size comes from the new picture.
  mainImage->SetNativeSize();
}
