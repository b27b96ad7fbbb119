// Position, rotation and scale of a scene object relative to its parent. The world is drawn by an
// orthographic camera looking down -z, so rotation about z turns a figure, and rotations about y and x are
// seen as a squeeze of the x and y axes (a 180° turn about y mirrors a figure, as a facing flip expects).
#pragma once

#include "platform/base/Math.h"

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner_) : owner(owner_) {}

  SceneObject* gameObject() const { return owner; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPos; }
  void SetLocalPosition(Vec3 p) { localPos = p; }
  Vec3 localEulerAngles() const { return localEuler; }
  void SetLocalEulerAngles(Vec3 e) { localEuler = e; }
  Vec3 localScale() const { return localScl; }
  void SetLocalScale(Vec3 s) { localScl = s; }

  // World position (the parent chain applied).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  // World rotation about z in degrees (sum of the chain), and world Euler angles.
  float rotationZ() const;
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  // Scale as seen in the world (product of the chain, y/x turns included).
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // World-space axes as seen on screen.
  Vec3 right() const;
  Vec3 up() const;

  // Hierarchy shortcuts.
  int childCount() const;
  Transform* GetChild(int i) const;
  void SetParent(Transform* p, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();

 private:
  // Applies this transform alone (scale, squeeze, turn, offset) to a point in its own space.
  Vec3 ApplyLocal(Vec3 p) const;
  Vec3 InverseLocal(Vec3 p) const;

  SceneObject* owner;
  Vec3 localPos{0, 0, 0};
  Vec3 localEuler{0, 0, 0};
  Vec3 localScl{1, 1, 1};
};
