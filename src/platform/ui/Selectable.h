// Base of the controls the pointer works (buttons, sliders, input fields): whether the control responds,
// its visual state, and the transition that shows the state, by tinting a target graphic or by scaling the
// node. The UI system delivers pointer events to the control nearest above the widget the pointer hits.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRef.h"

class Graphic;
class InputState;
class UiSystem;

// What a control is told about the pointer, in screen pixels.
struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
};

class Selectable : public UiComponent {
 public:
  enum class Transition { None, ColorTint, Scale };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Selectable() : UiComponent(kControl) {}

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Color normalColor = Color::White();
  // White by default: on a touch screen the pointer rests where it lifted, and a hover tint would stick.
  Color highlightedColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;
  // Seconds, in real time, for the tint or scale to reach a new state's value; 0 is at once.
  float fadeDuration = 0.1f;

  // Responds to the pointer: interactable, enabled, active, and allowed by every canvas group above it.
  bool IsInteractable() const;
  State CurrentState() const;
  // Held down by the pointer (whether or not the pointer is still over it).
  bool IsPressed() const { return pointerDown; }
  bool IsPointerInside() const { return pointerInside; }
  // The graphic the colour transition tints: the one named by targetGraphic, else this node's own.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  // Controls that take keyboard focus (input fields) answer true.
  virtual bool TakesFocus() const { return false; }
  // Controls that follow drags themselves (sliders) answer true: a scroll view around them leaves them be.
  virtual bool HandlesDrag() const { return false; }

 protected:
  friend class UiSystem;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // A press released over the control it began on.
  virtual void OnPointerClick(const PointerEventData&) {}
  // The pointer moved while this control is held.
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // The frame's keyboard input while this control holds focus; false gives the focus up.
  virtual bool OnKeyboard(const InputState&) { return true; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  // Reads interactable, transition ("none", "colorTint", "scale"), the state colours, pressedScale,
  // fadeDuration and targetGraphic (a node path below this one; "" is this node).
  void ReadSelectableFields(const Fields& fields);

 private:
  void ApplyTransition(bool instant);
  Color StateColor(State s) const;

  bool pointerDown = false;
  bool pointerInside = false;
  std::string targetPath;
  mutable UiRef<Graphic> target;
  bool explicitTarget = false;  // set by SetTargetGraphic: never looked up again
  mutable bool missingLogged = false;
  // The transition runs straight from the value shown when the state changed to the new state's value.
  State shownState = State::Normal;
  bool transitionStarted = false;
  Color fromColor = Color::White(), shownColor = Color::White();
  float fromScale = 1, shownScale = 1;
  float transitionTime = 0;
};
