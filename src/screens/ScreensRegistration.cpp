/*
 * Fills ComponentRegistry with pairs of a type name and a component class, in one function with no
 * state of its own. The names are plain string literals, independent of the C++ identifiers:
 * renaming a class leaves its key as it was, while editing a literal changes the name that
 * templates and scenes have to use. A new screen component needs its include and its own line
 * here.
 */
#include "screens/ScreensRegistration.h"

#include "platform/scene/Template.h"
#include "screens/BaseUIControllerVorn.h"
#include "screens/ButtonScaleController.h"
#include "screens/CanvasManager.h"
#include "screens/CoinBarControllerVorn.h"
#include "screens/GetCoinBar.h"
#include "screens/JumpAndShakeAnimationController.h"
#include "screens/KeepUprightController.h"
#include "screens/NoticePopup.h"
#include "screens/NotificationAnimController.h"
#include "screens/ScaleUpAnimationController.h"
#include "screens/TransitionGUI7.h"

void RegisterScreenComponents() {
  ComponentRegistry::Register<CanvasManager>("CanvasManager");
  ComponentRegistry::Register<NoticePopup>("NoticePopup");
  ComponentRegistry::Register<TransitionGUI7>("TransitionGUI7");
  ComponentRegistry::Register<BaseUIControllerVorn>("BaseUIControllerVorn");
  ComponentRegistry::Register<ScaleUpAnimationController>("ScaleUpAnimationController");
  ComponentRegistry::Register<ButtonScaleController>("ButtonScaleController");
  ComponentRegistry::Register<CoinBarControllerVorn>("CoinBarControllerVorn");
  ComponentRegistry::Register<GetCoinBar>("GetCoinBar");
  ComponentRegistry::Register<NotificationAnimController>("NotificationAnimController");
  ComponentRegistry::Register<JumpAndShakeAnimationController>("JumpAndShakeAnimationController");
  ComponentRegistry::Register<KeepUprightController>("KeepUprightController");
}
