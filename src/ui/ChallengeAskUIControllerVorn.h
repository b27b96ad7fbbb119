// The challenge offer, over a Hard level that lies ready underneath: play it for an entry fee in coins, or
// skip to the next level. It shows what a win pays (coins, and tapes for an accepted challenge); a player
// short of the fee plays for free.
#pragma once

#include <cstdint>
#include <string>

#include "ui/LevelOfferPopup.h"

class Button;
class Text;

class ChallengeAskUIControllerVorn : public LevelOfferPopup {
 public:
  ChallengeAskUIControllerVorn() : LevelOfferPopup("Challenge offer") {}

  // ---- authored (found once from the node paths of the template) ----
  Button* skipButton = nullptr;
  Button* playButton = nullptr;
  SceneObject* Popup = nullptr;       // the panel that pops in
  SceneObject* coinGroup = nullptr;   // shown when the player can pay the fee
  SceneObject* videoGroup = nullptr;  // shown when the player cannot
  Text* coinText = nullptr;           // the coin prize of the level
  Text* vHSText = nullptr;            // the tape prize of the level
  Text* feeText = nullptr;            // the fee, as coinToPlay says (optional)
  // The entry fee; never below 0.
  int32_t coinToPlay = 100;

  // The parameters are ignored.
  void Init(const UIParams& initParams) override;
  // Accepts the challenge: the fee is taken when the player has it.
  void OnPlayButtonClick();
  void OnSkipButtonClick();

  // Fields: UILayer; node paths skipButton, playButton, Popup, coinGroup, videoGroup, coinText, vHSText,
  // feeText; coinToPlay.
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void Bind();

  std::string skipPath = "Popup/SkipButton", playPath = "Popup/PlayButton", popupPath = "Popup",
              coinGroupPath = "Popup/PlayButton/CoinGroup", videoGroupPath = "Popup/PlayButton/VideoGroup",
              coinTextPath = "Popup/Prize/CoinText", vhsTextPath = "Popup/Prize/VHSText",
              feeTextPath = "Popup/PlayButton/CoinGroup/Fee";
  bool looked = false;
  bool bound = false;
};
