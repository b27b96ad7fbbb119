// The popup that shows a skin the lucky spin has just given: the skin's big picture and a claim button that
// closes the popup. The skin is already owned and worn when the popup opens.
#pragma once

#include <string>

#include "screens/BaseUIControllerVorn.h"

class Button;
class Image;

class ClaimSkinControllerVorn : public BaseUIControllerVorn {
 public:
  // ---- authored (node paths below this one, read in ReadFields) ----
  Button* ClaimSkinButton = nullptr;
  Image* AvartarCharacter = nullptr;

  // params[0]: the SkinDataVorn won. No parameters shows nothing new; a parameter without a value logs
  // "ParamNull".
  void Init(const UIParams& initParams) override;
  void OnBackClick() override { OnClaimClick(); }
  // The claim button: closes the popup.
  void OnClaimClick();

  // Fields: those of a popup, and "ClaimSkinButton", "AvartarCharacter", node paths.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Lookup();

  std::string claimPath = "Panel/ClaimSkinButton";
  std::string avatarPath = "Panel/Avatar";
  bool looked = false;
  bool bound = false;
};
