/*
 * Carries a castle figure through a drag, from the press to the drop. Update polls the pointer and
 * calls OnMouseDown, OnMouseDrag and OnMouseUp in that order; the release ends in DropOn when an
 * unlocked floor lies under the pointer, otherwise in ReturnToLastPlace. The layer masks filled in
 * Start steer the pointer and floor queries. DropOn stores the new stand point as a local
 * position, and a later failed drop goes back to it.
 */
#include "castle/PlayerCastle.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "castle/CastleBuild.h"
#include "castle/ChangeStateAnimation.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

void PlayerCastle::ReadFields(const Fields& fields) {
  RecylableObjectController::ReadFields(fields);
  isMainPlayer = fields.Bool("isMainPlayer", isMainPlayer);
  isVornMan = fields.Bool("isVornMan", isVornMan);
  isGirl = fields.Bool("isGirl", isGirl);
  dropTowerAudio = fields.String("dropTowerAudio", dropTowerAudio);
  animationPath = fields.String("animationCastlePlayer", animationPath);
}

void PlayerCastle::Awake() {
  // Until the first drop, a failed drag returns the figure to its parent's origin.
  originalPositon = {0, 0, 0};
  SceneObject* node = animationPath.empty() ? gameObject() : gameObject()->FindOrNull(animationPath);
  if (node) animationCastlePlayer = node->GetComponent<ChangeStateAnimation>();
  // Reached when the authored path leads nowhere, and also when its node lacks the component.
  if (!animationCastlePlayer) animationCastlePlayer = gameObject()->GetComponentInChildren<ChangeStateAnimation>(true);
}

// A figure taken from the pool again starts with no floor to leave, so its first DropOn skips the
// removal step.
void PlayerCastle::OnEnable() {
  standingCastle = nullptr;
  currentFloor = nullptr;
  isDraging = false;
}

void PlayerCastle::Start() {
  bgMask = LayerMask::GetMask({"BGSelect"});
  rayCastMarkFloor = LayerMask::GetMask({"BuyPoint"});
}

Vec3 PlayerCastle::MousePos() const {
  Vec2 screen = engine().input().PointerPosition();
  if (Camera* cam = Camera::main()) {
    RaycastHit hit;
    // Only the bgMask layers can stop this ray, so figures and floors in front of the backdrop do
    // not shift the point.
    if (Physics::Raycast(cam->ScreenPointToRay(screen), hit, kPointerRayLength, bgMask)) return hit.point;
  }
  return {screen.x, screen.y, 0};
}

CastleBuild* PlayerCastle::FloorAt(Vec3 point) const {
  BoxCollider2D* hit = Physics2D::OverlapPoint(point.xy(), rayCastMarkFloor);
  return hit ? hit->gameObject()->GetComponentInParent<CastleBuild>() : nullptr;
}

bool PlayerCastle::PointerOnMe() const {
  // The figure drawn in front takes the finger: overlapping figures never move together.
  static const int figures = LayerMask::GetMask({"Player"});
  BoxCollider2D* hit = Physics2D::OverlapPoint(MousePos().xy(), figures);
  return hit && hit->gameObject()->GetComponentInParent<PlayerCastle>() == this;
}

void PlayerCastle::Update() {
  InputState& in = engine().input();
  if (in.PointerDown() && !in.IsPointerOverUI() && PointerOnMe()) OnMouseDown();
  if (!isDraging) return;
  if (in.PointerHeld()) OnMouseDrag();
  // The second test also ends a drag whose release was not reported. A press and release within
  // one frame still run OnMouseDown and then OnMouseUp.
  if (in.PointerUp() || !in.PointerHeld()) OnMouseUp();
}

void PlayerCastle::OnMouseDown() {
  isDraging = true;
  Console::LogDebug("Mouse Down");
  if (animationCastlePlayer) animationCastlePlayer->Drag();
  // Keeps the grabbed spot under the finger: pressed at x 3 with the figure at x 2, the offset is
  // 1, so a pointer at x 5 puts the figure at x 4.
  offSet = MousePos() - transform().position();
}

