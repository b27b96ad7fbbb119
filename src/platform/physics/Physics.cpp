/*
 * Answers point and ray queries by walking the current engine's colliders on each call, so no
 * index has to follow moving objects. A query drops disabled colliders and those outside the layer
 * mask, then leaves the geometry to the collider itself. Layer names sit in one table for the
 * whole process, and looking up an unknown name adds it. Bodies move apart from the queries, on
 * the engine's fixed step while they are enabled.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

namespace {
struct LayerNames {
  std::string names[32];
  LayerNames() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};
LayerNames& Layers() {
  static LayerNames l;
  return l;
}

// The range check guards the shift, which is undefined for negative counts or 32 and above; layer
// -1 matches no mask.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  auto& l = Layers();
  for (int i = 0; i < 32; ++i)
    if (l.names[i] == name) return i;
  // New names start at 8, so the unnamed slots below stay reserved and 24 names can be added
  // before this fails.
  for (int i = 8; i < 32; ++i)
    if (l.names[i].empty()) {
      l.names[i] = name;
      return i;
    }
  Console::LogError("No free layer for \"" + name + "\"");
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Layers().names[layer] : ""; }

// "Default" and "UI" give 1 | 32 = 33; a name left without a layer adds no bit.
int LayerMask::GetMask(std::initializer_list<const char*> names) {
  unsigned mask = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return static_cast<int>(mask);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // A box shrunk to nothing (a floor scaled away) covers no point.
  Vec3 s = transform().lossyScale();
  if (std::fabs(s.x * size.x) < 1e-6f || std::fabs(s.y * size.y) < 1e-6f) return false;
  Vec3 local = transform().InverseTransformPoint({world.x, world.y, transform().position().z});
  Vec2 p = Vec2{local.x, local.y} - offset;
  return std::fabs(p.x) <= size.x / 2 && std::fabs(p.y) <= size.y / 2;
}

void BoxCollider2D::ReadFields(const Fields& f) {
  f.Read("size", size);
  f.Read("offset", offset);
  f.Read("isTrigger", isTrigger);
}

float BoxCollider::Intersect(const Ray& ray) const {
  Vec3 s = transform().lossyScale();
  Vec3 c = transform().TransformPoint(center);
  Vec3 half{std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
  float tmin = -1e30f, tmax = 1e30f;
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {c.x - half.x, c.y - half.y, c.z - half.z};
  const float hi[3] = {c.x + half.x, c.y + half.y, c.z + half.z};
  // Each axis narrows the stretch of the ray inside the box. From z = -10 along +z into a box
  // spanning -0.5 to 0.5, tmin is 9.5 and tmax 10.5, so 9.5 is returned.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return -1;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  if (tmax < 0) return -1;
  // A start inside the box leaves tmin negative and counts as a hit at distance 0.
  return tmin >= 0 ? tmin : 0;
}

void BoxCollider::ReadFields(const Fields& f) {
  f.Read("size", size);
  f.Read("center", center);
}

SceneObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

void Physics2D::OverlapPointAll(Vec2 world, std::vector<BoxCollider2D*>& out, int layerMask) {
  out.clear();
  Engine* e = Engine::Current();
  if (!e) return;
  std::vector<BoxCollider2D*> all;
  e->FindObjectsOfType(all);
  for (BoxCollider2D* c : all)
    if (c->enabled() && InMask(c->gameObject()->layer(), layerMask) && c->OverlapPoint(world)) out.push_back(c);
  // Stable, so colliders at equal z keep the order the engine listed them in.
  std::stable_sort(out.begin(), out.end(), [](BoxCollider2D* a, BoxCollider2D* b) {
    return a->transform().position().z < b->transform().position().z;
  });
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world, int layerMask) {
  std::vector<BoxCollider2D*> hits;
  OverlapPointAll(world, hits, layerMask);
  return hits.empty() ? nullptr : hits.front();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  Engine* e = Engine::Current();
  if (!e) return false;
  std::vector<BoxCollider*> all;
  e->FindObjectsOfType(all);
  bool found = false;
  for (BoxCollider* c : all) {
    if (!c->enabled() || !InMask(c->gameObject()->layer(), layerMask)) continue;
    float t = c->Intersect(ray);
    // hit.distance counts only once found is set, since the caller may pass in an old hit; on a
    // miss hit stays untouched.
    if (t < 0 || t > maxDistance || (found && t >= hit.distance)) continue;
    found = true;
    hit.collider = c;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
  }
  return found;
}

void Rigidbody2D::Step(float dt) {
  if (isKinematic) return;
  velocity.y += Gravity * gravityScale * dt;
  // The lower limit of 0 stops a large drag * dt from reversing the motion.
  if (drag > 0) velocity = velocity * std::max(0.0f, 1 - drag * dt);
  Vec3 p = transform().position();
  p.x += velocity.x * dt;
  p.y += velocity.y * dt;
  // Landing at velocity (2, -5) leaves (1.2, 1.5): the bounce keeps 30% of the fall speed and 60%
  // of the slide.
  if (hasFloor && p.y < floorY) {
    p.y = floorY;
    velocity = {velocity.x * 0.6f, -velocity.y * 0.3f};
    angularVelocity *= 0.6f;
  }
  transform().SetPosition(p);
  Vec3 e = transform().localEulerAngles();
  e.z += angularVelocity * dt;
  transform().SetLocalEulerAngles(e);
}

void Rigidbody2D::OnEnable() {
  // The callback holds a bare this, so OnDisable must remove it before the body goes away.
  subscription = engine().onFixedStep().Add([this](float dt) { Step(dt); });
}

void Rigidbody2D::OnDisable() {
  engine().onFixedStep().Remove(subscription);
  subscription = 0;
}

void Rigidbody2D::ReadFields(const Fields& f) {
  f.Read("gravityScale", gravityScale);
  f.Read("mass", mass);
  f.Read("drag", drag);
  f.Read("isKinematic", isKinematic);
}
