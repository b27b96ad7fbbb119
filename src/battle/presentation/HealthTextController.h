// The floating number of a change of the hero's power ("+5", "-8"), spawned from the pool at his text anchor.
#pragma once

#include "battle/presentation/FloatingNumber.h"

class HealthTextController : public FloatingNumber {
 public:
  // Parents the number to `anchor`, shows the signed value, rises, fades and returns to the pool.
  void SetUp(Transform* anchor, int32_t value);
};
