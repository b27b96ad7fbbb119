/*
 * Converts between local and world space by walking the parent chain on each call. Only the z
 * angle really rotates points; the x and y angles just shrink the y and x axes by their cosine.
 * ApplyLocal and InverseLocal must stay opposites, as must the world getters and setters, or
 * SceneObject::SetParent would shift objects it should keep in place.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/SceneObject.h"

Transform* Transform::parent() const {
  SceneObject* p = owner->parent();
  return p ? &p->transform() : nullptr;
}

// Scales, then rotates, then moves. With scale 2, z angle 90 and position (5, 0, 0), the point (1,
// 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vec3 Transform::ApplyLocal(Vec3 p) const {
  float sx = localScl.x * std::cos(localEuler.y * Mathf::Deg2Rad);
  float sy = localScl.y * std::cos(localEuler.x * Mathf::Deg2Rad);
  float x = p.x * sx, y = p.y * sy;
  float a = localEuler.z * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  return {x * c - y * s + localPos.x, x * s + y * c + localPos.y, p.z * localScl.z + localPos.z};
}

Vec3 Transform::InverseLocal(Vec3 p) const {
  float x = p.x - localPos.x, y = p.y - localPos.y;
  float a = -localEuler.z * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  float rx = x * c - y * s, ry = x * s + y * c;
  float sx = localScl.x * std::cos(localEuler.y * Mathf::Deg2Rad);
  float sy = localScl.y * std::cos(localEuler.x * Mathf::Deg2Rad);
  float sz = localScl.z;
  // An axis scaled to nothing cannot be undone, so its coordinate becomes 0 instead of dividing by
  // zero.
  return {std::fabs(sx) > 1e-8f ? rx / sx : 0, std::fabs(sy) > 1e-8f ? ry / sy : 0,
          std::fabs(sz) > 1e-8f ? (p.z - localPos.z) / sz : 0};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = ApplyLocal(local);
  for (const Transform* t = parent(); t; t = t->parent()) p = t->ApplyLocal(p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Walk the chain from the root down.
  const Transform* chain[64];
  int n = 0;
  for (const Transform* t = this; t && n < 64; t = t->parent()) chain[n++] = t;
  Vec3 p = world;
  // The chain starts with this transform, so counting down undoes the outermost parent first.
  for (int i = n - 1; i >= 0; --i) p = chain[i]->InverseLocal(p);
  return p;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPos = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
  float z = 0;
  for (const Transform* t = this; t; t = t->parent()) z += t->localEuler.z;
  return z;
}

Vec3 Transform::eulerAngles() const {
  Vec3 e;
  // Angles add up per axis and are not wrapped: 350 under 20 gives 370.
  for (const Transform* t = this; t; t = t->parent()) e += t->localEuler;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  const Transform* p = parent();
  localEuler = p ? world - p->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Transform* t = this; t; t = t->parent()) {
    // A y angle of 180 has cosine -1, so an x scale of 2 reads as -2, a mirrored object.
    s.x *= t->localScl.x * std::cos(t->localEuler.y * Mathf::Deg2Rad);
    s.y *= t->localScl.y * std::cos(t->localEuler.x * Mathf::Deg2Rad);
    s.z *= t->localScl.z;
  }
  return s;
}

Vec3 Transform::right() const {
  float a = rotationZ() * Mathf::Deg2Rad;
  return {std::cos(a), std::sin(a), 0};
}

Vec3 Transform::up() const {
  float a = rotationZ() * Mathf::Deg2Rad;
  return {-std::sin(a), std::cos(a), 0};
}

int Transform::childCount() const { return owner->childCount(); }
Transform* Transform::GetChild(int i) const { return &owner->GetChild(i)->transform(); }
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  owner->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}
int Transform::GetSiblingIndex() const { return owner->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { owner->SetSiblingIndex(i); }
// The index only has to exceed the list; SceneObject clamps it to the last place.
void Transform::SetAsLastSibling() { owner->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { owner->SetSiblingIndex(0); }
