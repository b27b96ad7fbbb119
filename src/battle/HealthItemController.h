// A power item (potion, crystal): adds to, subtracts from, multiplies or divides the hero's power.
#pragma once

#include "battle/BaseItemController.h"

class HealthItemController : public BaseItemController {};
