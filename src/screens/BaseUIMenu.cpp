#include "screens/BaseUIMenu.h"

#include <nlohmann/json.hpp>

#include "platform/scene/SceneObject.h"

const char* UILayerName(UILayer layer) {
  switch (layer) {
    case UILayer::Menu:
      return "Menu";
    case UILayer::Popup:
      return "Popup";
    case UILayer::Top:
      return "Top";
  }
  return "Menu";
}

void BaseUIMenu::Init(const UIParams&) {}

void BaseUIMenu::Close() { gameObject()->SetActive(false); }

void BaseUIMenu::ReadFields(const nlohmann::json& fields) {
  int layer = fields.value("UILayer", static_cast<int>(uiLayer));
  if (layer < 0 || layer >= kUILayerCount) layer = 0;
  uiLayer = static_cast<UILayer>(layer);
}
