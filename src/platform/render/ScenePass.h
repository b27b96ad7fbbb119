// The scene pass: every enabled drawable of the active and keep-alive scenes, in draw order, through a
// camera. Its buffers are kept between frames, so a steady scene draws without allocating.
#pragma once

#include <vector>

class Camera;
struct CameraView;
class Drawable;
class Engine;
class Renderer;

class ScenePass {
 public:
  // Queues the scene's drawables on the renderer (the caller flushes).
  void Draw(Engine& engine, Renderer& renderer, const Camera& camera);
  // The same through a view of the camera's choosing (a part of the world onto a picture of its own).
  void Draw(Engine& engine, Renderer& renderer, const CameraView& view);
  // Number of drawables queued by the last Draw.
  int DrawnCount() const { return static_cast<int>(items.size()); }

 private:
  struct Item {
    int sortingOrder;
    float z;
    int index;  // place in the scene tree
    Drawable* drawable;
  };
  std::vector<Drawable*> found;
  std::vector<Item> items;
};
