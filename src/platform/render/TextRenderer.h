// A text label in the world (damage numbers, names over figures), drawn with the game font.
#pragma once

#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"

class TextRenderer : public Drawable {
 public:
  std::string text;
  float fontSize = 0.5f;  // em height in world units, before the object's scale
  Color color = Color::White();
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // world units; 0 draws no outline
  // Left: the text starts at the object's position; Right: it ends there; Center: it is centred on it.
  TextAlign alignment = TextAlign::Center;

  void Draw(Renderer& renderer, const CameraView& view) override;
  void ReadFields(const Fields& fields) override;
};
