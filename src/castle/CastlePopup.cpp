/*
 * Ties the castle's figures to the life of its screen and runs the hint over it. Init spawns the
 * figures and decides whether the hint shows; while it does, Update picks its words from the state
 * of the floors, until PlayerCastle's movePlayerAction hides it. Close recycles the figures.
 * Lookup finds the widgets once and is called from both Awake and Init, so either may run first.
 */
#include "castle/CastlePopup.h"

#include <nlohmann/json.hpp>

#include "battle/GameControllerVorn.h"
#include "castle/CastleBuild.h"
#include "castle/CastleBuildController.h"
#include "castle/CastleGamePlayController.h"
#include "castle/PlayerCastle.h"
#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

void CastlePopup::ReadFields(const Fields& fields) {
  BaseUIControllerVorn::ReadFields(fields);
  backPath = fields.String("backButton", backPath);
  tutorialPath = fields.String("Tutorial", tutorialPath);
  tutorialTextPath = fields.String("TutorialText", tutorialTextPath);
  tutorialBuildText = fields.String("tutorialBuildText", tutorialBuildText);
  tutorialDropText = fields.String("tutorialDropText", tutorialDropText);
}

void CastlePopup::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Castle screen");
  backButton = widgets.Get<Button>(backPath);
  Tutorial = widgets.Node(tutorialPath);
  if (!tutorialTextPath.empty()) tutorialText = widgets.Get<Text>(tutorialTextPath);
}

void CastlePopup::Awake() {
  Lookup();
  dropSubscription = PlayerCastle::movePlayerAction().Add([this] { TurnOffTutorial(); });
  if (backButton) backButton->onClick.Add([this] { OnBack(); });
}

void CastlePopup::OnDestroy() {
  // The event is not owned by this screen and its handler captures this, so the handler must be
  // gone before the screen is.
  PlayerCastle::movePlayerAction().Remove(dropSubscription);
  BaseUIControllerVorn::OnDestroy();
}

void CastlePopup::OnBack() {
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->SelectNormalGame();
}

void CastlePopup::TurnOffTutorial() {
  if (Tutorial) Tutorial->SetActive(false);
}

bool CastlePopup::TutorialShown() const { return Tutorial && Tutorial->activeSelf(); }

std::string CastlePopup::TutorialText() const { return tutorialText ? tutorialText->text : std::string(); }

// While the hint shows, it follows the castle: once a room stands, what is left to learn is the drop.
void CastlePopup::Update() {
  if (!tutorialText || !TutorialShown()) return;
  bool anyBuilt = false;
  // One floor that is both active in the scene and unlocked is enough to change the words.
  if (CastleGamePlayController* castle = CastleGamePlayController::Ins(); castle && castle->castBuildController)
    for (const CastleBuild* floor : castle->castBuildController->listCastBuild)
      if (floor->gameObject()->activeInHierarchy() && !floor->IsLocked) anyBuilt = true;
  const std::string& words = anyBuilt ? tutorialDropText : tutorialBuildText;
  // The text is assigned only when the words differ, not on each frame the hint is up.
  if (tutorialText->text != words) tutorialText->text = words;
}

void CastlePopup::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  Lookup();
  if (CastleGamePlayController* castle = CastleGamePlayController::Ins()) castle->SpawnPlayer();
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->isSavePrinces = false;
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The stored drop count decides: 0 or 1 shows the hint, 2 or more hides it, and without progress
  // data it stays hidden.
  if (Tutorial) Tutorial->SetActive(progress && progress->NumStepDrop() < kTutorialDrops);
}

void CastlePopup::Close() {
  BaseUIControllerVorn::Close();
  if (CastleGamePlayController* castle = CastleGamePlayController::Ins()) castle->DestroyAllPlayer();
}
