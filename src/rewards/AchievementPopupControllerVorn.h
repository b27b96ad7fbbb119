// The achievement screen: one row per achievement of the game data, built from the row template the first
// time the screen opens and refreshed from the progress store at every later opening.
#pragma once

#include <string>
#include <vector>

#include "progress/RewardDatabases.h"
#include "screens/BaseUIControllerVorn.h"

class AchievementItemControllerVorn;
class Button;
class DynamicDataManagerVorn;
class SceneObject;

class AchievementPopupControllerVorn : public BaseUIControllerVorn {
 public:
  // Whether any achievement of the game data has a step to claim now.
  static bool AnyClaimable();

  // ---- authored ----
  Button* CloseButton = nullptr;
  std::string itemPrefab = "ui/AchievementItem";  // the row template
  SceneObject* ItemParent = nullptr;
  float itemSpacing =
      128;  // canvas units from one row to the next: row i stands i spacings below where the template puts it

  // ---- state ----
  std::vector<AchievementItemControllerVorn*> listItem;  // the rows built, in database order
  AchievementDatabaseVorn data;                          // taken on the first opening

  void Init(const UIParams& initParams) override;

  // Fields: those of a popup; node paths "CloseButton", "ItemParent"; the template "itemPrefab";
  // "itemSpacing".
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override { Bind(); }

 private:
  void Bind();
  void BuildRows();

  std::string closePath = "Panel/CloseButton";
  std::string parentPath = "Panel/Items";
  bool bound = false;
  bool built = false;
};
