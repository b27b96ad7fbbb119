// World text: the font size in world units becomes pixels through the camera, so labels keep their size
// in the world when the camera zooms.
#include "platform/render/TextRenderer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"

void TextRenderer::Draw(Renderer& renderer, const CameraView& view) {
  if (text.empty() || color.a <= 0) return;
  const Transform& t = transform();
  // Only the vertical scale counts, so uneven scale does not stretch the letters. A font size of
  // 0.5 at 100 pixels per unit and scale 2 gives 100 pixels.
  float scale = std::fabs(t.lossyScale().y);
  TextStyle style;
  style.pixelSize = fontSize * view.pixelsPerUnit * scale;
  // Also stops text whose scale or font size is zero.
  if (style.pixelSize < 1) return;
  style.color = color;
  style.outlineColor = outlineColor;
  // Uses the same factors as the font size, so the outline stays in proportion to the letters when
  // the camera zooms.
  style.outlinePx = outlineWidth * view.pixelsPerUnit * scale;
  style.align = alignment;
  // The pivot is the fraction of the label's width that sits on the object's position, so it has
  // to follow the alignment.
  float pivotX = alignment == TextAlign::Left ? 0.0f : alignment == TextAlign::Right ? 1.0f : 0.5f;
  renderer.DrawText(text, view.ToScreen(t.position().xy()), style, DrawOrder{0, sortingOrder}, {pivotX, 0.5f},
                    t.rotationZ());
}

void TextRenderer::ReadFields(const Fields& f) {
  ReadDrawableFields(f);
  text = f.String("text", text);
  fontSize = f.Float("fontSize", fontSize);
  color = f.ColorValue("color", color);
  outlineColor = f.ColorValue("outlineColor", outlineColor);
  outlineWidth = f.Float("outlineWidth", outlineWidth);
  f.Choice("alignment", alignment,
           {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
}
