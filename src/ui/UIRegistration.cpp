/*
 * Ties the UI component classes to string names in ComponentRegistry, so that they can be created
 * from data that knows only the name.
 */
#include "ui/UIRegistration.h"

#include "platform/scene/Template.h"
#include "ui/AutoSizeCameraControllerVorn.h"
#include "ui/AutoSizeControllerVorn.h"
#include "ui/BonusLevelAskUIControllerVorn.h"
#include "ui/ChallengeAskUIControllerVorn.h"
#include "ui/GameManagerVorn.h"
#include "ui/GamePlayIconControllerVorn.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/LoadingUIControllerVorn.h"
#include "ui/LoseUIControllerVorn.h"
#include "ui/Plugin.h"
#include "ui/SelectWeaponPopup.h"
#include "ui/SettingUIControllerVorn.h"
#include "ui/WinUIControllerVorn.h"

// Call this before building any template or scene that mentions one of these names. Each string is
// a key shared with that data: renaming a class is free as long as its string stays, but changing
// a string breaks the data that still uses the old one. A new component needs both its include
// above and a line here.
void RegisterUIComponents() {
  ComponentRegistry::Register<SettingUIControllerVorn>("SettingUIControllerVorn");
  ComponentRegistry::Register<WinUIControllerVorn>("WinUIControllerVorn");
  ComponentRegistry::Register<LoseUIControllerVorn>("LoseUIControllerVorn");
  ComponentRegistry::Register<GameplayUIControllerVorn>("GameplayUIControllerVorn");
  ComponentRegistry::Register<GamePlayIconControllerVorn>("GamePlayIconControllerVorn");
  ComponentRegistry::Register<LoadingUIControllerVorn>("LoadingUIControllerVorn");
  ComponentRegistry::Register<HomeUIControllerVorn>("HomeUIControllerVorn");
  ComponentRegistry::Register<AutoSizeCameraControllerVorn>("AutoSizeCameraControllerVorn");
  ComponentRegistry::Register<AutoSizeControllerVorn>("AutoSizeControllerVorn");
  ComponentRegistry::Register<GameManagerVorn>("GameManagerVorn");
  ComponentRegistry::Register<Plugin>("Plugin");
  ComponentRegistry::Register<BonusLevelAskUIControllerVorn>("BonusLevelAskUIControllerVorn");
  ComponentRegistry::Register<ChallengeAskUIControllerVorn>("ChallengeAskUIControllerVorn");
  ComponentRegistry::Register<SelectWeaponPopup>("SelectWeaponPopup");
}
