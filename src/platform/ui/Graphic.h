// Base of the UI's visible widgets (images, texts, particle effects): a colour whose alpha fades the widget,
// a tint that transitions multiply in, whether the widget catches the pointer, and the drawing call the
// canvas makes with the node's placement.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRef.h"

class RectTransform;

// Where and how a node is drawn: its rectangle in its own units, the map from those units to screen
// pixels, the alpha of the canvas groups above it and the draw order of the pass.
struct UiDrawContext {
  Renderer* renderer = nullptr;
  UiAffine toScreen;
  Rect rect;
  float groupAlpha = 1;
  DrawOrder order;

  Vec2 ToScreen(Vec2 local) const { return toScreen.Apply(local); }
  // Screen pixels per unit of the node along its x and y axes (canvas scale and node scale together).
  float PixelsPerUnitX() const { return toScreen.ScaleX(); }
  float PixelsPerUnitY() const { return toScreen.ScaleY(); }
  // The node's turn on screen, degrees counter-clockwise.
  float RotationDeg() const;
  // Whether the node is drawn upright and unmirrored, so its rectangle is a screen rectangle.
  bool Upright() const;
};

class Graphic : public UiComponent {
 public:
  Graphic() : UiComponent(kGraphic) {}
  Color color = Color::White();
  // Whether the pointer hits this widget (and stops at it).
  bool raycastTarget = true;
  // Multiplied into the colour at draw time by transitions (a button tinting its image). Not authored.
  Color tint = Color::White();

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const;
  // The colour drawn: colour × tint, alpha × the canvas groups' alpha.
  Color DrawColor(const UiDrawContext& ctx) const;

  // Queues the widget through the node's placement.
  virtual void DrawGraphic(const UiDrawContext& ctx) = 0;

 protected:
  // Reads the fields every graphic shares: color (or colour), alpha, raycastTarget.
  void ReadGraphicFields(const Fields& fields);
};

namespace UiDraw {
// Queues a quad given by its four screen corners (receiving the texture's top-left, top-right, bottom-right,
// bottom-left) with texture coordinates for those corners; kNoTexture fills it with the colour.
void Quad(Renderer& renderer, TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color color,
          DrawOrder order);
}  // namespace UiDraw
