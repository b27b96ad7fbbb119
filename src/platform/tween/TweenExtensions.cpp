// Object tweens find their object by id at every step (the tween manager's transform channels and the
// accessors of the shaped tweens below), so a tween never touches an object that is gone, even when
// completed or killed after its object's destruction.
#include "platform/tween/TweenExtensions.h"

#include <string>
#include <utility>

#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenManager.h"

namespace {

// Looks up the engine at each call, so a tween belongs to the engine that is current when it is
// created. The name passed in serves only the log message.
TweenManager* Manager(const char* what) {
  if (Engine* e = Engine::Current()) return &e->tweens();
  Console::LogError(std::string(what) + ": no engine, no tween");
  return nullptr;
}

// Tests the object before the engine, so a null object is reported as such. Callers must return on
// null before they use obj->Id().
TweenManager* ManagerFor(SceneObject* obj, const char* what) {
  if (!obj) {
    Console::LogError(std::string(what) + " on no object; no tween");
    return nullptr;
  }
  return Manager(what);
}

// Getter and setter of one Vec3 property of an object's transform.
template <typename Get, typename Set>
std::pair<std::function<Vec3()>, std::function<void(Vec3)>> Vec3Access(ObjectId id, Get get, Set set) {
  // Both functions capture the id, not a pointer, and resolve it again at each call. Once the
  // object is gone the getter answers a zero vector and the setter does nothing.
  return {[id, get]() -> Vec3 {
            SceneObject* o = id.Get();
            return o ? get(o->transform()) : Vec3{};
          },
          [id, set](Vec3 v) {
            if (SceneObject* o = id.Get()) set(o->transform(), v);
          }};
}

// These wrappers give the Transform members one plain function shape, so that Vec3Access can take
// any matching pair.
Vec3 WorldPosition(Transform& t) { return t.position(); }
void SetWorldPosition(Transform& t, Vec3 v) { t.SetPosition(v); }
Vec3 LocalPosition(Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, Vec3 v) { t.SetLocalPosition(v); }
Vec3 LocalScale(Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, Vec3 v) { t.SetLocalScale(v); }

TweenRef Vec3Tween(SceneObject* obj, Vec3 end, float duration, TransformChannel channel, const char* what) {
  TweenManager* m = ManagerFor(obj, what);
  if (!m) return {};
  // The id is passed twice for two purposes: To needs it to find the transform it writes, and
  // SetTarget ties the tween's life to the object.
  return m->To(obj->Id(), channel, end, duration).SetTarget(obj->Id());
}

// One axis (0 x, 1 y, 2 z) of a channel, the other axes left as they are at every step.
TweenRef AxisTween(SceneObject* obj, int axis, float end, float duration, TransformChannel channel, const char* what) {
  TweenManager* m = ManagerFor(obj, what);
  if (!m) return {};
  // The extra axis argument selects the single-axis form of To, which takes a float end value
  // instead of a Vec3.
  return m->To(obj->Id(), channel, axis, end, duration).SetTarget(obj->Id());
}

}  // namespace

TweenRef DOMove(SceneObject* obj, Vec3 world, float duration) {
  return Vec3Tween(obj, world, duration, TransformChannel::Position, "DOMove");
}
// Since y and z are left alone, a DOMoveY may run on the same object at the same time, each with
// its own duration and ease.
TweenRef DOMoveX(SceneObject* obj, float worldX, float duration) {
  return AxisTween(obj, 0, worldX, duration, TransformChannel::Position, "DOMoveX");
}
TweenRef DOMoveY(SceneObject* obj, float worldY, float duration) {
  return AxisTween(obj, 1, worldY, duration, TransformChannel::Position, "DOMoveY");
}
// The end is in the parent's space, so the object still follows a parent that moves during the
// tween.
TweenRef DOLocalMove(SceneObject* obj, Vec3 local, float duration) {
  return Vec3Tween(obj, local, duration, TransformChannel::LocalPosition, "DOLocalMove");
}
TweenRef DOLocalMoveX(SceneObject* obj, float localX, float duration) {
  return AxisTween(obj, 0, localX, duration, TransformChannel::LocalPosition, "DOLocalMoveX");
}
TweenRef DOLocalMoveY(SceneObject* obj, float localY, float duration) {
  return AxisTween(obj, 1, localY, duration, TransformChannel::LocalPosition, "DOLocalMoveY");
}

TweenRef DOJump(SceneObject* obj, Vec3 endWorld, float jumpPower, int numJumps, float duration) {
  TweenManager* m = ManagerFor(obj, "DOJump");
  if (!m) return {};
  // A jump does not go straight to its end, so it uses an accessor pair instead of a transform
  // channel. The pair is moved into the tween, which then holds the only copies.
  auto [g, s] = Vec3Access(obj->Id(), WorldPosition, SetWorldPosition);
  return m->Jump(std::move(g), std::move(s), endWorld, jumpPower, numJumps, duration).SetTarget(obj->Id());
}

