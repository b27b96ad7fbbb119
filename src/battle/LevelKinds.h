// What sets the kinds of level apart, each concern in one place: the tower layouts (where towers, floors and
// camera stops stand, and how the hero's tower is set up), the reward table (the amounts a win pays) and the
// kind table (for each kind: its layout, whether its last tower is a boss to smash, the offer made when play
// begins, whether the hero opens chests himself, what a win pays). The game controller, the entities and
// the level simulator read these and branch on no kind themselves: a new kind of level is a MapType value
// with its name (progress/LevelData.h) and its row in the kind table (LevelKinds.cpp).
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "progress/LevelData.h"

// The scene's reference points and the authored spacing a layout places things by.
struct LayoutFrame {
  // A floor's parts reach under its origin (the floorboard) and a roof stands over its top.
  static constexpr float kFloorboardDepth = 0.3f;
  static constexpr float kRoofHeight = 1.0f;

  Vec3 heroTowerRoot;           // the bottom floor slot of the hero's tower
  Vec3 enemyTowerRoot;          // floor 0 of the first enemy tower
  Vec3 cameraRoot;              // the camera stop of the first tower
  Vec3 heroTowerBase;           // the base of the hero's tower, where it stands now
  float yDistance = 0;          // one floor's height
  float xDistance = 0;          // from tower to tower
  float xVerticalDistance = 0;  // from floor to floor within a row of the stacked layout
  float xDistanceBoss = 0;      // from the tower before a boss to the boss

  // Floor slot `index` of the hero's tower; each slot also stands a little nearer the camera.
  Vec3 HeroFloor(int index) const;
};

// Where the gameplay screen leaves the battle free to be seen: the share of the screen's height its top bar
// (level, coins, towers ahead, Home, the goal and Replay) and its bottom buttons (Skip, x2 Power) cover, with
// a little air. The layout check measures the real screen against the scene, so a screen that grows past
// these fails it.
struct ScreenBand {
  float top = 0.30f;
  float bottom = 0.105f;
};

// What the camera shows of a tower: from `low` to `high` in world y.
struct WorldSpan {
  float low = 0;
  float high = 0;
};

// The camera's place and orthographic size for one stop.
struct CameraShot {
  Vec3 position;
  float size = 0;
};

// Frames `span` inside the screen's free band: the authored `stop` and `size` when the span already fits
// there; else the camera moves up or down by as little as it must, and zooms out (the size grows, never
// past `maxSize`) only when the span is taller than the band. A span too tall even at `maxSize` keeps its
// top in view: the floors the hero is to reach stay readable, the ground slips under the bottom buttons.
CameraShot FrameSpan(Vec3 stop, float size, float maxSize, WorldSpan span, ScreenBand band = {});

class TowerLayout {
 public:
  virtual ~TowerLayout() = default;

  // Where the base of the hero's tower is put at a level's set-up, whether it shows its roof, and whether
  // the top floor of his tower starts where it sits on the base (else at his tower's first floor slot).
  virtual Vec3 HeroTowerBase(const LayoutFrame& frame) const = 0;
  virtual bool HeroTowerRoof() const = 0;
  virtual bool TopFloorOnBase() const = 0;
  // The camera's orthographic size once the level is built; 0 keeps the size of the load.
  virtual float CameraSize() const { return 0; }

  // World position of floor `floor` of the `floorCount` of tower `tower`; `boss` for a boss floor.
  virtual Vec3 FloorPosition(const LayoutFrame& frame, int tower, int floor, int floorCount, bool boss) const = 0;
  virtual Vec3 CameraStop(const LayoutFrame& frame, int tower) const = 0;
  // What must be seen at tower `tower`'s stop while it is played, `floorCount` floors standing: from under
  // the lowest floorboard to the top of the roof.
  virtual WorldSpan TowerSpan(const LayoutFrame& frame, int tower, int floorCount) const = 0;
  // Whether that floor wears a roof (of `towerCount` towers).
  virtual bool FloorRoof(int tower, int towerCount, int floor, int floorCount) const = 0;
  // Floors drawn narrow, to fit a row.
  virtual bool CompactFloors() const = 0;
  // Every tower after the first is locked until the ones before it are complete.
  virtual bool TowersWaitTheirTurn() const = 0;
  // A cleared floor the hero leaves moves into his tower, which grows by a floor.
  virtual bool ClearedFloorsJoinTheHero() const = 0;
};

