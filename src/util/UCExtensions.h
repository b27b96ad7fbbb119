// Vector and application helpers: random points around a position, rounding, parsing "(x, y, z)" texts
// and the simplified product name used in file and channel names.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Math.h"

class SceneObject;
class SpriteRenderer;

class UCExtensions {
 public:
  static constexpr std::string_view ProductName = "Spirebound";

  // x, y, z each uniform within ± its range of pos (drawn from Random::Global() in that order).
  static Vec3 GetRandomInRange(Vec3 pos, float rangeX, float rangeY, float rangeZ);
  static Vec3 GetRandomInRange(Vec3 pos, float range) { return GetRandomInRange(pos, range, range, range); }

  // Each component rounded to decimalPlaces (0–15, clamped with an error) decimals, halves to even.
  static Vec3 Round(Vec3 vector3, int decimalPlaces);

  // "(x, y, z)" or "x, y, z" (blanks allowed around each number); anything unreadable gives (0, 0, 0).
  static Vec3 ToVector3(std::string_view sVector);

  // The product name in lower case with every blank replaced by "_" ("Spirebound" → "spirebound").
  static std::string ProductNameSimplified(std::string_view productName = ProductName);

  // Lays the n children of `target` out in a row centred on 0, `distance` apart: horizontally from
  // x = -(n-1)·distance/2 (y = 0), or vertically from y = +(n-1)·distance/2 downwards (x = 0); each keeps its z.
  static void SortChild(SceneObject* target, float distance, bool isHorizontal);
  // Keeps the colour and sets its alpha.
  static void SetAlpha(SpriteRenderer* sprite, float alpha);
};
