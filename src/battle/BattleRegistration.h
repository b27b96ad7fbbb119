// Registers the battle's component types (controller, camera, hero, floors, entities, items, effects) with
// the ComponentRegistry, so the gameplay scene and the battle templates can name them.
#pragma once

void RegisterBattleComponents();
