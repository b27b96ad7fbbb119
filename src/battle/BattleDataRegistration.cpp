#include "battle/BattleDataRegistration.h"

#include "battle/StaticDataManagerVorn.h"
#include "platform/scene/Template.h"
#include "progress/DynamicDataManagerVorn.h"

void RegisterBattleDataComponents() {
  ComponentRegistry::Register<StaticDataManagerVorn>("StaticDataManagerVorn");
  ComponentRegistry::Register<DynamicDataManagerVorn>("DynamicDataManagerVorn");
}
