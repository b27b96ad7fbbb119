// Type names of the UI components, as templates under assets/ui/ name them.
#include "platform/ui/UiRegistration.h"

#include "platform/scene/Template.h"
#include "platform/ui/Ui.h"

// Ties the UI component types to the strings by which templates name them. Templates depend on the
// string and not on the C++ class name, so changing a string here breaks the templates that use
// it, while a class can be renamed freely.
void RegisterUiToolkitComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RaysGraphic>("RaysGraphic");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<UIParticleSystem>("UIParticleSystem");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
}
