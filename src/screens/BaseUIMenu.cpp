/*
 * Reads a screen's layer from its template and hides the screen by switching its object off, going
 * through the screen manager when that has it open.
 */
#include "screens/BaseUIMenu.h"

#include "screens/CanvasManager.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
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
  // Reached only by a number outside the enumeration that was cast to it.
  return "Menu";
}

void BaseUIMenu::Init(const UIParams&) {}

void BaseUIMenu::Close() { gameObject()->SetActive(false); }

void BaseUIMenu::ReadFields(const Fields& fields) {
  int layer = static_cast<int>(uiLayer);
  if (!fields.Read("UILayer", layer)) return;
  // A layer outside the table falls back to the lowest one, as the screen manager expects of every screen.
  if (layer < 0 || layer >= kUILayerCount) {
    fields.Mistyped("UILayer", "a layer from 0 to " + std::to_string(kUILayerCount - 1));
    layer = 0;
  }
  uiLayer = static_cast<UILayer>(layer);
}

// A screen with a name that the manager no longer shows matches neither branch, so nothing
// happens.
void BaseUIMenu::CloseThroughManager() {
  CanvasManager* manager = CanvasManager::Ins();
  if (manager && !UIID.empty() && manager->IsShown(UIID))
    manager->CloseUI(this);
  else if (!manager || UIID.empty())
    Close();
}
