// One sector display of the lucky-spin wheel.
#include "rewards/SpinRewardItemControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Finds the picture and count widgets of one sector and writes either the sector's icon with its
// "+value" or a bare picture into them. ReadFields stores the paths and clears looked, so the next
// Lookup resolves them again. SetUp and SetIconSkin call Lookup themselves and so do not depend on
// Awake having run.
void SpinRewardItemControllerVorn::ReadFields(const Fields& fields) {
  BaseUIComp::ReadFields(fields);
  fields.Read("mainIcon", mainIconPath);
  fields.Read("quantitiesText", quantitiesTextPath);
  looked = false;
}

void SpinRewardItemControllerVorn::Awake() { Lookup(); }

void SpinRewardItemControllerVorn::Lookup() {
  if (looked) return;
  // Set before the search, so a missing node is logged once and not at every SetUp.
  looked = true;
  auto find = [this](const std::string& path) -> SceneObject* {
    SceneObject* node = path.empty() ? gameObject() : gameObject()->FindOrNull(path);
    if (!node) Console::LogError("Spin sector display " + gameObject()->name() + ": no node at \"" + path + "\"");
    return node;
  };
  if (SceneObject* n = find(mainIconPath)) mainIcon = n->GetComponent<Image>();
  if (SceneObject* n = find(quantitiesTextPath)) quantitiesText = n->GetComponent<Text>();
}

void SpinRewardItemControllerVorn::SetUp(const SpinRewardVorn& data) {
  Lookup();
  CurretData = data;
  if (mainIcon) mainIcon->SetSprite(data.Icon);
  if (quantitiesText) {
    quantitiesText->text = "+" + std::to_string(data.value);
    // SetIconSkin hides the count, so a display that returns to its sector has to show it again.
    quantitiesText->gameObject()->SetActive(true);
  }
}

void SpinRewardItemControllerVorn::SetIconSkin(const std::string& image) {
  Lookup();
  if (mainIcon) mainIcon->SetSprite(image);
  if (quantitiesText) quantitiesText->gameObject()->SetActive(false);
}
