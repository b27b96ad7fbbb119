// Collects, sorts and queues the scene's drawables.
#include "platform/render/ScenePass.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

void ScenePass::Draw(Engine& engine, Renderer& renderer, const Camera& camera) {
  Draw(engine, renderer, camera.ViewFor(renderer.ScreenSize()));
}

void ScenePass::Draw(Engine& engine, Renderer& renderer, const CameraView& view) {
  found.clear();
  engine.FindObjectsOfType(found);
  items.clear();
  for (Drawable* d : found) {
    if (!d->enabled() || d->IsDestroyed()) continue;
    items.push_back({d->sortingOrder, d->transform().position().z, static_cast<int>(items.size()), d});
  }
  // Farther (larger z) first, so nearer things cover them; the tree order settles the rest.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  for (const Item& it : items) it.drawable->Draw(renderer, view);
}
