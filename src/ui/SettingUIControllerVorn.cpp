/*
 * Runs a settings popup with three switches, each tied to a stored on/off value and shown through
 * a button picture, an optional icon and a label. ReadFields takes the node paths and sprite
 * names, Lookup turns the paths into widgets on first need, and Bind hooks up the taps once. A tap
 * goes through Toggle, which flips the value in its manager, and then Show, which draws the
 * result; Refresh draws all three from StoredState. The tables below and the switches array share
 * one index, the numeric value of Switch.
 */
#include "ui/SettingUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/ProgressKeys.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"

namespace {
const char* const kButtonFields[3] = {"SFXButton", "MusicButton", "VibrateButton"};
const char* const kTextFields[3] = {"SFXText", "MusicText", "VibrateText"};
const char* const kSpriteFields[3] = {"SFXButtonStateSprite", "MusicButtonStateSprite", "VibrateButtonStateSprite"};
const char* const kIconFields[3] = {"SFXIcon", "MusicIcon", "VibrateIcon"};
const char* const kIconSpriteFields[3] = {"SFXIconStateSprite", "MusicIconStateSprite", "VibrateIconStateSprite"};
// The second index is the state, off before on: kLabels[1][0] is "Music off".
const char* const kLabels[3][2] = {{"SFX off", "SFX on"}, {"Music off", "Music on"}, {"Vibrate off", "Vibrate on"}};
const char* const kNames[3] = {"sound effects", "music", "vibration"};
}  // namespace

const char* SettingUIControllerVorn::Label(Switch which, bool on) {
  return kLabels[static_cast<int>(which)][on ? 1 : 0];
}

// Without the managers (a popup opened on its own) the stored switches are still the truth.
bool SettingUIControllerVorn::StoredState(Switch which) {
  switch (which) {
    case Switch::SFX:
      if (AudioManager* audio = AudioManager::Ins()) return audio->IsSFXOn();
      // With nothing saved yet, sound effects and music count as on, while vibration below counts
      // as off.
      return PlayerPrefs::GetInt(AudioPrefKeys::IS_SFX_ON, 1) == 1;
    case Switch::Music:
      if (AudioManager* audio = AudioManager::Ins()) return audio->IsMusicOn();
      return PlayerPrefs::GetInt(AudioPrefKeys::IS_MUSIC_ON, 1) == 1;
    case Switch::Vibrate:
      if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) return progress->IsVibrateOn();
      return PlayerPrefs::GetInt(PrefKeysVorn::CAN_VIBRATE, 0) == 1;
  }
  return false;
}

Button* SettingUIControllerVorn::SwitchButton(Switch which) const {
  // Looked up on demand, so the accessors also work before Start or Init has run.
  Lookup();
  return switches[static_cast<int>(which)].button;
}

Text* SettingUIControllerVorn::SwitchText(Switch which) const {
  Lookup();
  return switches[static_cast<int>(which)].text;
}

Button* SettingUIControllerVorn::CloseButton() const {
  Lookup();
  return closeButton;
}

const std::vector<std::string>& SettingUIControllerVorn::StateSprites(Switch which) const {
  return switches[static_cast<int>(which)].sprites;
}

Image* SettingUIControllerVorn::SwitchIcon(Switch which) const {
  Lookup();
  return switches[static_cast<int>(which)].icon;
}

void SettingUIControllerVorn::Lookup() const {
  if (looked) return;
  // Set before the search, so a widget that was not found is not searched for again on every call.
  // ReadFields clears it.
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Settings popup");
  for (SwitchWidgets& w : switches) {
    // The switch shows its state on the button's own picture.
    SceneObject* node = widgets.Node(w.buttonPath);
    w.button = widgets.On<Button>(node, w.buttonPath);
    w.image = widgets.On<Image>(node, w.buttonPath);
    w.text = widgets.Get<Text>(w.textPath);
    w.icon = widgets.Optional<Image>(w.iconPath);
  }
  closeButton = widgets.Get<Button>(closePath);
}

void SettingUIControllerVorn::Bind() {
  if (bound) return;
  // Start and Init both come through here. A second Add would make one tap toggle twice and leave
  // the switch where it was.
  bound = true;
  Lookup();
  for (int i = 0; i < 3; ++i)
    if (Button* b = switches[i].button) b->onClick.Add([this, i] { Toggle(static_cast<Switch>(i)); });
  if (closeButton) closeButton->onClick.Add([this] { OnCloseClick(); });
}

