// One weapon card.
#include "rewards/ItemWeaponControllerVorn.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

// Shows one weapon as owned, locked or picked, and passes a tap on to the screen through OnSelect.
// Setup stores the record and host, then ResetState rebuilds the look from the store's ownership
// and the host's picked ID. Select is a real pick and notifies listeners, while ActiveSelection
// only moves the mark, so a roulette can pass over cards without picking them.
void ItemWeaponControllerVorn::ReadFields(const Fields& f) {
  BaseUIComp::ReadFields(f);
  iconPath = f.String("WeaponIcon", iconPath);
  bgPath = f.String("bgImage", bgPath);
  tagPath = f.String("selectedTag", tagPath);
  framePath = f.String("dmgFrame", framePath);
  dmgTextPath = f.String("dmgText", dmgTextPath);
  levelTextPath = f.String("levelText", levelTextPath);
  lockPath = f.String("lockMark", lockPath);
  buttonPath = f.String("itemBtn", buttonPath);
  bgSprites = f.Strings("bgSprites", bgSprites);
  bgLockSprite = f.String("bgLockSprite", bgLockSprite);
  looked = false;
}

void ItemWeaponControllerVorn::Awake() { Lookup(); }

void ItemWeaponControllerVorn::Lookup() {
  if (!looked) {
    looked = true;
    const ScreenWidgets widgets(gameObject(), "Weapon card");
    WeaponIcon = widgets.Get<Image>(iconPath);
    bgImage = widgets.Get<Image>(bgPath);
    selectedTag = widgets.Node(tagPath);
    // Optional checks that the plate exists before Node is asked for it, so a card without one
    // keeps null here.
    dmgFrame = widgets.Optional<RectTransform>(framePath) ? widgets.Node(framePath) : nullptr;
    dmgText = widgets.Optional<Text>(dmgTextPath);
    levelText = widgets.Optional<Text>(levelTextPath);
    lockMark = widgets.Optional<RectTransform>(lockPath) ? widgets.Node(lockPath) : nullptr;
    itemBtn = widgets.Get<Button>(buttonPath);
  }
  // Kept apart from looked: reading the fields again makes the widgets be looked up again, but the
  // click handler is added only once.
  if (!bound && itemBtn) {
    bound = true;
    itemBtn->onClick.Add([this] { OnClick(); });
  }
}

void ItemWeaponControllerVorn::Setup(const WeaponDataVorn& record, WeaponCardHost* screen) {
  CurrentData = record;
  currentController = screen;
  ResetState();
}

bool ItemWeaponControllerVorn::IsLocked() const {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return !progress || progress->IsEquipmentLocked(CurrentData);
}

void ItemWeaponControllerVorn::ResetState() {
  Lookup();
  isSelected = false;
  const bool locked = IsLocked();
  if (WeaponIcon) {
    WeaponIcon->SetSprite(CurrentData.Avatar);
    WeaponIcon->gameObject()->SetActive(!locked);
  }
  if (dmgFrame) dmgFrame->SetActive(!locked);
  if (dmgText) dmgText->text = CurrentData.Name;
  if (lockMark) lockMark->SetActive(locked);
  // The hit button is hidden on locked cards and on cards that only show, so those cannot be
  // tapped at all.
  if (itemBtn) itemBtn->gameObject()->SetActive(!locked && pickable);
  if (bgImage) {
    if (locked) {
      bgImage->SetSprite(bgLockSprite);
    } else if (!bgSprites.empty()) {
      // The rarity shows on owned cards; a quality outside the list takes the nearest end.
      const int32_t q = std::clamp<int32_t>(CurrentData.Quality, 1, static_cast<int32_t>(bgSprites.size()));
      bgImage->SetSprite(bgSprites[static_cast<size_t>(q - 1)]);
    }
  }
  // The picked weapon is marked without running the pick again: it was picked already.
  const bool picked = !locked && currentController && !CurrentData.ID.empty() &&
                      currentController->SelectedWeaponID() == CurrentData.ID;
  // A locked weapon is not marked even if the host names it. A record with an empty ID is not
  // either, since the host answers with an empty ID when nothing is picked.
  isSelected = picked;
  ActiveSelection(picked);
}

void ItemWeaponControllerVorn::Select(bool value) {
  if (value) OnSelect.Invoke(this);
  ActiveSelection(value);
  isSelected = value;
}

void ItemWeaponControllerVorn::UnLock() {
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) progress->UnlockEquipment(CurrentData);
  // Redraws from the store, so without one the card still shows as locked.
  ResetState();
}

void ItemWeaponControllerVorn::ActiveSelection(bool value) {
  // The mark may be asked for before the card wakes, so the widgets are found here if needed.
  Lookup();
  if (selectedTag) selectedTag->SetActive(value);
}

void ItemWeaponControllerVorn::OnClick() {
  if (!pickable || isSelected || IsLocked()) return;
  if (currentController && currentController->IsRandomming()) return;
  Select(true);
}

// Seven cards in three columns make (7 + 2) / 3 = 3 rows. Index 0 lands one step left of centre
// and one step up. Index 6 is row 2, column 0, alone in its row, so x is 0 and y is one step below
// centre. A step is the cell plus its spacing.
void ItemWeaponControllerVorn::PlaceInGrid(SceneObject* card, int index, int count, int columns, Vec2 cell,
                                           Vec2 spacing) {
  auto* rect = card ? card->GetComponent<RectTransform>() : nullptr;
  if (!rect || count <= 0) return;
  // At least one column, since the count is divided by it below.
  columns = std::max(1, columns);
  const int rows = (count + columns - 1) / columns;
  const int row = index / columns, col = index % columns;
  const int inRow = std::min(columns, count - row * columns);
  const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * (cell.x + spacing.x);
  const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (cell.y + spacing.y);
  // With both anchors at the parent's centre, sizeDelta is the card's full size and the position
  // is an offset from that centre.
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->sizeDelta = cell;
  rect->SetAnchoredPosition({x, y});
}
