// Ready-made tweens of scene objects and plain values, created on the current engine's tween manager.
// Object tweens are bound to their object (SetTarget): they die silently with it. Moves and rotations in
// world space follow the parent chain at every step. Rotations tween Euler angles straight, with no
// wrapping, so a 720° turn spins twice. Without a current engine or object they log and return an empty
// reference, on which every call does nothing.
#pragma once

#include <functional>

#include "platform/base/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenRef.h"

// --- positions ---
TweenRef DOMove(SceneObject* obj, Vec3 world, float duration);
TweenRef DOMoveX(SceneObject* obj, float worldX, float duration);
TweenRef DOMoveY(SceneObject* obj, float worldY, float duration);
TweenRef DOLocalMove(SceneObject* obj, Vec3 local, float duration);
TweenRef DOLocalMoveX(SceneObject* obj, float localX, float duration);
TweenRef DOLocalMoveY(SceneObject* obj, float localY, float duration);
// x and z move straight (on the eased progress); y does too, plus numJumps hops of height jumpPower.
TweenRef DOJump(SceneObject* obj, Vec3 endWorld, float jumpPower, int numJumps, float duration);
TweenRef DOLocalJump(SceneObject* obj, Vec3 endLocal, float jumpPower, int numJumps, float duration);
// Shakes the local position in x and y, up to `strength`, fading out, and returns it where it was.
TweenRef DOShakePosition(SceneObject* obj, float duration, float strength, int vibrato = 10);

// --- scale (local) ---
TweenRef DOScale(SceneObject* obj, Vec3 scale, float duration);
TweenRef DOScale(SceneObject* obj, float uniformScale, float duration);
TweenRef DOScaleX(SceneObject* obj, float x, float duration);
TweenRef DOScaleY(SceneObject* obj, float y, float duration);
// Swings the scale by `punch` and back to where it was; see TweenManager::Punch.
TweenRef DOPunchScale(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// --- rotation, Euler degrees ---
TweenRef DORotate(SceneObject* obj, Vec3 worldEuler, float duration);
TweenRef DOLocalRotate(SceneObject* obj, Vec3 localEuler, float duration);

// The same on a transform (its object).
inline TweenRef DOMove(Transform& t, Vec3 world, float duration) { return DOMove(t.gameObject(), world, duration); }
inline TweenRef DOMoveX(Transform& t, float x, float duration) { return DOMoveX(t.gameObject(), x, duration); }
inline TweenRef DOMoveY(Transform& t, float y, float duration) { return DOMoveY(t.gameObject(), y, duration); }
inline TweenRef DOLocalMove(Transform& t, Vec3 local, float duration) {
  return DOLocalMove(t.gameObject(), local, duration);
}
inline TweenRef DOLocalMoveX(Transform& t, float x, float duration) {
  return DOLocalMoveX(t.gameObject(), x, duration);
}
inline TweenRef DOLocalMoveY(Transform& t, float y, float duration) {
  return DOLocalMoveY(t.gameObject(), y, duration);
}
inline TweenRef DOJump(Transform& t, Vec3 endWorld, float jumpPower, int numJumps, float duration) {
  return DOJump(t.gameObject(), endWorld, jumpPower, numJumps, duration);
}
inline TweenRef DOLocalJump(Transform& t, Vec3 endLocal, float jumpPower, int numJumps, float duration) {
  return DOLocalJump(t.gameObject(), endLocal, jumpPower, numJumps, duration);
}
inline TweenRef DOShakePosition(Transform& t, float duration, float strength, int vibrato = 10) {
  return DOShakePosition(t.gameObject(), duration, strength, vibrato);
}
inline TweenRef DOScale(Transform& t, Vec3 scale, float duration) { return DOScale(t.gameObject(), scale, duration); }
inline TweenRef DOScale(Transform& t, float scale, float duration) { return DOScale(t.gameObject(), scale, duration); }
inline TweenRef DOScaleX(Transform& t, float x, float duration) { return DOScaleX(t.gameObject(), x, duration); }
inline TweenRef DOScaleY(Transform& t, float y, float duration) { return DOScaleY(t.gameObject(), y, duration); }
inline TweenRef DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1) {
  return DOPunchScale(t.gameObject(), punch, duration, vibrato, elasticity);
}
inline TweenRef DORotate(Transform& t, Vec3 euler, float duration) { return DORotate(t.gameObject(), euler, duration); }
inline TweenRef DOLocalRotate(Transform& t, Vec3 euler, float duration) {
  return DOLocalRotate(t.gameObject(), euler, duration);
}

// --- values ---
// Tweens a number from `from` to `to`, handing every step to onValue.
TweenRef DOValue(float from, float to, float duration, std::function<void(float)> onValue);
// Runs fn once after `delay` seconds (real seconds when realTime). Killing the tween first cancels it.
TweenRef DOVirtualDelayedCall(float delay, std::function<void()> fn, bool realTime = false);
// Generic fades, colours and fills over accessors, for components to wrap (an image's alpha, a fill amount).
TweenRef DOFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha, float duration);
TweenRef DOColor(std::function<Color()> getColor, std::function<void(Color)> setColor, Color endColor, float duration);
TweenRef DOFillAmount(std::function<float()> getFill, std::function<void(float)> setFill, float endFill,
                      float duration);
