/*
 * Drags a figure in three phases, all run by Update: a press on the figure picks it up, holding
 * moves it with the pointer, and release places it on an unlocked floor or returns it to prePos.
 * Pointer supplies the position for each phase, and the dragging flag carries the drag from one
 * frame to the next.
 */
#include "castle/HumonCastle.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "castle/CastleBuild.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

void HumonCastle::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  isMainPlayer = fields.Bool("isMainPlayer", isMainPlayer);
}

void HumonCastle::Start() {
  prePos = transform().localPosition();
  bgMask = LayerMask::GetMask({"BGSelect"});
  standMask = LayerMask::GetMask({"StandPoint"});
  playerMask = LayerMask::GetMask({"Player"});
}

Vec3 HumonCastle::Pointer() const {
  Vec2 screen = engine().input().PointerPosition();
  if (Camera* cam = Camera::main()) {
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(screen), hit, 1e9f, bgMask)) return hit.point;
  }
  // Without a main camera or a hit on the background layer, the result is in screen coordinates,
  // not world ones.
  return {screen.x, screen.y, 0};
}

void HumonCastle::Update() {
  InputState& in = engine().input();
  if (in.IsPointerOverUI()) return;
  Vec3 p = Pointer();
  if (in.PointerDown()) {
    BoxCollider2D* hit = Physics2D::OverlapPoint(p.xy(), playerMask);
    // Each figure runs this same test on a press, so the comparison with this lets only the one
    // under the pointer start dragging.
    dragging = hit && hit->gameObject()->GetComponentInParent<HumonCastle>() == this;
  }
  if (!dragging) return;
  if (in.PointerHeld()) {
    BoxCollider2D* hit = Physics2D::OverlapPoint(p.xy(), standMask);
    currentFloor = hit ? hit->gameObject()->GetComponentInParent<CastleBuild>() : nullptr;
    // The figure hangs half a unit below the pointer: a pointer at (2, 3) puts it at (2, 2.5, 0).
    transform().SetPosition({p.x, p.y - 0.5f, 0});
    return;
  }
  dragging = false;
  std::vector<BoxCollider2D*> hits;
  // The floor is looked for again on release, without a layer mask; colliders with no CastleBuild
  // above them are passed over.
  Physics2D::OverlapPointAll(p.xy(), hits);
  CastleBuild* floor = nullptr;
  for (BoxCollider2D* c : hits)
    if ((floor = c->gameObject()->GetComponentInParent<CastleBuild>())) break;
  if (!floor || floor->IsLocked) {
    transform().SetLocalPosition(prePos);
    return;
  }
  // The stand point is a world position: placed as such, the figure lands on it whatever its parent is.
  transform().SetPosition(floor->PlayerInTowerTowerPosition());
  Console::LogDebug("Drop Floor");
}
