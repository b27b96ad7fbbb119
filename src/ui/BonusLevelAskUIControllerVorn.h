// The bonus-level offer, over a bonus level that lies ready underneath: play it for a rewarded advert,
// skip to the next level, or go home.
#pragma once

#include <string>

#include "ui/LevelOfferPopup.h"

class Button;

class BonusLevelAskUIControllerVorn : public LevelOfferPopup {
 public:
  BonusLevelAskUIControllerVorn() : LevelOfferPopup("Bonus level offer") {}

  static inline const char* const kRewardedPositionName = "StartGame";

  // ---- authored (found once from the node paths of the template) ----
  Button* skipButton = nullptr;
  Button* playButton = nullptr;
  Button* backButton = nullptr;
  SceneObject* Popup = nullptr;  // the panel that pops in

  // The parameters are ignored.
  void Init(const UIParams& initParams) override;
  // Play the level for a rewarded advert: only a video watched to the end closes the offer.
  void OnPlayButtonClick();
  void OnSkipButtonClick();
  // Home after an interstitial (shown or not).
  void OnBackButtonClick();

  // Fields: UILayer; node paths skipButton, playButton, backButton, Popup.
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void Bind();

  std::string skipPath = "Popup/SkipButton", playPath = "Popup/PlayButton", backPath = "BackButton",
              popupPath = "Popup";
  bool looked = false;
  bool bound = false;
};
