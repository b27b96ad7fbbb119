// Registers the analytics component types with the ComponentRegistry, so scenes and templates can name them
// ("ButtonClickLog", "SessionTimeCount", "ServerAnalytics").
#pragma once

void RegisterServiceComponents();
