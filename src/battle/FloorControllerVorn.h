// One floor of an enemy tower: a queue of entities standing in fixed slots, a touch area the hero's ray
// casts find, a chain shown while it is locked, a highlight while the hero is dragged over it, and the
// shrink that removes it once the hero has cleared it. Pooled; set up from its record at every spawn.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "battle/TowerEntityController.h"
#include "core/RecylableObjectController.h"
#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"
#include "progress/LevelData.h"

class BoxCollider2D;
class TextRenderer;
class BattleEffect;

class FloorControllerVorn : public RecylableObjectController, public IUnlockableObjectController {
 public:
  // Index of the tower this floor belongs to.
  int TowerIndex = 0;
  // The touch area (layer "StandPoint"), the unlock effect, the slots left to right, and the decoration.
  BoxCollider2D* colliderTower = nullptr;
  BattleEffect* particle = nullptr;
  std::vector<SceneObject*> entityPos;
  SceneObject* Chain = nullptr;
  SceneObject* BodyChoose = nullptr;
  SceneObject* roof = nullptr;
  SceneObject* wall = nullptr;
  // What still stands on the floor, first in line at the front.
  std::deque<TowerEntityController*> entities;
  bool IsLocked = false;
  bool IsAttackAll = false;
  // From set-up until Disapear.
  bool IsActivated = false;
  TweenRef disapearTween;

  const TowerBodyDataVorn& CurrentData() const { return currentData; }
  bool CanPass() const { return !entities.empty(); }
  // World position of slot 0.
  Vec3 FirstPosition() const;
  int SlotCount() const { return static_cast<int>(entityPos.size()); }

  void OnInit(const TowerBodyDataVorn& record, int towerIndex);
  // Places the entity in slot S + Q − T (S slots, Q already queued, T records of the floor) and queues it,
  // so a floor's entities fill its rightmost slots, first entity leftmost.
  void AddEntity(TowerEntityController* entity, int totalEntity);
  // The front entity, not removed (the floor must not be empty).
  TowerEntityController* PickFirstEnemy() const;
  // Removes and answers the front entity (nullptr when empty); taking the last one locks the floor.
  TowerEntityController* DequeueFirstEnemy();
  // Fits what stands on the floor inside it, once all of it is queued: a figure taller than the room left
  // under the labels is scaled down (a big enemy's weapon stays out of the floor above), a figure reaching
  // past the wall is moved in, and the power labels are lined up over the figures, every other one a row
  // higher where neighbours would touch, their text made smaller only when even that leaves no room.
  // `roomHeight` is the height from this floor's floorboard to the next one's; `pixelsPerUnit` the scale of the
  // widest zoom the floor is seen at in play and `playPixelsPerUnit` that of its own tower's stop (0:
  // unknown): the labels are drawn at least big enough to be read at the widest zoom, and where that leaves
  // them no room, at least big enough to be read while their tower is played; the figures give way to them.
  void ArrangeEntities(float roomHeight, float pixelsPerUnit = 0, float playPixelsPerUnit = 0);
  // The world-space box of a power label as the floor lays it out (its text measured by the renderer when
  // there is one), for anyone placing another label beside the floor's.
  static Rect LabelBounds(const TextRenderer* text);
  // The same measured as it is drawn at `pixelsPerUnit` (small text rounds to whole pixels).
  static Rect LabelBounds(const TextRenderer* text, float pixelsPerUnit);
  // Where a floating number `size` big, rising `rise`, covers none of the labels `others` on its way up: the
  // first of the centres `starts` that is clear all the way, else the first.
  static Vec2 ClearRiseStart(Vec2 size, float rise, const std::vector<Vec2>& starts, const std::vector<Rect>& others);
  // Whether that number, starting centred on `start`, covers none of them.
  static bool RiseIsClear(Vec2 size, float rise, Vec2 start, const std::vector<Rect>& others);
  // Shows or hides the highlight.
  virtual void Select(bool isSelect);
  // Plays the unlock effect, clears the lock and hides the chain.
  void Unlock() override;
  void Lock();
  // Disables / enables the touch area.
  void TurnOff();
  void TurnOn();
  // Stops counting as active and shrinks to nothing in 0.5 s.
  void Disapear();
  // Shows the roof when asked; the wall is always shown again.
  void ActiveRoof(bool isActive);
  // Takes the walls down, and the roof they held with them.
  void TurnOffWall();
  // Rows of the Vertical layout stand closer than a floor is wide: a compact floor squeezes its body
  // (walls, roof, chain, highlight, slots) and its touch area to compactScale of the width.
  void SetCompact(bool compact);
  float compactScale = 0.5f;

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  TowerBodyDataVorn currentData;
  std::vector<std::string> slotPaths{"Slot0", "Slot1", "Slot2", "Slot3"};
  SceneObject* body = nullptr;
  Vec2 wideColliderSize{1, 1};
  bool resolved = false;
  bool compact = false;
};
