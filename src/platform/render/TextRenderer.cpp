// World text: the font size in world units becomes pixels through the camera, so labels keep their size
// in the world when the camera zooms.
#include "platform/render/TextRenderer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/render/JsonFields.h"
#include "platform/scene/SceneObject.h"

void TextRenderer::Draw(Renderer& renderer, const CameraView& view) {
  if (text.empty() || color.a <= 0) return;
  const Transform& t = transform();
  float scale = std::fabs(t.lossyScale().y);
  TextStyle style;
  style.pixelSize = fontSize * view.pixelsPerUnit * scale;
  if (style.pixelSize < 1) return;
  style.color = color;
  style.outlineColor = outlineColor;
  style.outlinePx = outlineWidth * view.pixelsPerUnit * scale;
  style.align = alignment;
  float pivotX = alignment == TextAlign::Left ? 0.0f : alignment == TextAlign::Right ? 1.0f : 0.5f;
  renderer.DrawText(text, view.ToScreen(t.position().xy()), style, DrawOrder{0, sortingOrder}, {pivotX, 0.5f},
                    t.rotationZ());
}

void TextRenderer::ReadFields(const nlohmann::json& f) {
  ReadDrawableFields(f);
  text = JsonFields::String(f, "text", text);
  fontSize = JsonFields::Float(f, "fontSize", fontSize);
  color = JsonFields::ColorValue(f, "color", color);
  outlineColor = JsonFields::ColorValue(f, "outlineColor", outlineColor);
  outlineWidth = JsonFields::Float(f, "outlineWidth", outlineWidth);
  if (f.is_object() && f.contains("alignment")) {
    const auto& a = f["alignment"];
    if (a.is_number_integer()) {
      int v = a.get<int>();
      if (v >= 0 && v <= 2) alignment = static_cast<TextAlign>(v);
    } else if (a.is_string()) {
      const std::string& s = a.get_ref<const std::string&>();
      if (s == "Left")
        alignment = TextAlign::Left;
      else if (s == "Center")
        alignment = TextAlign::Center;
      else if (s == "Right")
        alignment = TextAlign::Right;
      else
        Console::LogError("TextRenderer: unknown alignment \"" + s + "\"");
    }
  }
}
