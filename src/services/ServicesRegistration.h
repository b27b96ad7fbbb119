// Registers the start-up and analytics component types with the ComponentRegistry, so scenes and templates
// can name them ("SDKInitializer", "AppsFlyersInitializer", "ButtonClickLog", "SessionTimeCount",
// "ServerAnalytics").
#pragma once

void RegisterServiceComponents();
