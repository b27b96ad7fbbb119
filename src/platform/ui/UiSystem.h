// The UI of one engine: it draws the root canvases in the overlay pass after the world, finds what the
// pointer is over, and delivers presses, drags, releases, clicks and typed text to the controls. It comes
// into being with the first canvas and goes with the last, installing and removing itself as the engine
// input's "is the pointer over a screen control" answer. Pointer events are handled at the start of every
// frame, after the input state is updated and before any Update, so a click is seen by the frame in which
// the pointer lifted. A press inside a scroll view that travels more than the drag threshold becomes a
// scroll: the control pressed is let go without a click. While the input state reports the pointer blocked
// (a full-screen advert over everything) no control sees it.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRef.h"

class Engine;
class Canvas;
class Graphic;
class ScrollRect;
class SceneObject;

// What the pointer hits: the node, the widget that caught it (nullptr when the node caught it by being a
// control), and the control that handles it (the nearest at or above the node), if any.
struct UiHit {
  SceneObject* node = nullptr;
  Graphic* graphic = nullptr;
  Selectable* handler = nullptr;
  Canvas* canvas = nullptr;
  explicit operator bool() const { return node != nullptr; }
};

class UiSystem {
 public:
  // The engine's UI, or nullptr while it has no canvas.
  static UiSystem* Find(const Engine& engine);
  // The engine's UI, made when missing (canvases call this).
  static UiSystem& For(Engine& engine);

  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The top-most widget or control under a screen point: root canvases from the last drawn to the first,
  // each tree from the last drawn node back; inactive nodes, disabled widgets, widgets that are no raycast
  // target, subtrees of canvas groups that do not block raycasts and points outside masks are passed over.
  // A control or scroll view with no widget on its node catches the pointer on its own rectangle.
  UiHit Raycast(Vec2 screen);
  bool IsPointerOverUI(Vec2 screen) { return static_cast<bool>(Raycast(screen)); }

  // The root canvases in drawing order (sortingOrder, then scene order); rebuilt on every call.
  const std::vector<Canvas*>& CanvasesInDrawOrder();
  // Draws every root canvas not drawn by its owner (the overlay pass calls this).
  void Draw(Renderer& renderer);

  // The control holding keyboard focus (an input field being edited), or nullptr.
  Selectable* Selected() const { return selected.Get(); }
  // Moves keyboard focus (nullptr: none), deselecting the previous holder.
  void SetSelected(Selectable* control);
  // The control the pointer went down on, while it is held.
  Selectable* Pressed() const { return pressed.Get(); }

  // Asked at every press: false while the screens are not to take one (they have just changed); such a
  // press reaches no control, and a click needs a new press. Unset, every press is taken.
  void SetPressGate(std::function<bool()> gate) { pressGate = std::move(gate); }

  // Handles the frame's pointer and keyboard input (the engine's frame start calls this).
  void ProcessInput();

  // Screen pixels a press must travel before it counts as a drag.
  static constexpr float kDragThreshold = 10;

 private:
  friend class Canvas;
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void EnsurePass();
  // Lets go of a press and a drag under way, without a click.
  void CancelPointer();

  Engine& engine;
  std::vector<Canvas*> canvases;  // every awake canvas, root or not
  std::vector<Canvas*> ordered;
  Renderer::PassId passId = 0;
  uint32_t passSerial = 0;
  uint64_t frameStartId = 0;
  UiRef<Selectable> pressed, hovered, selected;
  UiRef<ScrollRect> dragTarget;
  bool dragging = false;
  Vec2 pressPosition;
  int processing = 0;
  bool dying = false;
  std::function<bool()> pressGate;
};
