// Collision queries of the game: 2D box colliders on named layers with point casts (first hit or all hits),
// 3D boxes hit by rays from the camera (the background plane that a drag is projected onto), and simple
// rigid bodies for ragdoll pieces (gravity, impulses, spin) stepped at the fixed step.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class SceneObject;

// Named layers, 0-31, as a bit mask. "Default" is 0, "UI" is 5; game layers are added by name on first use.
class LayerMask {
 public:
  static int NameToLayer(const std::string& name);  // adds the name when it is new (-1 when all 32 are taken)
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<const char*> names);
  static constexpr int Everything = ~0;
};

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  bool isTrigger = false;
  // Whether a world point lies inside the box (the object's world position, turn and scale applied).
  bool OverlapPoint(Vec2 world) const;
  void ReadFields(const Fields& f) override;
};

// An axis-aligned box in world space (turns ignored), for camera rays.
class BoxCollider : public Component {
 public:
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  // Distance along the ray to the entry point, or a negative number when the ray misses.
  float Intersect(const Ray& ray) const;
  void ReadFields(const Fields& f) override;
};

struct RaycastHit {
  Component* collider = nullptr;
  Vec3 point;
  float distance = 0;
  SceneObject* gameObject() const;
};

class Physics2D {
 public:
  // The collider at the point on the given layers: the one drawn in front (smallest world z), else the first.
  static BoxCollider2D* OverlapPoint(Vec2 world, int layerMask = LayerMask::Everything);
  // Every collider at the point on the given layers, front to back.
  static void OverlapPointAll(Vec2 world, std::vector<BoxCollider2D*>& out, int layerMask = LayerMask::Everything);
};

class Physics {
 public:
  // The nearest 3D box hit by the ray within maxDistance on the given layers.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f, int layerMask = LayerMask::Everything);
};

// A body for thrown-off pieces: gravity pulls it down, impulses push it, it spins; it has no collisions
// other than an optional floor height.
class Rigidbody2D : public Component {
 public:
  Vec2 velocity;
  float angularVelocity = 0;  // degrees per second
  float gravityScale = 1;
  float mass = 1;
  float drag = 0;
  bool isKinematic = false;
  bool hasFloor = false;
  float floorY = 0;
  static constexpr float Gravity = -9.81f;

  void AddForce(Vec2 impulse) { velocity = velocity + impulse / (mass > 0 ? mass : 1); }
  void AddTorque(float degreesPerSecond) { angularVelocity += degreesPerSecond; }
  void Step(float dt);
  void ReadFields(const Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t subscription = 0;
};
