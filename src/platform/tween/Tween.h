// The tween module: named eases (Ease.h), tween references and handles (TweenRef.h), the manager that owns
// and advances every tween of an engine (TweenManager.h), and ready-made object and value tweens
// (TweenExtensions.h). Include this header to use any of them.
#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenRef.h"
