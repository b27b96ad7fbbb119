// A figure of the castle: the hero, a companion or a rescued princess, dragged with one finger and
// dropped on a built floor, where it dances (or, a male on the boxing floor, boxes). Only the hero buys
// floors, by being held over a locked one. A drop anywhere else sends the figure back to where it stood.
#pragma once

#include <string>

#include "core/RecylableObjectController.h"
#include "platform/base/Event.h"
#include "platform/base/GameContext.h"
#include "platform/base/Math.h"

class CastleBuild;
class ChangeStateAnimation;

class PlayerCastle : public RecylableObjectController {
 public:
  // The fields every castle figure and floor shares, one set per game context.
  struct SharedState {
    // Raised after any figure has been dropped on a floor.
    Event<> movePlayerAction;
  };
  static SharedState& State() { return GameContext::Current().Get<SharedState>(); }
  static Event<>& movePlayerAction() { return State().movePlayerAction; }
  // Length of the pointer ray onto the castle's backdrop.
  static constexpr float kPointerRayLength = 10;
  static constexpr float kFloorProbeLength = 0.1f;

  int bgMask = 0;
  int rayCastMarkFloor = 0;
  ChangeStateAnimation* animationCastlePlayer = nullptr;
  bool isDraging = false;
  bool isMainPlayer = false;
  bool isVornMan = false;
  bool isGirl = false;
  std::string dropTowerAudio;
  Vec3 offSet;
  Vec3 originalPositon;
  CastleBuild* currentFloor = nullptr;
  CastleBuild* standingCastle = nullptr;

  bool IsMainPlayer() const { return isMainPlayer; }
  bool IsVornMan() const { return isVornMan; }
  bool IsGirl() const { return isGirl; }

  // The pointer on the backdrop (world), or its screen coordinates unchanged when the ray meets nothing.
  Vec3 MousePos() const;
  // The castle floor whose pick area holds the point, or nullptr.
  CastleBuild* FloorAt(Vec3 point) const;

  // The three steps of a drag, as the pointer drives them; public so that tools can replay a drag.
  void OnMouseDown();
  void OnMouseDrag();
  void OnMouseUp();
  // Drops the figure on a built floor: it takes a stand point there and dances or boxes.
  void DropOn(CastleBuild* floor);
  // Back to the last place, idle, with the drop sound.
  void ReturnToLastPlace();

  // Fields: those of a pooled object, and isMainPlayer, isVornMan, isGirl, dropTowerAudio (sound name),
  // animationCastlePlayer (node path below the figure, "" for the figure).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool PointerOnMe() const;
  std::string animationPath;
};

// The princess's template carries this one; she behaves as any figure with isGirl set.
class GirlCastle : public PlayerCastle {};
