// Component types of analytics.
#include "services/ServicesRegistration.h"

#include "platform/scene/Template.h"
#include "services/ButtonClickLog.h"
#include "services/ServerAnalytics.h"
#include "services/SessionTimeCount.h"

// Ties each component class to the text name that authored scene data uses, so renaming a class
// must leave its string unchanged.
void RegisterServiceComponents() {
  ComponentRegistry::Register<ButtonClickLog>("ButtonClickLog");
  ComponentRegistry::Register<SessionTimeCount>("SessionTimeCount");
  ComponentRegistry::Register<ServerAnalytics>("ServerAnalytics");
}
