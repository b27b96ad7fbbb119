// The pieces both enemy families show when they die: the ragdoll and the death effect, found once by their
// authored node paths.
#pragma once

#include <string>

class SceneObject;
class RallDog;
class BattleEffect;

// Fills what is still missing: the ragdoll at `ragDollPath` (any ragdoll below the object when the path is
// empty or wrong) and the death effect at `effectPath`.
void FindEnemyDeathParts(SceneObject* self, const std::string& ragDollPath, const std::string& effectPath,
                         RallDog*& ragDoll, BattleEffect*& effect);
