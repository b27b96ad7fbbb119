// A castle figure for scenes without the pool: dragged by the pointer and dropped on a built floor's
// stand point, or sent back to where it started.
#pragma once

#include "platform/base/Event.h"
#include "platform/base/GameContext.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class CastleBuild;

class HumonCastle : public Component {
 public:
  // Declared for listeners, one per game context; nothing raises it.
  struct SharedState {
    Event<> removePlayerAction;
  };
  static Event<>& removePlayerAction() { return GameContext::Current().Get<SharedState>().removePlayerAction; }

  bool isMainPlayer = false;
  Vec3 prePos;
  CastleBuild* currentFloor = nullptr;
  int bgMask = 0;
  int standMask = 0;
  int playerMask = 0;

  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  Vec3 Pointer() const;
  bool dragging = false;
};
