#include "ui/Plugin.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/scene/SceneObject.h"

void Plugin::ReadFields(const nlohmann::json& fields) {
  dontDestroyOnLoad = JsonFields::Bool(fields, "dontDestroyOnLoad", dontDestroyOnLoad);
}

void Plugin::Start() {
  if (dontDestroyOnLoad) SceneObject::DontDestroyOnLoad(gameObject());
}
