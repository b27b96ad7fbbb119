// Component types of the game-services client.
#include "services/GameServicesRegistration.h"

#include "platform/scene/Template.h"
#include "services/GameServices.h"

void RegisterGameServicesComponents() { ComponentRegistry::Register<GameServices>("GameServices"); }
