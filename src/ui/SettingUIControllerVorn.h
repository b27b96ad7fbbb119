// The settings popup: three on/off switches (sound effects, music, vibration) whose pictures and labels
// follow the stored switches, and a close button that lets an interstitial advert play first.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "screens/BaseUIControllerVorn.h"

class Button;
class Image;
class Text;

class SettingUIControllerVorn : public BaseUIControllerVorn {
 public:
  // Advert position id of the close button's interstitial.
  static constexpr int32_t kCloseInterstitialPosition = 1;

  enum class Switch : int { SFX = 0, Music = 1, Vibrate = 2 };

  // The switch's label for a state ("SFX on", "Music off", ...).
  static const char* Label(Switch which, bool on);
  // The state the switch shows right now (its stored value).
  static bool StoredState(Switch which);

  Button* SwitchButton(Switch which) const;
  Text* SwitchText(Switch which) const;
  Button* CloseButton() const;
  // The pictures of a switch: index 0 is off, 1 is on.
  const std::vector<std::string>& StateSprites(Switch which) const;
  // The icon beside a switch, which is crossed out while the switch is off (null when not authored).
  Image* SwitchIcon(Switch which) const;

  // Shows the stored states again; every opening does this too.
  void Refresh();
  // Flips a switch as its button does and shows the new state.
  void Toggle(Switch which);
  // The close button: the interstitial (when there is an advert system), then the popup closes.
  void OnCloseClick();

  void Init(const UIParams& initParams) override;
  void OnBackClick() override { OnCloseClick(); }
  // Fields: those of a popup, and the node paths SFXButton, SFXText, MusicButton, MusicText, VibrateButton,
  // VibrateText, CloseButton, and SFXButtonStateSprite, MusicButtonStateSprite, VibrateButtonStateSprite
  // (two sprite names each: off, on); optional SFXIcon, MusicIcon, VibrateIcon with SFXIconStateSprite,
  // MusicIconStateSprite, VibrateIconStateSprite (off, on).
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  struct SwitchWidgets {
    std::string buttonPath;
    std::string textPath;
    std::vector<std::string> sprites;
    // The row's icon, which shows the switch's state too (optional; two sprites: off, on).
    std::string iconPath;
    std::vector<std::string> iconSprites;
    Button* button = nullptr;
    Image* image = nullptr;
    Image* icon = nullptr;
    Text* text = nullptr;
  };
  void Lookup() const;
  void Bind();
  void Show(Switch which, bool on);

  mutable std::array<SwitchWidgets, 3> switches;
  std::string closePath = "CloseButton";
  mutable Button* closeButton = nullptr;
  mutable bool looked = false;
  bool bound = false;
};
