// A UI text: lines in the game font placed in the node's rectangle at one of nine alignments, wrapped at the
// rectangle's width when asked, with an optional outline. Best fit picks the largest size between minSize
// and maxSize at which the text fits the rectangle (wrapping included), for labels whose text varies.
// Sizes are in canvas units, so a text keeps its look on every screen.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/Graphic.h"

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 32;  // em height in canvas units (best fit ignores it)
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // canvas units; 0 draws no outline
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // break lines at the rectangle's width; otherwise only at newlines
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 40;

  // The size drawn, in canvas units: fontSize, or with best fit the size it chose at the last draw (maxSize
  // before the first).
  float ResolvedFontSize() const { return bestFit ? resolvedSize : fontSize; }
  // The largest whole size in [minSize, maxSize] at which the text fits the node's rectangle as measured
  // by the renderer at the canvas's scale (minSize when none fits). Remembered until the text, the sizes or
  // the rectangle change.
  float BestFitSize(Renderer& renderer);
  // Size of the text block in canvas units at the size it is drawn at (wrapping included).
  Vec2 PreferredSize(Renderer& renderer);

  void DrawGraphic(const UiDrawContext& ctx) override;
  // Fields: text, fontSize, color, alpha, outlineColor, outlineWidth, alignment ("UpperLeft" …
  // "LowerRight" or 0–8), wrap, bestFit, minSize, maxSize, raycastTarget.
  void ReadFields(const Fields& fields) override;

 private:
  TextStyle StyleAt(float size, float pixelsPerUnit, float wrapWidthPx) const;
  float FitSize(Renderer& renderer, float pixelsPerUnit, Vec2 boxPx);
  // Pixels at which lines break (0: newlines only) for a rectangle boxWidthPx wide.
  float WrapWidthPx(float pixelsPerUnit, float boxWidthPx) const;

  float resolvedSize = 40;
  // Pixels per unit at the last draw, and at the last draw whose scale had held since the one before.
  Vec2 lastPpu, restPpu;
  // What the remembered best fit was computed for.
  struct FitKey {
    std::string text;
    float minSize = 0, maxSize = 0, outline = 0, pixelsPerUnit = 0, boxW = 0, boxH = 0;
    bool wrap = false;
    uint32_t serial = 0;
  } fitKey;
  float fitSize = 0;
};
