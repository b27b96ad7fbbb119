// A UI image: a PNG sprite (or, without one, a plain colour) drawn into the node's rectangle. Simple images
// stretch the sprite (or fit it, preserveAspect); sliced images keep the sprite's border pixels at their size
// and stretch the middle (nine-slice); filled images show the part fillAmount says, growing horizontally,
// vertically or round the centre (radial360). One texture pixel is one canvas unit (pixelsPerUnitMultiplier
// divides that), so SetNativeSize shows the sprite at the size it was drawn at for the 720×1280 canvas.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/Graphic.h"

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where a fill starts: horizontal fills from Left (0) or Right (1), vertical from Bottom (0) or Top (1),
  // radial fills from Bottom (0), Right (1), Top (2) or Left (3).
  static constexpr int OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1;
  static constexpr int Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3;

  // Nine-slice borders in texture pixels.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  };

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills
  bool preserveAspect = false;
  Border border;
  bool fillCenter = true;  // sliced: draw the middle part
  float pixelsPerUnitMultiplier = 1;

  // Asset name of the sprite, e.g. "sprites/ui/panel"; empty draws the colour alone.
  const std::string& sprite() const { return spriteName; }
  void SetSprite(std::string name);
  // Part shown by a filled image, kept in [0, 1].
  float fillAmount() const { return fill; }
  void SetFillAmount(float amount);

  // The sprite's size in canvas units (texture pixels / pixelsPerUnitMultiplier); {0, 0} without a sprite.
  Vec2 NativeSize() const;
  // Makes the node exactly the sprite's size: anchors joined at anchorMin, sizeDelta the native size.
  void SetNativeSize();

  void DrawGraphic(const UiDrawContext& ctx) override;
  // Fields: sprite, color, alpha, raycastTarget, imageType ("simple", "sliced", "filled"; "type" already
  // names the component), fillMethod ("horizontal", "vertical", "radial360"), fillOrigin (number or
  // "left"/"right"/"bottom"/"top"), fillAmount, fillClockwise, preserveAspect, border [left, bottom, right,
  // top], fillCenter, pixelsPerUnitMultiplier, nativeSize (true: SetNativeSize once the node is built).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  TextureId TextureFor(Renderer& renderer);
  // The rectangle the sprite is drawn into: the node's, or the largest of the sprite's aspect inside it.
  Rect DrawRect(const UiDrawContext& ctx, Vec2 texturePixels) const;
  void DrawSimple(const UiDrawContext& ctx, TextureId tex, const Rect& r, Color c);
  void DrawSliced(const UiDrawContext& ctx, TextureId tex, Vec2 texPx, Color c);
  void DrawFilled(const UiDrawContext& ctx, TextureId tex, const Rect& r, Color c);
  void DrawRadial(const UiDrawContext& ctx, TextureId tex, const Rect& r, Color c);

  std::string spriteName;
  float fill = 1;
  bool nativeSizeOnAwake = false;
  uint32_t textureSerial = 0;
  TextureId texture = kNoTexture;
};
