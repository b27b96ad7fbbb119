// One gift display of the daily row.
#include "rewards/DailyItemControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ScreenWidgets.h"

// Displays one daily gift and the look of its state. SetData fills in the day, picture and amount,
// then hands the state to UpdateState, which can also be called alone when only the state changes.
// Both run Lookup first, so a display can be filled before it wakes, and reading the fields makes
// the next Lookup use the new paths.
void DailyItemControllerVorn::ReadFields(const Fields& fields) {
  dayPath = fields.String("DayText", dayPath);
  iconPath = fields.String("GiftIcon", iconPath);
  numPath = fields.String("NumText", numPath);
  curPath = fields.String("CurGroup", curPath);
  getPath = fields.String("GetGroup", getPath);
  looked = false;
}

void DailyItemControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Daily gift " + gameObject()->name());
  DayText = widgets.Get<Text>(dayPath);
  GiftIcon = widgets.Get<Image>(iconPath);
  NumText = widgets.Get<Text>(numPath);
  CurGroup = widgets.Node(curPath);
  GetGroup = widgets.Node(getPath);
}

void DailyItemControllerVorn::SetData(const DailyGiftDataVorn& data, DailyGiftItemState newState) {
  Lookup();
  if (DayText) DayText->text = "Day " + std::to_string(data.Day);
  if (GiftIcon) {
    GiftIcon->SetSprite(data.GiftSprite);
    // Follows SetSprite because the size is taken from the picture just set.
    GiftIcon->SetNativeSize();
  }
  if (NumText) NumText->text = "+" + std::to_string(data.Num);
  UpdateState(newState);
}

void DailyItemControllerVorn::UpdateState(DailyGiftItemState newState) {
  Lookup();
  state = newState;
  // Both groups are set on each call, so no earlier look lingers: Current shows only the first,
  // Pass only the second, and Lock hides both.
  if (CurGroup) CurGroup->SetActive(state == DailyGiftItemState::Current);
  if (GetGroup) GetGroup->SetActive(state == DailyGiftItemState::Pass);
}
