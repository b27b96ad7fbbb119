#include "ui/GameManagerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"

void GameManagerVorn::ReadFields(const Fields& fields) {
  UCExtension::Singleton<GameManagerVorn>::ReadFields(fields);
  dontDestroyOnLoad = fields.Bool("dontDestroyOnLoad", dontDestroyOnLoad);
}

// A copy that lost to an earlier instance is already on its way out: it must not move its object into the
// keep-alive scene, where it would outlive the frame of its destruction.
void GameManagerVorn::Start() {
  if (dontDestroyOnLoad && Ins() == this) SceneObject::DontDestroyOnLoad(gameObject());
}
