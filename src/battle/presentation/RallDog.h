// The ragdoll switch of a figure: on, the figure's bodies fall and fly under physics and its animator stops;
// off, the bodies freeze, the pieces return to their rest pose and the animator takes over again.
// Authored fields: "active" (state at start), "mainRigids" (paths of the bodies that receive forces; empty:
// the first body found), "depthDirection" ([x, y]: the screen direction the depth part (z) of a force pushes,
// since the world is flat), "limbSpin" (degrees per second given to the other bodies when switched on),
// "spin" (degrees per second added to the main bodies with each force).
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Rigidbody2D;
class BoxCollider2D;
class Animator;

enum class ForceMode { Force = 0, Impulse = 1 };

class RallDog : public Component {
 public:
  bool active = false;
  std::vector<Rigidbody2D*> mainRigids;
  Vec2 depthDirection{1, 0.2f};
  float limbSpin = 0;
  // Degrees per second added to the main bodies with every force, so a thrown figure tumbles.
  float spin = 0;

  void TurnOnOff(bool isOn);
  // Pushes every main body; the battle always uses an impulse of (0, 50, 50).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Impulse);
  void SetColliderActive(bool isActive);
  bool IsOn() const { return active; }

  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Gather();

  struct Body {
    Rigidbody2D* body;
    ObjectId id;
    float gravityScale;
    Vec3 restPos, restEuler, restScale;
  };
  std::vector<Body> bodies;
  std::vector<BoxCollider2D*> colliders;
  Animator* animator = nullptr;
  std::vector<std::string> mainPaths;
  bool gathered = false;
};
