// The SDL2 renderer: a resizable portrait window whose 9:16 game viewport is letterboxed with black bars, or,
// headless, a hidden window on SDL's offscreen driver with the software renderer (tests, bots, screenshots).
// Frames are drawn into a texture the size of the viewport, so the last frame can always be read back; in a
// window, a frame that would show what is already shown is neither drawn nor presented.
// Textures come from PNG assets through SDL2_image; text from SDL2_ttf with DejaVu Sans Bold.
// Only the app, which opens the window, includes this; game code draws through Renderer.h.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Renderer.h"

class AssetDatabase;

struct SDL_Texture;

class SdlRenderer : public Renderer {
 public:
  // Opens the window (or the headless one); nullptr with a logged error when SDL cannot.
  static std::unique_ptr<SdlRenderer> Create(bool headless, int width = 540, int height = 960,
                                             std::string title = "Spirebound");
  ~SdlRenderer() override;

  void DrawFrame(Engine& engine) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  Color ReadPixel(int x, int y) override;
  Vec2 ScreenSize() const override;
  void SetWindowSize(int width, int height) override;
  bool IsHeadless() const override;
  void PollEvents(std::vector<WindowEvent>& out) override;

  TextureId Texture(const std::string& assetName) override;
  void Prefetch(const std::string& assetName) override;
  Vec2 TextureSize(TextureId texture) const override;
  bool IsPlaceholder(TextureId texture) const override;

  bool DrawPainted(const void* owner, uint64_t revision, int w, int h, Vec2 topLeft,
                   const std::function<void(uint32_t*, int)>& paint, DrawOrder order = {}) override;
  void PushClipRect(const Rect& rect) override;
  void PopClipRect() override;
  void Flush() override;

  // Where textures are looked up; by default the drawn engine's database (or the current engine's).
  void SetAssetDatabase(AssetDatabase* assets);
  // The font file; without one, $SPIREBOUND_FONT, else the system's DejaVu Sans Bold.
  void SetFontPath(std::string path);
  const std::string& FontPath() const;
  // Text textures held in the cache; entries unused for the lifetime (3 s by default) are dropped after a frame.
  int TextCacheSize() const;
  // Of those, the ones holding a texture (a text only measured holds its size alone).
  int TextTextureCount() const;
  // The pixels those textures hold together.
  size_t TextTexturePixels() const;
  void SetTextCacheLifetime(float seconds);
  // Resized, mirrored or turned copies of textures held for the software renderer.
  int CachedCopyCount() const;
  // The pixels those copies hold together.
  size_t CachedCopyPixels() const;
  // Pictures whose textures are made (a picture's is made when it is first drawn).
  int MadePictureCount() const;
  // Whether the last frame copied the kept backdrop (what lies under a popup's full-screen dimming, unchanged
  // for frames) instead of drawing it.
  bool LastFrameReusedBackdrop() const;
  // Whether the last frame showed the scene from the picture of the camera's announced move (the camera
  // travelling, or just come to rest, under a popup's dimming) instead of drawing it.
  bool LastFrameShowedTravelPicture() const;
  // Whether the last frame copied the scene from its drawing of the frame before (the scene under a
  // see-through dimming, unchanged) instead of drawing it: a dimming that fades over a still scene.
  bool LastFrameReusedSceneLayer() const;
  // Calls of the last frame left undrawn because an opaque fill over the whole screen (a closed curtain)
  // hid them.
  int LastFrameHiddenCount() const;
  // In a window, whether the last frame would have shown exactly what the window shows, so that nothing was
  // drawn or presented (a still screen costs almost nothing; the caller waits out the frame). Always false
  // headless.
  bool LastFrameUnchanged() const;
  // Drawables the scene pass queued in the last frame.
  int LastSceneDrawCount() const;

 protected:
  void QueueSprite(TextureId texture, const Rect& source, const Vec2 (&quad)[4], Color tint, DrawOrder order) override;
  Vec2 QueueText(std::string_view text, Vec2 position, const TextStyle& style, DrawOrder order, Vec2 pivot,
                 float rotationDeg) override;
  Vec2 TextBoxSize(std::string_view text, const TextStyle& style) override;
  void QueueRoundedRect(const Rect& rect, float cornerRadius, Color color, DrawOrder order, float rotationDeg) override;
  void QueueEllipse(Vec2 center, Vec2 radii, Color color, DrawOrder order, float rotationDeg) override;
  void QueueLine(Vec2 from, Vec2 to, Color color, float thickness, DrawOrder order) override;
  void QueueTriangles(TextureId texture, const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                      DrawOrder order) override;

 private:
  // A picture's texture: from the pixels read ahead (Prefetch) or read now.
  SDL_Texture* LoadTexture(const std::string& path);
  SDL_Texture* HeldTexture(TextureId texture);
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
};