// Towers side by side to the right of the hero's tower, floors stacked upward, the camera stepping right.
class RowLayout final : public TowerLayout {
 public:
  Vec3 HeroTowerBase(const LayoutFrame& frame) const override { return frame.HeroFloor(0); }
  bool HeroTowerRoof() const override { return true; }
  bool TopFloorOnBase() const override { return false; }
  Vec3 FloorPosition(const LayoutFrame& frame, int tower, int floor, int floorCount, bool boss) const override;
  Vec3 CameraStop(const LayoutFrame& frame, int tower) const override;
  WorldSpan TowerSpan(const LayoutFrame& frame, int tower, int floorCount) const override;
  bool FloorRoof(int, int, int floor, int floorCount) const override { return floor >= floorCount - 1; }
  bool CompactFloors() const override { return false; }
  bool TowersWaitTheirTurn() const override { return false; }
  bool ClearedFloorsJoinTheHero() const override { return true; }
};

// Every tower a row of floors, each row one floor above the last and the first directly above the hero's
// tower, which stands in the middle of the view; the camera climbs from row to row.
class StackLayout final : public TowerLayout {
 public:
  // The hero's tower base stands low in the middle of the view, so the rows climb from just under the
  // centre of the screen.
  static inline const Vec3 kHeroTowerBase{0, -4.09f, 0};
  // A tall stack of rows needs a little wider view, raised a little, to keep its top row clear of the
  // gameplay screen's top bar and its base clear of the bottom buttons.
  static constexpr float kCameraSize = 8;
  static constexpr float kCameraLift = 1.3f;

  Vec3 HeroTowerBase(const LayoutFrame&) const override { return kHeroTowerBase; }
  bool HeroTowerRoof() const override { return false; }
  bool TopFloorOnBase() const override { return true; }
  float CameraSize() const override { return kCameraSize; }
  // Row `tower` of `floorCount` floors, centred on the hero's tower base.
  Vec3 FloorPosition(const LayoutFrame& frame, int tower, int floor, int floorCount, bool boss) const override;
  Vec3 CameraStop(const LayoutFrame& frame, int tower) const override;
  // The row and the level under it, where the hero jumps from.
  WorldSpan TowerSpan(const LayoutFrame& frame, int tower, int floorCount) const override;
  bool FloorRoof(int tower, int towerCount, int, int) const override { return tower == towerCount - 1; }
  bool CompactFloors() const override { return true; }
  bool TowersWaitTheirTurn() const override { return true; }
  bool ClearedFloorsJoinTheHero() const override { return false; }
};

// The reward table: the amounts a won level pays; each kind names its amount in the kind table. The Hard and
// Boss amounts are authored on the game controller (coinHardLevel, coinBossLevel).
struct RewardTable {
  int32_t normal = 100;
  int32_t hard = 200;
  int32_t boss = 300;
  // Paid instead by a kind on the late rate once the level number stored after the win (the next level's)
  // is past lastEarlyLevel.
  int32_t late = 500;
  int32_t lastEarlyLevel = 12;

  // Coins for winning a level of `type` when `nextLevel` is the level number stored after the win.
  int32_t CoinsFor(MapType type, int nextLevel) const;
};

// The offer made once play begins.
enum class LevelOffer { None, Bonus, Challenge };

// One row of the kind table.
struct LevelKind {
  const TowerLayout* layout = nullptr;
  // The last tower holds the level's boss: reaching it starts the hero's smash, and a win flies the camera
  // over the broken tower before the win screen.
  bool bossSmash = false;
  LevelOffer offer = LevelOffer::None;
  // The hero plays his chest-opening when he takes a chest (a bonus level's chests only pay).
  bool heroOpensChests = true;
  // What a win pays: an amount of the reward table, none for nothing; on the late rate from a level on.
  int32_t RewardTable::*winCoins = nullptr;
  bool lateRate = false;
};

// The row of `type`; numbers no kind has get a plain row-layout level with nothing special.
const LevelKind& KindOf(MapType type);
