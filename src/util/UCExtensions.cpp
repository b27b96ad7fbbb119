// Vector helpers and the simplified product name.
#include "util/UCExtensions.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "util/Algorithm.h"

// The generator is shared, so each call advances it by three draws for its other users too. Adding
// or reordering draws changes the positions that a given generator state produces.
Vec3 UCExtensions::GetRandomInRange(Vec3 pos, float rangeX, float rangeY, float rangeZ) {
  Random& random = Random::Global();
  const float x = random.Range(pos.x - rangeX, pos.x + rangeX);
  const float y = random.Range(pos.y - rangeY, pos.y + rangeY);
  const float z = random.Range(pos.z - rangeZ, pos.z + rangeZ);
  return {x, y, z};
}

Vec3 UCExtensions::Round(Vec3 vector3, int decimalPlaces) {
  if (decimalPlaces < 0 || decimalPlaces > 15) {
    Console::LogError("UCExtensions.Round: decimal places must be 0 to 15, got " + std::to_string(decimalPlaces));
    decimalPlaces = decimalPlaces < 0 ? 0 : 15;
  }
  const double scale = std::pow(10.0, decimalPlaces);
  // With two decimals the scale is 100: 1.234 becomes 123.4, then 123, then 1.23. With none, 2.5
  // gives 2 and 3.5 gives 4. NaN and infinities come back unchanged.
  const auto round = [scale](float v) {
    const double scaled = static_cast<double>(v) * scale;
    // Beyond 2^52 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return v;
    return static_cast<float>(Algorithm::RoundToEven(scaled) / scale);
  };
  return {round(vector3.x), round(vector3.y), round(vector3.z)};
}

Vec3 UCExtensions::ToVector3(std::string_view sVector) {
  std::string_view text = sVector;
  const size_t first = text.find_first_not_of(" \t\r\n");
  text = first == std::string_view::npos ? std::string_view{}
                                         : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // Parentheses are removed only as a pair; a lone one stays in its piece for TryParseFloat to
  // judge.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // The last piece is added before the loop ends, so empty text yields one empty piece and fails
    // the count check below. Pieces after the third are ignored: "1,2,3,4" gives (1, 2, 3).
    pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  float xyz[3];
  if (pieces.size() < 3) return Vec3::Zero();
  for (int i = 0; i < 3; ++i) {
    if (!Algorithm::TryParseFloat(pieces[static_cast<size_t>(i)], xyz[i])) return Vec3::Zero();
  }
  return {xyz[0], xyz[1], xyz[2]};
}

std::string UCExtensions::ProductNameSimplified(std::string_view productName) {
  std::string out(productName);
  // Works on single bytes and changes only spaces and A to Z; tabs and non-ASCII characters stay
  // as they are.
  for (char& c : out) {
    if (c == ' ')
      c = '_';
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void UCExtensions::SortChild(SceneObject* target, float distance, bool isHorizontal) {
  if (!target) return;
  const int n = target->childCount();
  // Half the row's length: three children 2 apart give 2, so x runs -2, 0, 2, or y runs 2, 0, -2.
  // A single child lands on 0.
  const float start = (n - 1) * distance / 2;
  for (int i = 0; i < n; ++i) {
    Transform& t = target->GetChild(i)->transform();
    // Positions are local, so the row is centred on the target itself, and z is read first because
    // the whole vector is replaced.
    float z = t.localPosition().z;
    t.SetLocalPosition(isHorizontal ? Vec3{-start + distance * i, 0, z} : Vec3{0, start - distance * i, z});
  }
}

void UCExtensions::SetAlpha(SpriteRenderer* sprite, float alpha) {
  // The alpha is stored as given, without clamping; a null sprite is ignored.
  if (sprite) sprite->color.a = alpha;
}
