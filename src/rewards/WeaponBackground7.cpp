// The burst behind a weapon just won.
#include "rewards/WeaponBackground7.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/ui/UIParticleSystem.h"
#include "screens/ScreenWidgets.h"

void WeaponBackground7::ReadFields(const Fields& f) {
  Component::ReadFields(f);
  mainPath = f.String("mainParticle", mainPath);
  particlePaths = f.Strings("particles", particlePaths);
  // New paths make the earlier search stale, so the next Lookup runs again.
  looked = false;
}

void WeaponBackground7::Awake() { Lookup(); }

// Called from both Awake and SetColor, so a colour can be set before Awake has run. A failed
// search is not repeated either.
void WeaponBackground7::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Weapon burst");
  mainParticle = widgets.Get<UIParticleSystem>(mainPath, "particle effect");
  particles.clear();
  for (const std::string& p : particlePaths)
    if (auto* ps = widgets.Get<UIParticleSystem>(p, "particle effect")) particles.push_back(ps);
}

void WeaponBackground7::SetColor(Color color) {
  Lookup();
  for (UIParticleSystem* p : particles) {
    p->startColor = {color.r, color.g, color.b, p->startColor.a};
  }
  // Played last, so the particles it emits start with the new colour if the main effect is also
  // listed in particles.
  if (mainParticle) mainParticle->Play();
}