void PlayerCastle::OnMouseDrag() {
  Vec3 pointer = MousePos();
  transform().SetPosition(pointer - offSet);
  Console::LogDebug("RaycastMarkFloor " + std::to_string(rayCastMarkFloor));
  // The finger picks the floor, not the figure's own position, which differs from it by offSet.
  currentFloor = FloorAt(pointer);
  if (!currentFloor || !currentFloor->IsLocked || !isMainPlayer) return;
  if (currentFloor->IsBuyAds()) {
    currentFloor->BuyAds();
    return;
  }
  // Repeated for each frame in which the hero is held over the locked floor.
  currentFloor->GetCoinUnlock(this);
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) progress->Vibrate();
}

void PlayerCastle::OnMouseUp() {
  Console::LogDebug("Mouse Up");
  // Asked afresh, because currentFloor is only as recent as the last drag step and is null when
  // there was none.
  CastleBuild* floor = FloorAt(MousePos());
  if (floor && !floor->IsLocked)
    DropOn(floor);
  else
    ReturnToLastPlace();
  isDraging = false;
  currentFloor = nullptr;
}

void PlayerCastle::ReturnToLastPlace() {
  transform().SetLocalPosition(originalPositon);
  if (animationCastlePlayer) animationCastlePlayer->Idle();
  if (AudioManager* audio = AudioManager::Ins(); audio && !dropTowerAudio.empty()) audio->PlaySFX(dropTowerAudio);
}

void PlayerCastle::DropOn(CastleBuild* floor) {
  if (!floor) return;
  // A figure stands on one floor at a time: dropped again, it leaves the floor it stood on, so a princess
  // earns for one floor only and a male who left the ring is not set boxing there any more.
  if (standingCastle) standingCastle->RemovePlayerToList(this);
  standingCastle = floor;
  const bool boxing = floor->IDTower() == CastleBuild::kBoxingFloor;
  if (!boxing || isGirl) {
    const std::vector<int32_t>& dances = isGirl ? floor->ListAnimationGirlTower() : floor->ListAnimationBoyTower();
    // The floor supplies the index without a check here, so it must fit the list chosen above. An
    // empty list gives dance 1.
    int dance = dances.empty() ? 1 : dances[static_cast<size_t>(floor->RandomInlistBoy(!isGirl))];
    if (animationCastlePlayer) animationCastlePlayer->Dance(dance);
    floor->SetParentForPlayer(this);
  } else if (floor->ListVorn().empty()) {
    if (animationCastlePlayer) animationCastlePlayer->Idle();
  } else {
    // Boxing takes two: every male already in the ring squares up with the newcomer.
    for (PlayerCastle* male : floor->ListVorn())
      if (male && male->animationCastlePlayer) male->animationCastlePlayer->Dance(0);
    if (animationCastlePlayer) animationCastlePlayer->Dance(0);
  }
  // Registered only now, so the ListVorn tests above saw the ring as it was before the newcomer.
  floor->AddPlayerToList(this);
  if (boxing) floor->SetParentForPlayerBoxing(this);
  // Local values count from the current parent, so these lines must follow the floor's SetParent
  // calls; earlier, originalPositon would be measured from the old place.
  transform().SetLocalPosition({0, 0, 1});
  originalPositon = transform().localPosition();
  transform().SetLocalEulerAngles({0, 0, 0});
  transform().SetLocalScale({1, 1, 1});
  // Comes after the rotation reset, which would undo a turn given to the newcomer.
  if (boxing) floor->FaceOpponents();
  movePlayerAction().Invoke();
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The count stays at 2147483647 once there, since adding one more would overflow.
  if (progress && progress->NumStepDrop() < std::numeric_limits<int32_t>::max())
    progress->SetNumStepDrop(progress->NumStepDrop() + 1);
}
