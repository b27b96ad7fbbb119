// The reward screens' component types, registered once at start-up.
#include "rewards/RewardsRegistration.h"

#include "platform/scene/Template.h"
#include "rewards/AchievementItemControllerVorn.h"
#include "rewards/AchievementPopupControllerVorn.h"
#include "rewards/ArmorItemControllerVorn.h"
#include "rewards/ClaimSkinControllerVorn.h"
#include "rewards/ClaimSpinPopupControllerVorn.h"
#include "rewards/ClaimVHSPopupControllerVorn.h"
#include "rewards/DailyItemControllerVorn.h"
#include "rewards/DailyRewardUIControllerVorn.h"
#include "rewards/ItemWeaponControllerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "rewards/SkinItemControllerVorn.h"
#include "rewards/SkinUIControllerVorn.h"
#include "rewards/SpinRewardItemControllerVorn.h"
#include "rewards/SpinUIControllerVorn.h"
#include "rewards/TimerControllerVorn.h"
#include "rewards/UpgradeWeaponUIControllerVorn.h"
#include "rewards/VHSGiftControllerVorn.h"
#include "rewards/WeaponBackground7.h"
#include "rewards/WeaponQualityControllerVorn.h"

// Ties each component class to the string by which templates name it, by filling the shared
// ComponentRegistry. The function keeps no state of its own and has to run before a template that
// uses one of these names is built.
void RegisterRewardsComponents() {
  // The name is written out by hand and the compiler does not compare it with the class. Renaming
  // a class therefore leaves the registered string as it was, and changing the string means
  // changing the templates that use it.
  ComponentRegistry::Register<SpinUIControllerVorn>("SpinUIControllerVorn");
  ComponentRegistry::Register<SpinRewardItemControllerVorn>("SpinRewardItemControllerVorn");
  ComponentRegistry::Register<ClaimSpinPopupControllerVorn>("ClaimSpinPopupControllerVorn");
  ComponentRegistry::Register<LuckySpinAnimControllerVorn>("LuckySpinAnimControllerVorn");
  ComponentRegistry::Register<TimerControllerVorn>("TimerControllerVorn");
  ComponentRegistry::Register<ClaimSkinControllerVorn>("ClaimSkinControllerVorn");
  ComponentRegistry::Register<DailyRewardUIControllerVorn>("DailyRewardUIControllerVorn");
  ComponentRegistry::Register<DailyItemControllerVorn>("DailyItemControllerVorn");
  ComponentRegistry::Register<AchievementPopupControllerVorn>("AchievementPopupControllerVorn");
  ComponentRegistry::Register<AchievementItemControllerVorn>("AchievementItemControllerVorn");
  ComponentRegistry::Register<UpgradeWeaponUIControllerVorn>("UpgradeWeaponUIControllerVorn");
  ComponentRegistry::Register<ItemWeaponControllerVorn>("ItemWeaponControllerVorn");
  ComponentRegistry::Register<VHSGiftControllerVorn>("VHSGiftControllerVorn");
  ComponentRegistry::Register<ClaimVHSPopupControllerVorn>("ClaimVHSPopupControllerVorn");
  ComponentRegistry::Register<WeaponQualityControllerVorn>("WeaponQualityControllerVorn");
  ComponentRegistry::Register<WeaponBackground7>("WeaponBackground7");
  // The shop screen looks up its cards by their C++ types, SkinItemControllerVorn and
  // ArmorItemControllerVorn, so a template for this screen depends on the two registrations below
  // as well.
  ComponentRegistry::Register<SkinUIControllerVorn>("SkinUIControllerVorn");
  ComponentRegistry::Register<SkinItemControllerVorn>("SkinItemControllerVorn");
  ComponentRegistry::Register<ArmorItemControllerVorn>("ArmorItemControllerVorn");
}
