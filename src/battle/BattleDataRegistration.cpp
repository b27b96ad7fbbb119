/*
 * Binds both manager classes to their own class names, the strings under which the registry then
 * knows them.
 */
#include "battle/BattleDataRegistration.h"

#include "platform/scene/Template.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"

void RegisterBattleDataComponents() {
  ComponentRegistry::Register<StaticDataManagerVorn>("StaticDataManagerVorn");
  ComponentRegistry::Register<DynamicDataManagerVorn>("DynamicDataManagerVorn");
}
