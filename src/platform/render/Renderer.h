// The drawing interface of the engine. A frame is drawn in passes: the scene pass (the sprites, texts and
// shapes of the loaded scenes, through the main camera), then the overlay passes other layers register (the
// UI canvas, advert screens), in registration order. Within a pass, drawing calls are queued and drawn when
// the pass ends, sorted by (layer, order) and then by the order of the calls; a later pass always draws over
// an earlier one. Screen coordinates are pixels of the game's 9:16 viewport, origin top-left, y down;
// angles are degrees, positive turning counter-clockwise as seen on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

class Engine;

// A texture loaded by asset name; valid for the renderer that gave it.
using TextureId = int32_t;
inline constexpr TextureId kNoTexture = -1;

// Sort key of a drawing call within its pass: lower layers first, then lower orders, then call order.
struct DrawOrder {
  int layer = 0;
  int order = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float pixelSize = 32;  // height of the font's em in pixels
  Color color = Color::White();
  Color outlineColor = Color::Black();
  float outlinePx = 0;                  // outline thickness around each glyph; 0 draws none
  TextAlign align = TextAlign::Center;  // how the lines of a block line up with each other
  float wrapWidth = 0;                  // pixels; 0 breaks lines at newlines only
  // The box is drawn this much larger across and down than the size above gives it: a text whose scale
  // changes every frame is drawn at a few sizes, scaled, instead of drawn anew at each.
  Vec2 drawScale{1, 1};
};

// A vertex of DrawTriangles: screen position, colour (multiplies the texture) and texture coordinate in [0, 1].
struct Vertex2D {
  Vec2 position;
  Color color = Color::White();
  Vec2 uv;
};