void SettingUIControllerVorn::Start() {
  Bind();
  Refresh();
}

// The switches change only here, but showing the stored state at every opening costs nothing and keeps
// the popup right even if another screen flips one.
void SettingUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  Bind();
  Refresh();
}

void SettingUIControllerVorn::Refresh() {
  for (int i = 0; i < 3; ++i) Show(static_cast<Switch>(i), StoredState(static_cast<Switch>(i)));
}

void SettingUIControllerVorn::Toggle(Switch which) {
  // Starting from the stored state lets Show still draw the right picture when there is no manager
  // to flip the switch.
  bool state = StoredState(which);
  bool flipped = false;
  switch (which) {
    case Switch::SFX:
      // The manager's return value is taken as the new state, so Show draws what was really set
      // rather than an assumed opposite.
      if (AudioManager* audio = AudioManager::Ins()) state = audio->TurnOnOffSFX(), flipped = true;
      break;
    case Switch::Music:
      if (AudioManager* audio = AudioManager::Ins()) state = audio->TurnOnOffMusic(), flipped = true;
      break;
    case Switch::Vibrate:
      if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
        state = progress->TurnOnOffVibrate(), flipped = true;
      break;
  }
  if (!flipped)
    Console::LogError(std::string("Settings popup: nothing to switch the ") + kNames[static_cast<int>(which)] +
                      " with");
  Show(which, state);
}

void SettingUIControllerVorn::Show(Switch which, bool on) {
  Lookup();
  SwitchWidgets& w = switches[static_cast<int>(which)];
  // The list stays empty until ReadFields accepts a pair; until then the button keeps the picture
  // it already has.
  if (w.image && w.sprites.size() == 2) w.image->SetSprite(w.sprites[on ? 1 : 0]);
  if (w.icon && w.iconSprites.size() == 2) w.icon->SetSprite(w.iconSprites[on ? 1 : 0]);
  if (w.text) w.text->text = Label(which, on);
}

void SettingUIControllerVorn::OnCloseClick() {
  // The popup is one reused instance that lives as long as the manager, so closing by name after the
  // advert is safe; a popup already closed meanwhile is left alone.
  std::string name = UIID;
  // The callback carries its own copy of the name because it may run only after the advert has
  // ended.
  auto close = [this, name] {
    CanvasManager* manager = CanvasManager::Ins();
    if (!manager) {
      Close();
      return;
    }
    if (manager->IsShown(name)) manager->CloseUI(this);
  };
  if (AdsController* ads = AdsController::Ins())
    ads->ShowInterstitial(close, kCloseInterstitialPosition);
  else
    close();
}

void SettingUIControllerVorn::ReadFields(const Fields& fields) {
  BaseUIControllerVorn::ReadFields(fields);
  for (int i = 0; i < 3; ++i) {
    SwitchWidgets& w = switches[i];
    // A widget's default path is its field name, such as "SFXButton". Testing for empty keeps a
    // path set by an earlier read.
    if (w.buttonPath.empty()) w.buttonPath = kButtonFields[i];
    if (w.textPath.empty()) w.textPath = kTextFields[i];
    fields.Read(kButtonFields[i], w.buttonPath);
    fields.Read(kTextFields[i], w.textPath);
    fields.Read(kIconFields[i], w.iconPath);
    auto pair = [&](const char* key, std::vector<std::string>& out) {
      std::vector<std::string> sprites;
      // An absent key is not an error and leaves the earlier sprites in place.
      if (!fields.Has(key)) return;
      // Reading into a local list first means that one name, or three, leaves the old pair
      // untouched, so Show can rely on index 0 and 1.
      if (fields.ReadWhole(key, sprites) && sprites.size() == 2)
        out = std::move(sprites);
      else
        fields.Mistyped(key, "two sprite names (off, on)");
    };
    pair(kSpriteFields[i], w.sprites);
    pair(kIconSpriteFields[i], w.iconSprites);
  }
  fields.Read("CloseButton", closePath);
  // The paths may have changed, so the next Lookup has to find the widgets afresh.
  looked = false;
}
