// The tower layouts, the reward table and the kind table.
#include "battle/LevelKinds.h"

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
