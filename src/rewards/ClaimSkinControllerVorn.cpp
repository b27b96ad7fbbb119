// The popup showing a skin just won on the lucky spin.
#include "rewards/ClaimSkinControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/EquipmentData.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"

// Shows the picture of the skin passed to Init and closes the popup from the claim button or the
// back action. Awake and Init both call Lookup, so whichever runs first finds the widgets and
// hooks the button. Reading the fields clears the lookup flag, so the next Lookup uses the new
// paths.
void ClaimSkinControllerVorn::ReadFields(const Fields& fields) {
  BaseUIControllerVorn::ReadFields(fields);
  fields.Read("ClaimSkinButton", claimPath);
  fields.Read("AvartarCharacter", avatarPath);
  looked = false;
}

void ClaimSkinControllerVorn::Awake() { Lookup(); }

void ClaimSkinControllerVorn::Lookup() {
  if (!looked) {
    looked = true;
    const ScreenWidgets widgets(gameObject(), "Claim skin popup");
    ClaimSkinButton = widgets.Get<Button>(claimPath);
    AvartarCharacter = widgets.Get<Image>(avatarPath);
  }
  // Kept apart from the lookup flag: a repeated lookup adds no second handler, while a button
  // missing at first can still be bound later.
  if (!bound && ClaimSkinButton) {
    bound = true;
    ClaimSkinButton->onClick.Add([this] { OnClaimClick(); });
  }
}

void ClaimSkinControllerVorn::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  Lookup();
  if (initParams.empty()) return;
  const std::any& param = initParams[0];
  const SkinDataVorn* skin = nullptr;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
  // exact, so a pointer must be stored as const SkinDataVorn*.
  if (const auto* value = std::any_cast<SkinDataVorn>(&param)) {
    skin = value;
  } else if (const auto* pointer = std::any_cast<const SkinDataVorn*>(&param)) {
    skin = *pointer;
  } else if (param.has_value()) {
    Console::LogError("Claim skin popup: the parameter is not a skin");
    return;
  }
  // Reached with null by an empty std::any or by a stored null pointer; the picture then stays as
  // it was.
  if (!skin) {
    Console::Log("ParamNull");
    return;
  }
  if (AvartarCharacter) AvartarCharacter->SetSprite(skin->Avatar);
}

void ClaimSkinControllerVorn::OnClaimClick() {
  CanvasManager* manager = CanvasManager::Ins();
  // With a manager present, a click while the popup is not listed as shown does nothing; closing
  // directly is kept for running without a manager.
  if (manager && !UIID.empty() && manager->IsShown(UIID))
    manager->CloseUI(this);
  else if (!manager)
    Close();
}
