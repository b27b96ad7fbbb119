#include "ui/GameManagerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/scene/SceneObject.h"

void GameManagerVorn::ReadFields(const nlohmann::json& fields) {
  UCExtension::Singleton<GameManagerVorn>::ReadFields(fields);
  dontDestroyOnLoad = JsonFields::Bool(fields, "dontDestroyOnLoad", dontDestroyOnLoad);
}

// A copy that lost to an earlier instance is already on its way out: it must not move its object into the
// keep-alive scene, where it would outlive the frame of its destruction.
void GameManagerVorn::Start() {
  if (dontDestroyOnLoad && Ins() == this) SceneObject::DontDestroyOnLoad(gameObject());
}
