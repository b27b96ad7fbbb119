// The hero's power-change number.
#include "battle/presentation/HealthTextController.h"

void HealthTextController::SetUp(Transform* anchor, int32_t value) { Rise(anchor, SignedText(value), false); }
