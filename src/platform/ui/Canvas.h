// The root of a UI tree: a rectangle of reference size (720×1280 canvas units) scaled onto the screen,
// drawn after the world in the UI's overlay pass. Canvases draw in ascending sortingOrder (ties in scene
// order), each subtree in tree order: a parent under its children, later siblings over earlier ones. The
// scale blends fitting the width and fitting the height in log space (matchWidthOrHeight 0: width, 1:
// height), so on the game's 9:16 screen the reference maps exactly: 540×960 pixels at 0.75. The canvas
// node's own Transform is ignored: a canvas always covers the screen. A Canvas under another canvas is a
// plain node of its parent's tree.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRef.h"

class Renderer;

class Canvas : public UiComponent {
 public:
  Canvas() : UiComponent(kCanvas) {}
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // The UI pass leaves this canvas out; its owner draws it by calling Draw (a screen manager layering
  // screens its own way).
  bool drawnByOwner = false;

  // Pixels of the screen the canvas is shown on: the renderer's viewport, else the engine's screen size.
  Vec2 ScreenSize() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas's size in canvas units (the reference resolution when the screen has its aspect).
  Vec2 Size() const;
  // Canvas units → screen pixels, and back.
  UiAffine CanvasToScreen() const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
  // Whether no canvas lies above this one: only root canvases are drawn and hit-tested as canvases.
  bool IsRootCanvas() const;

  // Queues the canvas's tree on the renderer (inactive nodes and disabled widgets are skipped).
  void Draw(Renderer& renderer);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered = false;
};
