/*
 * Turns an entity's record into a power label and, when the hero arrives, into a change of his
 * power. Field reading must precede Awake, which looks the label up by the authored path and
 * stores its home layout. SetData then refills a pooled entity and restores that layout.
 */
#include "battle/TowerEntityController.h"

#include <nlohmann/json.hpp>

#include "battle/BattleRules.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

const std::string& TowerEntityController::InteractAnimationKey() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return none;
}

void TowerEntityController::ReadFields(const Fields& fields) {
  RecylableObjectController::ReadFields(fields);
  fields.Read("playTarget", playTarget);
  fields.Read("targetPriority", targetPriority);
  fields.Read("displayName", displayName);
  fields.Read("isItem", isItem);
  fields.Read("valueText", valueTextPath);
}

void TowerEntityController::Awake() {
  if (!valueText && !valueTextPath.empty())
    if (SceneObject* o = gameObject()->FindOrNull(valueTextPath)) valueText = o->GetComponent<TextRenderer>();
  // A font size of 0 means no home is stored yet; a later call must not record a layout some floor
  // has changed.
  if (valueText && labelHomeFontSize <= 0) {
    labelHome = valueText->transform().localPosition();
    labelHomeFontSize = valueText->fontSize;
  }
}

void TowerEntityController::ShowLabel(bool show) {
  if (valueText) valueText->gameObject()->SetActive(show);
}

void TowerEntityController::SetData(const EntityDataVorn& record) {
  currentData = record;
  IsPassed = false;
  if (valueText) {
    valueText->text = PowerLabel(record);
    // A pooled entity's label may have been moved and sized by the floor it stood on last.
    if (labelHomeFontSize > 0) {
      valueText->transform().SetLocalPosition(labelHome);
      valueText->transform().SetLocalScale({1, 1, 1});
      valueText->fontSize = labelHomeFontSize;
    }
  }
  ShowLabel(record.IsTarget);
}

void TowerEntityController::OnPlayerHit(PlayerControllerVorn* player) {
  // The new power is worked out from the current one before the setter runs; a null player skips
  // this but not the vibration.
  if (player) player->SetPlayerHP(CalculatePlayerHp(player->playerHP));
  if (auto* progress = DynamicDataManagerVorn::Ins()) progress->Vibrate();
}

int32_t TowerEntityController::CalculatePlayerHp(int32_t currentHp) const {
  // The leading :: reaches the free function, which this member's name would otherwise hide.
  return ::CalculatePlayerHp(currentData, currentHp);
}

std::string TowerEntityController::GetPrefix(InfluenceType influenceType) { return ::GetPrefix(influenceType); }

void TowerEntityController::ReportHeroBeaten() const {
  if (auto* game = GameControllerVorn::Ins())
    game->SetLoseReason("The " + displayName + " had " + std::to_string(currentData.Value));
}
