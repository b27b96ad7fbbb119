// The achievement screen.
#include "rewards/AchievementPopupControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"
#include "rewards/AchievementItemControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"

// Builds one row per achievement record the first time the screen is initialised; later openings
// only ask the kept rows to update themselves. Awake and Init both go through Bind, so the parent
// node is resolved before the rows are built under it. The static claim check needs no open
// screen: it reads both data managers directly, stops at the first claimable record and answers
// false while either manager is absent.
bool AchievementPopupControllerVorn::AnyClaimable() {
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!data || !progress) return false;
  for (const AchievementDataVorn& record : data->AchievementData.Data)
    if (AchievementItemControllerVorn::Claimable(record, *progress)) return true;
  return false;
}

// Each current value is passed as the fallback for its field. Paths read after Bind has run change
// nothing, because Bind resolves them only once.
void AchievementPopupControllerVorn::ReadFields(const Fields& fields) {
  BaseUIControllerVorn::ReadFields(fields);
  closePath = fields.String("CloseButton", closePath);
  parentPath = fields.String("ItemParent", parentPath);
  itemPrefab = fields.String("itemPrefab", itemPrefab);
  itemSpacing = fields.Float("itemSpacing", itemSpacing);
}

// Awake and Init both call this; without the flag the close button would get a second handler.
void AchievementPopupControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  const ScreenWidgets widgets(gameObject(), "Achievement screen");
  CloseButton = widgets.Get<Button>(closePath);
  ItemParent = widgets.Node(parentPath);
  if (CloseButton) CloseButton->onClick.Add([this] { CloseThroughManager(); });
}

void AchievementPopupControllerVorn::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  Bind();
  // The flag is set before the attempt, so a build that stops early is not repeated and later
  // openings refresh whatever rows exist.
  if (!built) {
    built = true;
    BuildRows();
    return;
  }
  for (AchievementItemControllerVorn* row : listItem)
    if (row) row->UpdateUI();
}

void AchievementPopupControllerVorn::BuildRows() {
  if (const StaticDataManagerVorn* statics = StaticDataManagerVorn::Ins())
    data = statics->AchievementData;
  else
    Console::LogError("Achievement screen: no game data; no achievements to show");
  if (!ItemParent) return;
  std::shared_ptr<const Template> row = Template::Load(itemPrefab);
  if (!row) {
    Console::LogError("Achievement screen: no row template \"" + itemPrefab + "\"");
    return;
  }
  for (size_t i = 0; i < data.Data.size(); ++i) {
    SceneObject* node = row->Instantiate(ItemParent);
    auto* item = node ? node->GetComponent<AchievementItemControllerVorn>() : nullptr;
    if (!item) {
      Console::LogError("Achievement screen: the row template \"" + itemPrefab + "\" has no achievement row");
      // The copy is already in the scene, so it is removed before giving up; further copies would
      // come from the same template.
      if (node) SceneObject::Destroy(node);
      return;
    }
    // The offset is subtracted from the template's own position: with a spacing of 128, row 0
    // stays put and row 3 sits 384 units lower.
    if (auto* rect = node->GetComponent<RectTransform>())
      rect->SetAnchoredPosition(rect->anchoredPosition() - Vec2{0, itemSpacing * static_cast<float>(i)});
    listItem.push_back(item);
    item->SetData(static_cast<int>(i), data.Data[i]);
  }
}
