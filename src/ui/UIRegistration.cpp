#include "ui/UIRegistration.h"

#include "castle/ZoomCamera.h"
#include "platform/scene/Template.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "ui/AutoSizeCameraControllerVorn.h"
#include "ui/AutoSizeControllerVorn.h"
#include "ui/BaseUIControllerVorn.h"
#include "ui/ButtonScaleController.h"
#include "ui/CanvasManager.h"
#include "ui/CoinBarControllerVorn.h"
#include "ui/GameManagerVorn.h"
#include "ui/GamePlayIconControllerVorn.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/GetCoinBar.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/JumpAndShakeAnimationController.h"
#include "ui/LoadingUIControllerVorn.h"
#include "ui/LoseUIControllerVorn.h"
#include "ui/NotificationAnimController.h"
#include "ui/Plugin.h"
#include "ui/ScaleUpAnimationController.h"
#include "ui/SettingUIControllerVorn.h"
#include "ui/TransitionGUI7.h"
#include "ui/WinUIControllerVorn.h"

void RegisterUIComponents() {
  ComponentRegistry::Register<CanvasManager>("CanvasManager");
  ComponentRegistry::Register<TransitionGUI7>("TransitionGUI7");
  ComponentRegistry::Register<BaseUIControllerVorn>("BaseUIControllerVorn");
  ComponentRegistry::Register<ScaleUpAnimationController>("ScaleUpAnimationController");
  ComponentRegistry::Register<ButtonScaleController>("ButtonScaleController");
  ComponentRegistry::Register<CoinBarControllerVorn>("CoinBarControllerVorn");
  ComponentRegistry::Register<GetCoinBar>("GetCoinBar");
  ComponentRegistry::Register<NotificationAnimController>("NotificationAnimController");
  ComponentRegistry::Register<JumpAndShakeAnimationController>("JumpAndShakeAnimationController");
  ComponentRegistry::Register<SettingUIControllerVorn>("SettingUIControllerVorn");
  ComponentRegistry::Register<WinUIControllerVorn>("WinUIControllerVorn");
  ComponentRegistry::Register<LoseUIControllerVorn>("LoseUIControllerVorn");
  ComponentRegistry::Register<LuckySpinAnimControllerVorn>("LuckySpinAnimControllerVorn");
  ComponentRegistry::Register<GameplayUIControllerVorn>("GameplayUIControllerVorn");
  ComponentRegistry::Register<GamePlayIconControllerVorn>("GamePlayIconControllerVorn");
  ComponentRegistry::Register<LoadingUIControllerVorn>("LoadingUIControllerVorn");
  ComponentRegistry::Register<HomeUIControllerVorn>("HomeUIControllerVorn");
  ComponentRegistry::Register<AutoSizeCameraControllerVorn>("AutoSizeCameraControllerVorn");
  ComponentRegistry::Register<AutoSizeControllerVorn>("AutoSizeControllerVorn");
  ComponentRegistry::Register<GameManagerVorn>("GameManagerVorn");
  ComponentRegistry::Register<Plugin>("Plugin");
  ComponentRegistry::Register<ZoomCamera>("ZoomCamera");
}
