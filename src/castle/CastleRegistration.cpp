#include "castle/CastleRegistration.h"

#include "castle/ZoomCamera.h"
#include "platform/scene/Template.h"

void RegisterCastleComponents() { ComponentRegistry::Register<ZoomCamera>("ZoomCamera"); }
