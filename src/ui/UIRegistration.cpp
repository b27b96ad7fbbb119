#include "ui/UIRegistration.h"

#include "platform/scene/Template.h"
#include "ui/BaseUIControllerVorn.h"
#include "ui/ButtonScaleController.h"
#include "ui/CanvasManager.h"
#include "ui/CoinBarControllerVorn.h"
#include "ui/GetCoinBar.h"
#include "ui/JumpAndShakeAnimationController.h"
#include "ui/NotificationAnimController.h"
#include "ui/ScaleUpAnimationController.h"
#include "ui/SettingUIControllerVorn.h"
#include "ui/TransitionGUI7.h"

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
}
