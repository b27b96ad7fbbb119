// A damage number placed at a world position: "+" or "-" and the value, coloured by its sign, rising in
// world y and fading out.
#pragma once

#include "battle/presentation/FloatingNumber.h"

class TextDamageController : public FloatingNumber {
 public:
  void SetUp(Vec3 position, int32_t value, bool isPositive);
};
