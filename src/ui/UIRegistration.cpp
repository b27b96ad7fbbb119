#include "ui/UIRegistration.h"

#include "platform/scene/Template.h"
#include "ui/CanvasManager.h"
#include "ui/TransitionGUI7.h"

void RegisterUIComponents() {
  ComponentRegistry::Register<CanvasManager>("CanvasManager");
  ComponentRegistry::Register<TransitionGUI7>("TransitionGUI7");
}
