// The screen over the castle: a back button to the tower game, the coin counter, and a hint that shows a
// new player how to drag a figure onto a floor until two drops have been made. Opening it puts the
// figures out; closing it gives them back to the pool.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Event.h"
#include "screens/BaseUIControllerVorn.h"

class Button;
class SceneObject;

class CastlePopup : public BaseUIControllerVorn {
 public:
  // Drops after which a player needs no hint.
  static constexpr int32_t kTutorialDrops = 2;

  Button* backButton = nullptr;
  SceneObject* Tutorial = nullptr;

  void TurnOffTutorial();
  // The back button: the tower game's home screen.
  void OnBack();
  bool TutorialShown() const;

  void Init(const UIParams& initParams) override;
  void Close() override;
  void OnBackClick() override { OnBack(); }
  // Fields: those of a screen, backButton and Tutorial (node paths below the screen).
  void ReadFields(const nlohmann::json& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Lookup();
  std::string backPath;
  std::string tutorialPath;
  bool looked = false;
  Event<>::Id dropSubscription = 0;
};
