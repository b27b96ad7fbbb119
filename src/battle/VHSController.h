// The tape item: applies its operation like a power item.
#pragma once

#include "battle/BaseItemController.h"

class VHSController : public BaseItemController {};
