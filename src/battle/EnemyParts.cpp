/*
 * Fills only pointers that are still null, so a repeated call keeps earlier finds.
 */
#include "battle/EnemyParts.h"

#include "battle/BattleEffect.h"
#include "battle/presentation/RallDog.h"
#include "platform/scene/SceneObject.h"

void FindEnemyDeathParts(SceneObject* self, const std::string& ragDollPath, const std::string& effectPath,
                         RallDog*& ragDoll, BattleEffect*& effect) {
  if (!self) return;
  if (!ragDoll) {
    SceneObject* o = ragDollPath.empty() ? nullptr : self->FindOrNull(ragDollPath);
    // The search below runs only when no node matches; a matched node without a ragdoll leaves
    // `ragDoll` null.
    ragDoll = o ? o->GetComponent<RallDog>() : self->GetComponentInChildren<RallDog>(true);
  }
  if (!effect && !effectPath.empty())
    if (SceneObject* o = self->FindOrNull(effectPath)) effect = o->GetComponent<BattleEffect>();
}
