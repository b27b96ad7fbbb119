// The screen over the castle: a back button to the tower game, the coin counter, and a hint that shows a
// new player how to drag a figure onto a floor until two drops have been made. Opening it puts the
// figures out; closing it gives them back to the pool.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Event.h"
#include "screens/BaseUIControllerVorn.h"

class Button;
class Text;
class SceneObject;

class CastlePopup : public BaseUIControllerVorn {
 public:
  // Drops after which a player needs no hint.
  static constexpr int32_t kTutorialDrops = 2;

  Button* backButton = nullptr;
  SceneObject* Tutorial = nullptr;
  // The hint's words: how to build while no room stands, then how to fill the rooms.
  std::string tutorialBuildText = "Hold the hero on a floor to build it!";
  std::string tutorialDropText = "Drag a figure onto a built room!";

  void TurnOffTutorial();
  // The back button: the tower game's home screen.
  void OnBack();
  bool TutorialShown() const;
  // The words the hint shows now.
  std::string TutorialText() const;

  void Init(const UIParams& initParams) override;
  void Close() override;
  void OnBackClick() override { OnBack(); }
  // Fields: those of a screen, backButton, Tutorial and TutorialText (node paths below the screen),
  // tutorialBuildText and tutorialDropText.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Lookup();
  std::string backPath;
  std::string tutorialPath;
  std::string tutorialTextPath;
  Text* tutorialText = nullptr;
  bool looked = false;
  Event<>::Id dropSubscription = 0;
};
