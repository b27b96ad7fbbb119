// Component types of the start-up and analytics.
#include "services/ServicesRegistration.h"

#include "platform/scene/Template.h"
#include "services/AppsFlyersInitializer.h"
#include "services/ButtonClickLog.h"
#include "services/SDKInitializer.h"
#include "services/ServerAnalytics.h"
#include "services/SessionTimeCount.h"

void RegisterServiceComponents() {
  ComponentRegistry::Register<SDKInitializer>("SDKInitializer");
  ComponentRegistry::Register<AppsFlyersInitializer>("AppsFlyersInitializer");
  ComponentRegistry::Register<ButtonClickLog>("ButtonClickLog");
  ComponentRegistry::Register<SessionTimeCount>("SessionTimeCount");
  ComponentRegistry::Register<ServerAnalytics>("ServerAnalytics");
}
