// The shared copy of the outside services' settings.
#include "ads/GameSDKSettings.h"

#include "platform/base/GameContext.h"

GameSDKSettings& GameSDKSettings::State() { return GameContext::Current().Get<GameSDKSettings>(); }
