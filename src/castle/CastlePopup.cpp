#include "castle/CastlePopup.h"

#include <nlohmann/json.hpp>

#include "battle/GameControllerVorn.h"
#include "castle/CastleGamePlayController.h"
#include "castle/PlayerCastle.h"
#include "platform/render/JsonFields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

void CastlePopup::ReadFields(const nlohmann::json& fields) {
  BaseUIControllerVorn::ReadFields(fields);
  backPath = JsonFields::String(fields, "backButton", backPath);
  tutorialPath = JsonFields::String(fields, "Tutorial", tutorialPath);
}

void CastlePopup::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Castle screen");
  backButton = widgets.Get<Button>(backPath);
  Tutorial = widgets.Node(tutorialPath);
}

void CastlePopup::Awake() {
  Lookup();
  dropSubscription = PlayerCastle::movePlayerAction.Add([this] { TurnOffTutorial(); });
  if (backButton) backButton->onClick.Add([this] { OnBack(); });
}

void CastlePopup::OnDestroy() {
  PlayerCastle::movePlayerAction.Remove(dropSubscription);
  BaseUIControllerVorn::OnDestroy();
}

void CastlePopup::OnBack() {
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->SelectNormalGame();
}

void CastlePopup::TurnOffTutorial() {
  if (Tutorial) Tutorial->SetActive(false);
}

bool CastlePopup::TutorialShown() const { return Tutorial && Tutorial->activeSelf(); }

void CastlePopup::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  Lookup();
  if (CastleGamePlayController* castle = CastleGamePlayController::Ins()) castle->SpawnPlayer();
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->isSavePrinces = false;
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (Tutorial) Tutorial->SetActive(progress && progress->NumStepDrop() < kTutorialDrops);
}

void CastlePopup::Close() {
  BaseUIControllerVorn::Close();
  if (CastleGamePlayController* castle = CastleGamePlayController::Ins()) castle->DestroyAllPlayer();
}
