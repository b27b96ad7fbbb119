/*
 * OnEnable switches off the enabled cameras other than its own and keeps their objects' ids, so
 * OnDisable switches on just those and skips any object gone since.
 */
#include "castle/CastleCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

void CastleCamera::OnEnable() {
  std::vector<Camera*> cameras;
  engine().FindObjectsOfType(cameras);
  Camera* own = gameObject()->GetComponent<Camera>();
  for (Camera* c : cameras) {
    if (c == own || !c->enabled()) continue;
    c->SetEnabled(false);
    silenced.push_back(c->gameObject()->Id());
  }
}

void CastleCamera::OnDisable() {
  for (ObjectId id : silenced)
    if (SceneObject* o = id.Get())
      if (Camera* c = o->GetComponent<Camera>()) c->SetEnabled(true);
  silenced.clear();
}