// Window and input events, free of any library type, as PollEvents reports them.
struct WindowEvent {
  // Background/Foreground: the window was minimised / restored (the desktop's app pause and resume).
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    KeyUp,
    TextInput,
    Resize,
    Quit,
    Background,
    Foreground
  };
  Type type = Type::PointerMove;
  Vec2 position;        // pointer events: screen pixels in the game viewport (may lie outside it)
  int button = 0;       // pointer events: 1 left (and touch), 2 middle, 3 right; 0 for moves
  bool repeat = false;  // key down: auto-repeat of a held key
  std::string key;      // key events: the SDL key name ("Space", "Escape", "A", "Return"); text input: UTF-8
  Vec2 size;            // resize: the new screen size in pixels
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // --- frames ---
  // Draws one frame: clear to the main camera's background, the scene pass, the overlay passes, present.
  virtual void DrawFrame(Engine& engine) = 0;
  // Writes the last drawn frame to a PNG file; false (logged) on failure.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Colour of one pixel of the last drawn frame; clear when outside the screen.
  virtual Color ReadPixel(int x, int y) = 0;
  // Size of the game viewport in pixels (the largest 9:16 area of the window).
  virtual Vec2 ScreenSize() const = 0;
  virtual void SetWindowSize(int width, int height) = 0;
  virtual bool IsHeadless() const = 0;
  // Appends the window's pending events (pointer, keys, text, resize, quit) to `out`; call once per frame.
  virtual void PollEvents(std::vector<WindowEvent>& out) = 0;
  // Colour the screen is cleared to when no camera draws the scene.
  void SetClearColor(Color c) { clearColor = c; }
  Color ClearColor() const { return clearColor; }

  // --- textures ---
  // The texture of a PNG asset ("sprites/hero/body" → sprites/hero/body.png), loaded once; a missing one is
  // logged once and answered with a magenta placeholder.
  virtual TextureId Texture(const std::string& assetName) = 0;
  // Pixel size of a texture ({0, 0} for kNoTexture).
  virtual Vec2 TextureSize(TextureId texture) const = 0;
  virtual bool IsPlaceholder(TextureId texture) const = 0;
  // Starts reading the picture of an asset name that is soon to be drawn, so that its first drawing costs
  // less (the same texture either way); a renderer may ignore it.
  virtual void Prefetch(const std::string& /*assetName*/) {}

  // --- drawing (queued until the end of the pass) ---
  // Draws the `source` pixels of a texture (an empty rect: all of it) onto the quad whose corners receive
  // the source's top-left, top-right, bottom-right and bottom-left; `tint` multiplies the texture.
  void DrawSprite(TextureId texture, const Rect& source, const Vec2 (&quad)[4], Color tint = Color::White(),
                  DrawOrder order = {}) {
    QueueSprite(texture, source, quad, tint, order);
  }
  // Draws a whole texture into an upright rectangle.
  void DrawSprite(TextureId texture, const Rect& destination, Color tint = Color::White(), DrawOrder order = {});
  // Draws text with its box placed so that `pivot` (0,0 top-left .. 1,1 bottom-right of the box) lands on
  // `position`, turned about that point; answers the box size in pixels.
  Vec2 DrawText(std::string_view text, Vec2 position, const TextStyle& style, DrawOrder order = {},
                Vec2 pivot = {0.5f, 0.5f}, float rotationDeg = 0) {
    return QueueText(text, position, style, order, pivot, rotationDeg);
  }
  // Size in pixels of the box DrawText would draw.
  Vec2 MeasureText(std::string_view text, const TextStyle& style) { return TextBoxSize(text, style); }
  // Rectangles turn about their centre.
  void FillRect(const Rect& rect, Color color, DrawOrder order = {}, float rotationDeg = 0) {
    QueueRoundedRect(rect, 0, color, order, rotationDeg);
  }
  void FillRoundedRect(const Rect& rect, float cornerRadius, Color color, DrawOrder order = {}, float rotationDeg = 0) {
    QueueRoundedRect(rect, cornerRadius, color, order, rotationDeg);
  }
  void FillCircle(Vec2 center, float radius, Color color, DrawOrder order = {}) {
    QueueEllipse(center, {radius, radius}, color, order, 0);
  }
  void FillEllipse(Vec2 center, Vec2 radii, Color color, DrawOrder order = {}, float rotationDeg = 0) {
    QueueEllipse(center, radii, color, order, rotationDeg);
  }
  void DrawLine(Vec2 from, Vec2 to, Color color, float thickness = 1, DrawOrder order = {}) {
    QueueLine(from, to, color, thickness, order);
  }
  // Triangles given by index triples into `vertices`; kNoTexture fills them with the vertex colours.
  void DrawTriangles(TextureId texture, const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                     DrawOrder order = {}) {
    QueueTriangles(texture, vertices, vertexCount, indices, indexCount, order);
  }
  // Draws an upright picture of w x h pixels with its top-left at whole pixel `topLeft`, blended over what
  // is under it, that its owner paints itself: `paint(pixels, pitch)` writes every pixel of it, rows `pitch`
  // pixels apart, as straight-alpha 0xAARRGGBB. The renderer keeps one picture per owner and calls `paint`
  // only when the revision or the size differ from the owner's last drawing; a picture not drawn for a few
  // seconds is dropped. False when this renderer keeps no such pictures: the caller draws otherwise.
  virtual bool DrawPainted(const void* /*owner*/, uint64_t /*revision*/, int /*w*/, int /*h*/, Vec2 /*topLeft*/,
                           const std::function<void(uint32_t*, int)>& /*paint*/, DrawOrder /*order*/ = {}) {
    return false;
  }
  // Limits the calls that follow to a rectangle (intersected with any enclosing one) until the matching pop.
  virtual void PushClipRect(const Rect& rect) = 0;
  virtual void PopClipRect() = 0;
  // Draws everything queued so far; the renderer does this itself at the end of every pass.
  virtual void Flush() = 0;

  // --- passes ---
  using PassId = int;
  // Adds a pass drawn after the scene pass, after the passes added before it; answers its id.
  PassId AddOverlayPass(std::function<void(Renderer&)> pass);
  // Removes a pass (also from inside a pass: it is skipped from then on).
  void RemoveOverlayPass(PassId id);
  // Whether the pass is the last one drawn, over every other.
  bool IsLastOverlayPass(PassId id) const;

  // Distinguishes renderers, so that a cached TextureId is never used with another renderer.
  uint32_t Serial() const { return serial; }

 protected:
  virtual void QueueSprite(TextureId texture, const Rect& source, const Vec2 (&quad)[4], Color tint,
                           DrawOrder order) = 0;
  virtual Vec2 QueueText(std::string_view text, Vec2 position, const TextStyle& style, DrawOrder order, Vec2 pivot,
                         float rotationDeg) = 0;
  virtual Vec2 TextBoxSize(std::string_view text, const TextStyle& style) = 0;
  virtual void QueueRoundedRect(const Rect& rect, float cornerRadius, Color color, DrawOrder order,
                                float rotationDeg) = 0;
  virtual void QueueEllipse(Vec2 center, Vec2 radii, Color color, DrawOrder order, float rotationDeg) = 0;
  virtual void QueueLine(Vec2 from, Vec2 to, Color color, float thickness, DrawOrder order) = 0;
  virtual void QueueTriangles(TextureId texture, const Vertex2D* vertices, int vertexCount, const int* indices,
                              int indexCount, DrawOrder order) = 0;
  // Runs the overlay passes in order, flushing after each.
  void RunOverlayPasses();

 private:
  struct Pass {
    PassId id;
    std::function<void(Renderer&)> draw;
  };
  std::vector<std::unique_ptr<Pass>> passes;
  PassId nextPassId = 1;
  int runningPasses = 0;
  bool passRemoved = false;
  Color clearColor = Color::Black();
  uint32_t serial;
};
