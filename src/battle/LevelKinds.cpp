// The tower layouts, the reward table and the kind table.
#include "battle/LevelKinds.h"

#include <algorithm>
#include <array>

namespace {
// The hero's floor slots also step toward the camera, so that each higher floor draws over the one below.
constexpr float kHeroFloorDepthStep = -0.1f;

const RowLayout kRows;
const StackLayout kStack;

// The kind table, by the stored number of each MapType.
struct KindRow {
  MapType type;
  LevelKind kind;
};
const std::array kKinds{
    KindRow{MapType::Normal, {.layout = &kRows, .winCoins = &RewardTable::normal}},
    KindRow{MapType::Bonus, {.layout = &kRows, .offer = LevelOffer::Bonus, .heroOpensChests = false}},
    KindRow{MapType::Boss, {.layout = &kRows, .bossSmash = true, .winCoins = &RewardTable::boss}},
    KindRow{MapType::Hard,
            {.layout = &kRows, .offer = LevelOffer::Challenge, .winCoins = &RewardTable::hard, .lateRate = true}},
    KindRow{MapType::Vertical, {.layout = &kStack}},
};
// Numbers outside the table (the level records keep them as authored).
const LevelKind kUnknownKind{.layout = &kRows};
}  // namespace

Vec3 LayoutFrame::HeroFloor(int index) const {
  const float k = static_cast<float>(index);
  return {heroTowerRoot.x, heroTowerRoot.y + yDistance * k, kHeroFloorDepthStep * k};
}

// A boss stands xDistanceBoss beyond the tower before it. (Multiplying the boss spacing by the tower's
// index would put the boss of a three-tower level six units past the camera's last stop, off the screen.)
Vec3 RowLayout::FloorPosition(const LayoutFrame& f, int tower, int floor, int, bool boss) const {
  float x = f.xDistance * static_cast<float>(tower);
  if (boss && tower > 0) x = f.xDistance * static_cast<float>(tower - 1) + f.xDistanceBoss;
  return {f.enemyTowerRoot.x + x, f.enemyTowerRoot.y + f.yDistance * static_cast<float>(floor), f.enemyTowerRoot.z};
}

Vec3 RowLayout::CameraStop(const LayoutFrame& f, int tower) const {
  return {f.cameraRoot.x + f.xDistance * static_cast<float>(tower), f.cameraRoot.y, f.cameraRoot.z};
}

Vec3 StackLayout::FloorPosition(const LayoutFrame& f, int tower, int floor, int floorCount, bool) const {
  const int half = floorCount / 2;
  const float step = f.xVerticalDistance;
  const float offset =
      floorCount % 2 == 1 ? step * static_cast<float>(half) : step * static_cast<float>(half - 1) + step / 2;
  const Vec3 b = f.heroTowerBase;
  return {b.x - offset + step * static_cast<float>(floor), b.y + f.yDistance * static_cast<float>(tower + 1), b.z};
}

Vec3 StackLayout::CameraStop(const LayoutFrame& f, int tower) const {
  return {f.cameraRoot.x, f.cameraRoot.y + kCameraLift + f.yDistance * static_cast<float>(tower), f.cameraRoot.z};
}

WorldSpan RowLayout::TowerSpan(const LayoutFrame& f, int, int floorCount) const {
  const float top = f.enemyTowerRoot.y + f.yDistance * static_cast<float>(floorCount > 0 ? floorCount : 1);
  return {f.enemyTowerRoot.y - LayoutFrame::kFloorboardDepth, top + LayoutFrame::kRoofHeight};
}

// The row being played and the level the hero jumps from: the row under it, or the top of his own tower.
WorldSpan StackLayout::TowerSpan(const LayoutFrame& f, int tower, int) const {
  const float rowBase = f.heroTowerBase.y + f.yDistance * static_cast<float>(tower + 1);
  return {rowBase - f.yDistance - LayoutFrame::kFloorboardDepth, rowBase + f.yDistance + LayoutFrame::kRoofHeight};
}

CameraShot FrameSpan(Vec3 stop, float size, float maxSize, WorldSpan span, ScreenBand band) {
  const float free = 1 - band.top - band.bottom;
  if (free <= 0 || size <= 0) return {stop, size};
  const float needed = (span.high - span.low) / (2 * free);
  const float s = std::min(std::max(size, needed), std::max(size, maxSize));
  // Camera heights at which the span's top stays under the top bar, and its bottom over the bottom buttons.
  const float lowest = span.high - s + 2 * s * band.top;
  const float highest = span.low + s - 2 * s * band.bottom;
  Vec3 at = stop;
  if (lowest <= highest)
    at.y = std::clamp(stop.y, lowest, highest);
  else
    at.y = lowest;
  return {at, s};
}

const LevelKind& KindOf(MapType type) {
  for (const KindRow& row : kKinds)
    if (row.type == type) return row.kind;
  return kUnknownKind;
}

int32_t RewardTable::CoinsFor(MapType type, int nextLevel) const {
  const LevelKind& kind = KindOf(type);
  if (!kind.winCoins) return 0;
  if (kind.lateRate && nextLevel > lastEarlyLevel) return late;
  return this->*kind.winCoins;
}
