/*
 * Reads one authored flag and, when it is set, keeps the object across scene loads from Start
 * onwards.
 */
#include "ui/Plugin.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"

void Plugin::ReadFields(const Fields& fields) {
  dontDestroyOnLoad = fields.Bool("dontDestroyOnLoad", dontDestroyOnLoad);
}

void Plugin::Start() {
  if (dontDestroyOnLoad) SceneObject::DontDestroyOnLoad(gameObject());
}
