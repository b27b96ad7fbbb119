// The local dynamic-link service.
#include "platform/outside/DynamicLinks.h"

#include "platform/base/GameContext.h"

DynamicLinks& DynamicLinks::Global() { return GameContext::Current().Get<DynamicLinks>(); }
