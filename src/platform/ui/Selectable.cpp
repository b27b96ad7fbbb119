// Control state and its transitions: the state follows the pointer flags the UI system sets, and the
// tint or scale runs linearly, in real time, from what was shown to the new state's value.
#include "platform/ui/Selectable.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

// Walks from this node up to the root. An enabled group that is not interactable refuses at once.
// A group with ignoreParentGroups ends the walk only after its own node's components are all
// checked, so a refusing group beside it still counts, while groups higher up do not.
bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const SceneObject* o = gameObject(); o; o = o->parent()) {
    bool stop = false;
    for (const auto& c : o->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || g->IsDestroyed() || !g->enabled()) continue;
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

// The order of the tests is the priority: Disabled hides the pointer flags. A held control whose
// pointer slides off shows Normal, and shows Pressed again if the pointer returns before release.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown && pointerInside) return State::Pressed;
  if (pointerInside) return State::Highlighted;
  return State::Normal;
}

// The found graphic is kept in target and looked up again only while that reference is empty.
// After SetTargetGraphic no lookup happens, so an empty reference then means nothing is tinted.
Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target.Get()) return g;
  if (explicitTarget || !gameObject()) return nullptr;
  // Looked up until found: a control built in code may get its image after itself.
  SceneObject* node = targetPath.empty() ? gameObject() : gameObject()->FindOrNull(targetPath);
  // With ColorTint this runs on every update, so the flag keeps a wrong path from logging an error
  // each frame.
  if (!node && !missingLogged) {
    missingLogged = true;
    Console::LogError("Missing node \"" + targetPath + "\" (target graphic) under \"" + gameObject()->name() + "\"");
  }
  target.Set(node ? node->GetComponent<Graphic>() : nullptr);
  return target.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target.Set(graphic);
  explicitTarget = true;
}

Color Selectable::StateColor(State s) const {
  switch (s) {
    case State::Normal:
      return normalColor;
    case State::Highlighted:
      return highlightedColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
  }
  return normalColor;
}

void Selectable::Awake() { ApplyTransition(true); }

void Selectable::Update() { ApplyTransition(false); }

void Selectable::OnDisable() {
  // A control hidden mid-press comes back in its normal look, not stuck pressed.
  pointerDown = false;
  pointerInside = false;
  // Makes the next ApplyTransition start a new transition even if the state then equals
  // shownState.
  transitionStarted = false;
  if (transition == Transition::ColorTint)
    if (Graphic* g = targetGraphic()) g->tint = normalColor;
  if (transition == Transition::Scale)
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->visualScale = 1;
}

// A change of state starts from the value on show, so a reversal midway does not jump. With a
// fadeDuration of 0.1, a press taking red from 1 to 0.78 shows 0.89 after 0.05 s; a release then
// runs from 0.89 to 1 over a full 0.1 s.
void Selectable::ApplyTransition(bool instant) {
  State s = CurrentState();
  if (!transitionStarted || s != shownState) {
    transitionStarted = true;
    shownState = s;
    fromColor = shownColor;
    fromScale = shownScale;
    transitionTime = 0;
  } else if (gameObject()) {
    transitionTime += engine().time().unscaledDeltaTime;
  }
  // The fadeDuration test comes before the division, so a zero duration goes straight to the end
  // value.
  float t = instant || fadeDuration <= 0 ? 1 : Mathf::Clamp01(transitionTime / fadeDuration);
  Color toColor = StateColor(s);
  float toScale = s == State::Pressed ? pressedScale : 1;
  shownColor = Color::Lerp(fromColor, toColor, t);
  shownScale = Mathf::Lerp(fromScale, toScale, t);
  if (transition == Transition::ColorTint)
    if (Graphic* g = targetGraphic()) g->tint = shownColor;
  if (transition == Transition::Scale && gameObject())
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->visualScale = shownScale;
}

void Selectable::ReadSelectableFields(const Fields& f) {
  interactable = f.Bool("interactable", interactable);
  f.Choice("transition", transition,
           {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"Scale", Transition::Scale}});
  normalColor = f.ColorValue("normalColor", normalColor);
  highlightedColor = f.ColorValue("highlightedColor", highlightedColor);
  pressedColor = f.ColorValue("pressedColor", pressedColor);
  disabledColor = f.ColorValue("disabledColor", disabledColor);
  pressedScale = f.Float("pressedScale", pressedScale);
  fadeDuration = f.Float("fadeDuration", fadeDuration);
  // An absent field leaves the path and the found graphic alone. A new path must drop the held
  // reference, or targetGraphic() would go on returning the old one.
  if (f.Has("targetGraphic")) {
    targetPath = f.String("targetGraphic", "");
    target.Reset();
  }
}
