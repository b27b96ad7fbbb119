// The orthographic camera that draws the scene. It looks along +z from its object's position: a larger
// world z is farther away. Screen points are pixels of the game viewport (origin top-left, y down);
// viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right, with z the distance in
// front of the camera.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class Engine;

// The world-to-screen mapping of one camera for one frame.
struct CameraView {
  Vec2 center;                // world point at the middle of the screen
  float pixelsPerUnit = 100;  // screen pixels per world unit
  Vec2 screenSize{540, 960};
  Vec2 ToScreen(Vec2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + screenSize.x * 0.5f,
            screenSize.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  Vec2 ToWorld(Vec2 screen) const {
    return {(screen.x - screenSize.x * 0.5f) / pixelsPerUnit + center.x,
            (screenSize.y * 0.5f - screen.y) / pixelsPerUnit + center.y};
  }
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;  // half the visible height in world units
  Color backgroundColor = Color::Black();
  float fieldOfView = 60;  // kept for code that scales a lens; the projection itself is orthographic

  // The first enabled camera tagged "MainCamera" of the current engine, else its first enabled camera.
  static Camera* main();
  static Camera* MainOf(const Engine& engine);

  // Screen size in pixels (the renderer's, or the engine's when nothing draws).
  Vec2 ScreenSize() const;
  float PixelsPerUnit() const;
  CameraView View() const;
  // The view onto a screen of the given size (the renderer's while it draws).
  CameraView ViewFor(Vec2 screenSize) const;

  // The point under a screen pixel on the world's z = 0 plane.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // The point under a screen pixel at `screen.z` world units in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Screen pixel of a world point; z is its distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // The ray through a screen pixel, from the camera's plane into the scene (+z).
  Ray ScreenPointToRay(Vec2 screen) const;

  // A move under way from one view to another: each view on the way lies within the two (its centre and its
  // orthographic size go from the first to the second together). While a popup hides the scene under its
  // dimming, a renderer may draw the scene once for the whole way and show each frame its part of that.
  // Whatever moves the camera announces the move and ends it; `serial` tells one move from the next.
  struct Travel {
    Vec2 fromCenter, toCenter;
    float fromSize = 0, toSize = 0;
    uint64_t serial = 0;
  };
  void BeginTravel(Vec2 fromCenter, float fromSize, Vec2 toCenter, float toSize);
  void EndTravel();
  // The move under way, or nullptr.
  const Travel* travel() const { return travelling ? &travelNow : nullptr; }

  void ReadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Travel travelNow;
  bool travelling = false;
};
