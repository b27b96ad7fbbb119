// A textured quad in the world: a PNG sprite asset drawn at the object's position, turn and scale.
#pragma once

#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"

class SpriteRenderer : public Drawable {
 public:
  Color color = Color::White();  // multiplies the texture; its alpha fades the sprite
  Vec2 size{0, 0};               // world units before the object's scale; {0, 0}: the texture's own size
  Vec2 pivot{0.5f, 0.5f};        // the point of the sprite on the object's position, (0, 0) bottom-left
  float pixelsPerUnit = 100;     // texture pixels per world unit when size is the texture's own
  bool flipX = false;            // mirrors about the pivot
  bool flipY = false;

  // Asset name of the texture, e.g. "sprites/hero/body"; empty draws nothing.
  const std::string& sprite() const { return spriteName; }
  void SetSprite(std::string name);
  // Size in world units before the object's scale: `size`, else the texture's pixels / pixelsPerUnit.
  Vec2 DrawSize();
  // Corners of the sprite in the world (scale and turn applied): bottom-left, bottom-right, top-right, top-left.
  void WorldCorners(Vec2 (&out)[4]);

  void Draw(Renderer& renderer, const CameraView& view) override;
  void ReadFields(const Fields& fields) override;

 private:
  Vec2 NativeSize(Renderer* renderer);
  TextureId TextureFor(Renderer& renderer);

  std::string spriteName;
  // The texture id resolved for one renderer, so drawing does not look the name up every frame.
  uint32_t textureSerial = 0;
  TextureId texture = kNoTexture;
};

// The world box of every sprite drawn under an object (itself and its children, shown and not faded
// out), in world units; Empty() when none is drawn.
struct DrawnBounds {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  bool Empty() const { return left > right; }
};
DrawnBounds DrawnBoundsOf(SceneObject& root);
