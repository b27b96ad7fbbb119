// The burst behind a weapon just won: its effects take the rarity's colour (each keeping its own alpha),
// then the main effect plays.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class UIParticleSystem;

class WeaponBackground7 : public Component {
 public:
  UIParticleSystem* mainParticle = nullptr;
  std::vector<UIParticleSystem*> particles;

  void SetColor(Color color);

  // Fields: "mainParticle" (node path, "" for this node) and "particles" (node paths).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Lookup();
  std::string mainPath;
  std::vector<std::string> particlePaths;
  bool looked = false;
};
