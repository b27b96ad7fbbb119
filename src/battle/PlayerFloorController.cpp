/*
 * Finds the roof child once, keeping a preset one, and toggles it null-safely.
 */
#include "battle/PlayerFloorController.h"

#include "platform/scene/SceneObject.h"

void PlayerFloorController::Awake() {
  if (!roof) roof = gameObject()->FindOrNull("Roof");
}

void PlayerFloorController::ActiveRoof(bool isActive) {
  if (roof) roof->SetActive(isActive);
}
