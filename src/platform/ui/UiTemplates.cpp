// Screen templates by name under assets/ui/, and a bare canvas to build them under.
#include "platform/ui/UiTemplates.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"

namespace UiTemplates {

SceneObject* Instantiate(const std::string& name, SceneObject* parent) {
  auto t = Template::Load("ui/" + name);  // logs when missing
  return t ? t->Instantiate(parent) : nullptr;
}

SceneObject* CreateCanvas(const std::string& name, int sortingOrder) {
  SceneObject* node = SceneObject::Create(name);
  if (!node) return nullptr;
  node->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return node;
}

}  // namespace UiTemplates
