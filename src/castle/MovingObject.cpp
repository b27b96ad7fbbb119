/*
 * Runs the moves, jumps and size changes of a pooled object as tweens, kept in two slots: one for
 * movement, one for scale. A new tween replaces the one in its own slot and leaves the other
 * running, so an object can jump and shrink together. Follow-ups run only while their tween still
 * holds its slot.
 */
#include "castle/MovingObject.h"

#include <utility>

#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"

// Callers kill the old movement first, since this only overwrites the slot.
void MovingObject::StartMove(TweenRef tween, std::function<void()> finish) {
  movingTween = tween;
  if (!finish) return;
  // The object may have gone back to the pool and out again before the tween ends: only the move that is
  // still this object's own runs its follow-up.
  TweenHandle mine = tween.handle();
  tween.OnComplete([this, mine, finish = std::move(finish)] {
    if (movingTween.handle() == mine) finish();
  });
}

void MovingObject::StartScale(TweenRef tween) { scaleTween = tween; }

void MovingObject::ScaleUp() {
  // A scale tween still running would overwrite the zero set next.
  scaleTween.Kill();
  transform().SetLocalScale({0, 0, 0});
  StartScale(DOScale(gameObject(), 1.0f, timeScaleUp));
}

void MovingObject::Move(Vec3 target, float time, std::function<void()> finish) {
  movingTween.Kill();
  StartMove(DOMove(gameObject(), target, time), std::move(finish));
}

void MovingObject::LocalMove(Vec3 target, float time) {
  movingTween.Kill();
  StartMove(DOLocalMove(gameObject(), target, time), {});
}

void MovingObject::Jump(Vec3 target, float time, std::function<void()> finish) {
  movingTween.Kill();
  StartMove(DOJump(gameObject(), target, kJumpPower, 1, time), std::move(finish));
}

void MovingObject::LocalJump(Vec3 target, float time, std::function<void()> finish) {
  movingTween.Kill();
  StartMove(DOLocalJump(gameObject(), target, kJumpPower, 1, time), std::move(finish));
}

void MovingObject::WolrRecyleJump(Vec3 target, float time) {
  // The jump and the shrinking both last `time`, so the object reaches scale 0.5 as it lands; only
  // the jump's end recycles it.
  Jump(target, time, [this] { Recyle(); });
  scaleTween.Kill();
  StartScale(DOScale(gameObject(), 0.5f, time).SetEase(Ease::Linear));
}

void MovingObject::LocalRecyleJump(Vec3 target, float time) {
  LocalJump(target, time, [this] { Recyle(); });
  scaleTween.Kill();
  StartScale(DOScale(gameObject(), 0.5f, time).SetEase(Ease::Linear));
}

void MovingObject::ScaleDownAndRecyle(float time) {
  scaleTween.Kill();
  TweenRef t = DOScale(gameObject(), 0.0f, time);
  TweenHandle mine = t.handle();
  // StartScale takes no follow-up, so the slot check is made here: if another scale tween has
  // taken over, the object is not recycled.
  t.OnComplete([this, mine] {
    if (scaleTween.handle() == mine) Recyle();
  });
  StartScale(t);
}

// Both tweens are stopped first, because a running move would carry the object away from the
// position set here.
void MovingObject::SetPosition(Vec3 p) {
  movingTween.Kill();
  scaleTween.Kill();
  transform().SetPosition(p);
}

void MovingObject::SetLocalPosition(Vec3 p) {
  movingTween.Kill();
  scaleTween.Kill();
  transform().SetLocalPosition(p);
}
