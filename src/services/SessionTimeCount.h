// A marker component of the start-up scene; the session counting itself runs in the start-up sequence.
#pragma once

#include "platform/scene/Component.h"

class SessionTimeCount : public Component {};
