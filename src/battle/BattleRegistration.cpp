/*
 * Fills the component registry with the battle's concrete classes, each under a string equal to
 * its class name. The calls do not build on one another; what matters is that the function has run
 * before a scene or template that names one of these types is built.
 */
#include "battle/BattleRegistration.h"

#include "battle/BattleEffect.h"
#include "battle/CameraController.h"
#include "battle/ChestController.h"
#include "battle/ElectricBoxController.h"
#include "battle/EnemyEntityController.h"
#include "battle/EnergyItemController.h"
#include "battle/EntityUnlockController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/HammerController.h"
#include "battle/HealthItemController.h"
#include "battle/KeyUnlockController.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/PlayerFloorController.h"
#include "battle/PrincesController.h"
#include "battle/VHSController.h"
#include "battle/VornEnemyEntityController.h"
#include "platform/scene/Template.h"

void RegisterBattleComponents() {
  ComponentRegistry::Register<GameControllerVorn>("GameControllerVorn");
  ComponentRegistry::Register<CameraController>("CameraController");
  ComponentRegistry::Register<PlayerControllerVorn>("PlayerControllerVorn");
  ComponentRegistry::Register<FloorControllerVorn>("FloorControllerVorn");
  ComponentRegistry::Register<PlayerFloorController>("PlayerFloorController");
  ComponentRegistry::Register<EntityUnlockController>("EntityUnlockController");
  // No entry is made here for the shared bases AnimateEntityController and BaseItemController;
  // figures and items are registered as the classes derived from them.
  ComponentRegistry::Register<EnemyEntityController>("EnemyEntityController");
  ComponentRegistry::Register<VornEnemyEntityController>("VornEnemyEntityController");
  ComponentRegistry::Register<PrincesController>("PrincesController");
  ComponentRegistry::Register<HealthItemController>("HealthItemController");
  ComponentRegistry::Register<ElectricBoxController>("ElectricBoxController");
  ComponentRegistry::Register<EnergyItemController>("EnergyItemController");
  ComponentRegistry::Register<HammerController>("HammerController");
  ComponentRegistry::Register<VHSController>("VHSController");
  ComponentRegistry::Register<KeyUnlockController>("KeyUnlockController");
  ComponentRegistry::Register<ChestController>("ChestController");
  // Effects of this type differ by their fields (duration, startScale, endScale, realTime) rather
  // than by class, so one entry is enough.
  ComponentRegistry::Register<BattleEffect>("BattleEffect");
}
