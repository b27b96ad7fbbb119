// A progress header that reaches up into the screens: the layer check must refuse it.
#pragma once

#include "platform/base/Console.h"
#include "ui/HomeUIControllerVorn.h"