TweenRef DOLocalJump(SceneObject* obj, Vec3 endLocal, float jumpPower, int numJumps, float duration) {
  TweenManager* m = ManagerFor(obj, "DOLocalJump");
  if (!m) return {};
  // Same path as DOJump but in the parent's space, so the end and the hop height are in the
  // parent's units and turn with it.
  auto [g, s] = Vec3Access(obj->Id(), LocalPosition, SetLocalPosition);
  return m->Jump(std::move(g), std::move(s), endLocal, jumpPower, numJumps, duration).SetTarget(obj->Id());
}

TweenRef DOShakePosition(SceneObject* obj, float duration, float strength, int vibrato) {
  TweenManager* m = ManagerFor(obj, "DOShakePosition");
  if (!m) return {};
  // The local position is shaken, so movement of the parent carries on undisturbed. The setter
  // replaces the whole vector, z included.
  auto [g, s] = Vec3Access(obj->Id(), LocalPosition, SetLocalPosition);
  return m->Shake(std::move(g), std::move(s), duration, strength, vibrato).SetTarget(obj->Id());
}

TweenRef DOScale(SceneObject* obj, Vec3 scale, float duration) {
  return Vec3Tween(obj, scale, duration, TransformChannel::LocalScale, "DOScale");
}
TweenRef DOScale(SceneObject* obj, float uniformScale, float duration) {
  // Sets z too: 1.5 becomes (1.5, 1.5, 1.5). Use DOScaleX or DOScaleY to leave the other axes
  // alone.
  return Vec3Tween(obj, Vec3{uniformScale, uniformScale, uniformScale}, duration, TransformChannel::LocalScale,
                   "DOScale");
}
TweenRef DOScaleX(SceneObject* obj, float x, float duration) {
  return AxisTween(obj, 0, x, duration, TransformChannel::LocalScale, "DOScaleX");
}
TweenRef DOScaleY(SceneObject* obj, float y, float duration) {
  return AxisTween(obj, 1, y, duration, TransformChannel::LocalScale, "DOScaleY");
}

TweenRef DOPunchScale(SceneObject* obj, Vec3 punch, float duration, int vibrato, float elasticity) {
  TweenManager* m = ManagerFor(obj, "DOPunchScale");
  if (!m) return {};
  auto [g, s] = Vec3Access(obj->Id(), LocalScale, SetLocalScale);
  // The punch is an offset from the scale the object has, not a goal: 0.2 on a scale of 1 swings
  // towards 1.2, not towards 0.2.
  return m->Punch(std::move(g), std::move(s), punch, duration, vibrato, elasticity).SetTarget(obj->Id());
}

// The angles are taken as plain numbers: from 350 to 10 the object turns back by 340 degrees, not
// on by 20. To go on by 20, pass 370.
TweenRef DORotate(SceneObject* obj, Vec3 worldEuler, float duration) {
  return Vec3Tween(obj, worldEuler, duration, TransformChannel::Rotation, "DORotate");
}
TweenRef DOLocalRotate(SceneObject* obj, Vec3 localEuler, float duration) {
  return Vec3Tween(obj, localEuler, duration, TransformChannel::LocalRotation, "DOLocalRotate");
}

TweenRef DOValue(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenManager* m = Manager("DOValue");
  if (!m) return {};
  // The getter answers the captured start value, so the tween begins at from whatever onValue has
  // written. No target is set, so whatever onValue refers to must outlive the tween, or the caller
  // must kill it.
  return m->To([from] { return from; }, std::move(onValue), to, duration);
}

TweenRef DOVirtualDelayedCall(float delay, std::function<void()> fn, bool realTime) {
  TweenManager* m = Manager("DOVirtualDelayedCall");
  if (!m) return {};
  // The delay is a sequence that holds nothing but an interval, and fn is its completion callback.
  // It is bound to no object, so destroying the caller's object does not cancel the call by
  // itself.
  return m->Sequence().AppendInterval(delay).SetUpdate(realTime).OnComplete(std::move(fn));
}

// The start comes from getAlpha instead of a parameter. There is no object here to bind to, so the
// accessors must stay valid while the tween lives; a caller can also call SetTarget on the result.
TweenRef DOFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha, float duration) {
  TweenManager* m = Manager("DOFade");
  if (!m) return {};
  return m->To(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

TweenRef DOColor(std::function<Color()> getColor, std::function<void(Color)> setColor, Color endColor, float duration) {
  TweenManager* m = Manager("DOColor");
  if (!m) return {};
  // The accessor types and the Color end value select the colour form of To.
  return m->To(std::move(getColor), std::move(setColor), endColor, duration);
}

TweenRef DOFillAmount(std::function<float()> getFill, std::function<void(float)> setFill, float endFill,
                      float duration) {
  TweenManager* m = Manager("DOFillAmount");
  if (!m) return {};
  // Works exactly as DOFade does apart from the name in the log; endFill is passed on without
  // being clamped.
  return m->To(std::move(getFill), std::move(setFill), endFill, duration);
}
