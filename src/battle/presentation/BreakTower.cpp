// Breakable scenery and the registry flying enemies hit.
#include "battle/presentation/BreakTower.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/BattleEffect.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/GameContext.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"

namespace {
// The towers of the loaded scenes that are active, in the order they were enabled.
struct LiveTowers {
  std::vector<BreakTower*> live;
};
// Kept in the current GameContext rather than in a static, and returned by reference so that
// enabling and disabling edit the list itself.
std::vector<BreakTower*>& Live() { return GameContext::Current().Get<LiveTowers>().live; }
}  // namespace

void BreakTower::Awake() {
  if (!towerObject && !towerPath.empty()) towerObject = gameObject()->Find(towerPath);
  if (!breakTowerParticles && !particlesPath.empty())
    if (SceneObject* o = gameObject()->Find(particlesPath)) breakTowerParticles = o->GetComponent<BattleEffect>();
}

void BreakTower::OnEnable() { Live().push_back(this); }

void BreakTower::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool BreakTower::IsStanding() const { return !broken; }

void BreakTower::DoAnimationBreakTower() {
  if (broken) return;
  // Set before the effect and the sound, so that a call coming back here from one of them finds
  // the tower already broken.
  broken = true;
  // The flag records the break, not the registry: a broken tower whose own object stays active
  // remains listed, and HitAt skips it.
  if (towerObject) towerObject->SetActive(false);
  PlayEffect(breakTowerParticles);
  if (!breakTower.empty())
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(breakTower);
}

void BreakTower::ReSpawnTower() {
  broken = false;
  if (towerObject) towerObject->SetActive(true);
}

int BreakTower::HitAt(Vec2 world) {
  // Copied: breaking plays effects whose callbacks may enable or disable other towers.
  std::vector<BreakTower*> towers = Live();
  int broke = 0;
  for (BreakTower* t : towers) {
    // The flag is read at each tower's turn, so one broken meanwhile by an earlier tower's effect
    // is not counted. If two standing towers share the point, the first call answers 2 and a
    // repeat there answers 0.
    if (t->broken || !t->gameObject()->CompareTag("BreakTower")) continue;
    auto* area = t->gameObject()->GetComponent<BoxCollider2D>();
    if (!area || !area->OverlapPoint(world)) continue;
    t->DoAnimationBreakTower();
    ++broke;
  }
  return broke;
}

void BreakTower::ReadFields(const Fields& f) {
  towerPath = f.String("towerObject", towerPath);
  particlesPath = f.String("breakTowerParticles", particlesPath);
  breakTower = f.String("breakTower", breakTower);
}
