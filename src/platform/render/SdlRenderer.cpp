// SDL2 backend of the renderer: window and headless set-up, the frame's draw list, textures, cached text
// textures and the letterboxed presentation.
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/render/ScenePass.h"
#include "platform/scene/Engine.h"

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kPlaceholderSize = 100;  // reported size of a missing texture: one world unit at 100 px/unit
constexpr uint64_t kEvictionEveryMs = 1000;
constexpr size_t kMaxTextsBetweenFrames = 384;
constexpr float kTinyTextScale = 0.2f;  // of a text scaled down from its drawing: see QueueText

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
uint32_t PackRgba(Color c) {
  return (uint32_t(Channel(c.r)) << 24) | (uint32_t(Channel(c.g)) << 16) | (uint32_t(Channel(c.b)) << 8) | Channel(c.a);
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// Turns an offset counter-clockwise as seen on a y-down screen.
struct Turn {
  float c = 1, s = 0;
  explicit Turn(float degrees) {
    if (degrees != 0) {
      float a = degrees * Mathf::Deg2Rad;
      c = std::cos(a);
      s = std::sin(a);
    }
  }
  Vec2 Apply(Vec2 v) const { return {v.x * c + v.y * s, -v.x * s + v.y * c}; }
};

// Font sizes are rounded to a ladder of sizes so that animated text does not open a font per frame; the
// small remainder is made up by scaling the texture.
int QuantisedPixelSize(float px) {
  if (px <= 64) return std::max(1, static_cast<int>(std::lround(px)));
  return std::min(1024, static_cast<int>(std::lround(px / 4)) * 4);
}

// Which renderer a window uses: $SPIREBOUND_RENDERER "software" or "accelerated" forces one; otherwise
// (or "auto") the accelerated one unless its OpenGL turns out to run on the CPU.
std::string RendererSetting() {
  const char* v = std::getenv("SPIREBOUND_RENDERER");
  return v ? v : "";
}
bool ForcedRenderer() {
  std::string v = RendererSetting();
  return v == "software" || v == "accelerated";
}
bool ChooseAccelerated() { return RendererSetting() != "software"; }

bool OpenGlOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return false;  // "opengl", "opengles2", "opengles"
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  if (!text) return false;
  std::string gl = reinterpret_cast<const char*>(text);
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (gl.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace

namespace {
// A decoded picture in the form its texture is made from. Pictures without transparency decode to 24-bit
// RGB, which the software renderer keeps as 32-bit RGB textures: converting them cost about 6 ms for a
// full-screen picture and 13 ms for the 2048x1024 background, and every scaled drawing of them converted
// again, about three times what an ARGB texture costs. Converted to the frame's own ARGB with opaque alpha,
// they show the same pixels; the conversion runs wherever the decoding does.
// The mark (surface, then texture user data) of such a picture: it covers what is under it.
const char kOpaquePicture = 0;

SDL_Surface* ForTexture(SDL_Surface* decoded) {
  if (!decoded || decoded->format->Amask || SDL_HasColorKey(decoded) || decoded->format->palette) return decoded;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return decoded;
  SDL_FreeSurface(decoded);
  argb->userdata = const_cast<char*>(&kOpaquePicture);
  return argb;
}

// Pictures read ahead on a thread of their own: decoding the file is most of what loading a texture costs
// (a 2048x1024 background takes longer than a frame may), so a picture asked for before it is first drawn
// is decoded there, and its first drawing only makes the texture from the pixels, waiting for the decode
// when it is still running. Files, by path; the pixels wait here until taken.
class PictureDecoder {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: a picture asked for is decoded on the main thread when it is first
  // drawn, or a frame at a time ahead of that (AnyFinished names the next one waiting).
  static constexpr bool kThreaded = false;
#else
  static constexpr bool kThreaded = true;
#endif

 public:
  ~PictureDecoder() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    for (auto& [path, job] : jobs)
      if (job.surface) SDL_FreeSurface(job.surface);
  }
  void Add(const std::string& path, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!jobs.emplace(path, Job{name}).second) return;
    queue.push_back(path);
    if (!kThreaded) return;
    if (!worker.joinable()) worker = std::thread([this] { Run(); });
    wake.notify_all();
  }
  // The asset name of a picture decoded and not yet taken, if any (without waiting).
  bool AnyFinished(std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!kThreaded && !queue.empty()) {
      name = jobs.at(queue.front()).name;
      return true;
    }
    for (const auto& [path, job] : jobs)
      if (job.finished) {
        name = job.name;
        return true;
      }
    return false;
  }
  // Whether `path` was asked for; if so its pixels (the caller's to free), waited for, or null when the
  // file could not be decoded.
  bool Take(const std::string& path, SDL_Surface*& surface) {
    std::unique_lock<std::mutex> lock(mutex);
    if (jobs.find(path) == jobs.end()) return false;
    if (!kThreaded && !jobs.at(path).finished) {
      queue.erase(std::remove(queue.begin(), queue.end(), path), queue.end());
      Job& job = jobs.at(path);
      job.surface = ForTexture(IMG_Load(path.c_str()));
      job.finished = true;
    }
    done.wait(lock, [&] { return jobs.at(path).finished; });
    auto it = jobs.find(path);
    surface = it->second.surface;
    jobs.erase(it);
    return true;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !queue.empty(); });
      if (stop) return;
      std::string path = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      SDL_Surface* surface = ForTexture(IMG_Load(path.c_str()));
      lock.lock();
      Job& job = jobs.at(path);  // only Take erases, and only a finished job
      job.surface = surface;
      job.finished = true;
      done.notify_all();
    }
  }
  struct Job {
    std::string name;
    SDL_Surface* surface = nullptr;
    bool finished = false;
  };
  std::mutex mutex;
  std::condition_variable wake, done;
  std::unordered_map<std::string, Job> jobs;
  std::deque<std::string> queue;
  bool stop = false;
  std::thread worker;
};
}  // namespace

struct SdlRenderer::Impl {
  bool headless = true;
  bool software = false;  // SDL's software renderer (always, headless)
  bool videoStarted = false;
  bool ttfStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Texture* target = nullptr;  // the game viewport; frames are drawn here
  int windowW = 0, windowH = 0;
  SDL_Rect letterbox{0, 0, 0, 0};  // where the viewport sits in the window
  int screenW = 0, screenH = 0;
  bool frameDrawn = false;
  uint64_t nowMs = 0;
  uint64_t frame = 0;
  uint64_t lastEvictionMs = 0;
  uint64_t lastDrawMs = 0;         // when the last frame was drawn; 0 before the first
  uint64_t textLifetimeMs = 3000;  // text textures unused this long are dropped

  PictureDecoder decoder;                // its thread reads files only, and is joined when the renderer goes
  AssetDatabase* assets = nullptr;       // set by SetAssetDatabase
  AssetDatabase* frameAssets = nullptr;  // the drawn engine's, during DrawFrame
  std::unique_ptr<AssetDatabase> ownAssets;

  // A picture's texture is made when it is first drawn: its size comes from the file's header, which is
  // all that laying out a screen asks of most pictures (a headless run draws nothing, and kept 4 MiB of
  // pictures it only ever sized).
  struct Tex {
    SDL_Texture* tex = nullptr;  // null until first drawn
    int texW = 0, texH = 0;      // pixels of the SDL texture
    int w = 0, h = 0;            // reported size
    bool placeholder = false;
    std::string path;  // the file, until its texture is made
  };
  std::vector<Tex> textures;
  std::unordered_map<std::string, TextureId> textureIds;
  SDL_Texture* placeholder = nullptr;

  std::string fontPath;
  bool fontPathExplicit = false;
  bool fontFailed = false;
  // A few open fonts, each at one size and outline width. Changing a font's size throws away its rendered
  // glyphs, so one font per outline resized for every text rasterised each screen's glyphs again at every
  // change of size (a screen's labels alternate sizes and outlines: half its first frame). Past the few, the
  // least recently used one is resized: opening the file for every size cost a quarter MiB each.
  static constexpr size_t kMaxOpenFonts = 8;
  struct SizedFont {
    TTF_Font* font = nullptr;
    int px = 0;
    int outline = 0;
    uint64_t lastUse = 0;
  };
  std::vector<SizedFont> fonts;
  uint64_t fontUses = 0;

  struct TextEntry {
    std::string text;
    int px = 0;
    uint32_t fill = 0;     // RGB packed, alpha 0xFF: alpha is applied at draw time
    uint32_t outline = 0;  // RGBA packed, 0 without outline
    int outlinePx = 0;
    int align = 0;
    int wrap = 0;
    // Null for a text only measured so far: layout asks for sizes every tick, also headless where nothing
    // is drawn, and a texture kept for each measured number cost tens of MiB over a run of levels.
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsedMs = 0;
    uint64_t lastUsedFrame = 0;
    uint64_t lastUse = 0;  // order of use, for the cap below
  };
  std::unordered_multimap<uint64_t, TextEntry> texts;
  uint64_t textUses = 0;

  // Textures drawn at another size (or mirrored) frame after frame get a copy made at that size, so the
  // software renderer blits them instead of scaling every frame, which costs two to three times as much.
  // Turned sprites that keep their angle (a wheel at rest, a tilted badge) get a copy made turned, the same
  // way: an upright blended copy costs a fraction of the software renderer's textured triangles.
  // Upright copies have angle 0 and sizes in pixels; turned ones their angle in hundredths of a degree and
  // their side lengths in sixteenths of a pixel, so that a copy is only reused at the angle and size it shows.
  struct VariantKey {
    SDL_Texture* source;
    SDL_Rect src;
    int w, h, flip;
    int angle = 0;
    bool turned = false;
    bool operator==(const VariantKey& o) const {
      return source == o.source && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
             w == o.w && h == o.h && flip == o.flip && angle == o.angle && turned == o.turned;
    }
  };
  struct VariantHash {
    size_t operator()(const VariantKey& k) const {
      uint64_t h = std::hash<const void*>{}(k.source);
      for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h, k.flip, k.angle, int(k.turned)})
        h ^= uint64_t(uint32_t(v)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      return static_cast<size_t>(h);
    }
  };
  struct Variant {
    SDL_Texture* tex = nullptr;
    uint64_t lastUsedFrame = 0;
    uint64_t lastUsedMs = 0;
    int texW = 0, texH = 0;  // pixels of the copy
  };
  std::unordered_map<VariantKey, Variant, VariantHash> variants;  // the copies made
  // Sizes asked for that have no copy yet, with the first and last of the frames running they were asked
  // for in. Kept apart from the copies and pruned every frame: a camera that zooms or a panel that pops in
  // asks for a new size of every picture each frame, tens of thousands between two evictions, and making
  // room for a copy once went through all of them (milliseconds a copy).
  struct Asked {
    uint64_t firstFrame = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<VariantKey, Asked, VariantHash> asked;
  size_t variantTextures = 0;
  size_t variantPixels = 0;  // of all copies made
  // At most 20 MiB of copies: beyond it sprites are drawn scaled or turned as they are. The home screen
  // alone holds 15 of them (its 2048x1024 background drawn larger), and its copies are made while the
  // loading screen, holding its own, still covers it.
  static constexpr size_t kMaxVariantPixelsInAll = 5 * 1024 * 1024;
  static constexpr uint64_t kTurnedSteadyFrames = 20;
  static constexpr size_t kMaxVariants = 1024;
  static constexpr int kMaxVariantPixels = 2048 * 2048;
  static constexpr float kQuickStretchPixels = 1024 * 1024;
  std::vector<SDL_Texture*> quickTextures;
  // A frame makes copies of up to this many pixels (and always one): a screen that opens with all its
  // pictures needing copies, or one large copy, spreads them over frames, drawing the others as they are
  // meanwhile (a copy shows what drawing it scaled shows).
  static constexpr size_t kCopyPixelsPerFrame = 1024 * 1024;
  static constexpr uint64_t kSteadyFrames = 3;  // frames after the first a size must hold before its copy
  uint64_t copyFrame = 0;
  size_t copiedInFrame = 0;  // pixels of the copies made in copyFrame
  size_t copyPixelsPerFrame = kCopyPixelsPerFrame;
  int uprightCopiesWaiting = 0;  // upright copies asked for and not made (yet), counted where someone asks

  // Large pictures that turn frame after frame (a spinning wheel) are turned here, not by SDL's textured
  // triangles, which cost about six upright copies a pixel: each pixel of the turned bounds takes the
  // source pixel its centre falls on (nearest, as the triangles do) into a streaming texture, which one
  // upright blended copy draws. The source's pixels are read back once. A turn that moved no corner by
  // a visible amount since the last frame draws the same turned pixels again.
  struct SourcePixels {
    std::vector<Uint32> argb;
    int w = 0, h = 0;
    uint64_t lastUsedFrame = 0;
  };
  std::unordered_map<SDL_Texture*, SourcePixels> sourcePixels;  // lasting textures only: they never go
  size_t sourcePixelCount = 0;
  struct TurnScratch {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;  // of the texture
    uint64_t usedFrame = 0;
    // What it holds.
    SDL_Texture* source = nullptr;
    SDL_Rect src{};
    Vec2 q[4];
    int x0 = 0, y0 = 0, cw = 0, ch = 0;
  };
  std::vector<TurnScratch> turnScratch;
  static constexpr float kCpuTurnMinArea = 64 * 64;            // on screen; smaller ones stay triangles
  static constexpr size_t kMaxSourcePixels = 4 * 1024 * 1024;  // 16 MiB of read-back pictures at most
  static constexpr float kUnseenMovePx = 0.05f;
  static constexpr uint64_t kTurnKeepFrames = 600;

  enum class Kind : uint8_t { Copy, Geometry, FillRect, Line };
  struct Cmd {
    uint64_t key;
    uint32_t seq;
    Kind kind;
    uint8_t flip;
    int16_t clip;
    SDL_Color color;
    SDL_Texture* tex;
    SDL_Rect src;
    SDL_FRect dst;  // Line: x, y → w, h
    int firstIndex;
    int indexCount;
    // A picture's quad, however it ends up drawn (a copy, a resized or turned copy, triangles): the
    // picture, its part and two opposite corners, which is what the backdrop's still compares.
    bool quad;
    // A large picture stretched to a size it has no copy at (a background under a zooming camera):
    // sampled nearest, as bilinear stretching costs it several times as much a frame.
    bool quick;
    SDL_Texture* origin;
    SDL_Rect originSrc;
    SDL_FPoint corners[2];
    // A painted picture's count of paintings: its pixels change under the same texture.
    uint64_t paints;
  };
  std::vector<Cmd> cmds;
  // Pictures their owners paint themselves (DrawPainted), one per owner.
  struct Painted {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t revision = 0;
    uint64_t paints = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<const void*, Painted> painted;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<int> batch;
  std::vector<SDL_Rect> clips;
  std::vector<int> clipStack;
  int currentClip = -1;
  uint32_t seq = 0;
  size_t segmentStart = 0;  // first call queued since the last flush
  bool inFrame = false;     // within DrawFrame, flushes sort their calls and the frame's end draws them

  SDL_Texture* backdrop = nullptr;  // the kept backdrop: the frame drawn up to and with its dimming fill
  int backdropW = 0, backdropH = 0;
  uint64_t backdropPrint = 0;     // fingerprint of what the kept backdrop shows
  std::vector<float> stillWhere;  // where the kept backdrop shows it
  std::vector<float> where;       // where this frame's backdrop would show it
  uint64_t lastFingerprint = 0;   // the previous frame's
  // A popup over a dimmed popup (a prize over the screen that won it) dims twice; when what lies between
  // the two dimmings changes every frame (a roulette), the still is taken at the first one instead.
  uint64_t lastInnerFingerprint = 0;
  std::vector<float> outerWhere, lastWhere, lastInnerWhere;
  bool reusedBackdrop = false;
  // In a window, frames that would show what is already shown are neither drawn nor presented.
  uint64_t shownPrint = 0;
  std::vector<float> wholeWhere;
  bool mustRedraw = true;  // the window lost what it showed (new frame texture, exposed)
  bool frameUnchanged = false;
  int hiddenCalls = 0;  // of the last frame, under an opaque fill over the whole screen

  ScenePass scenePass;

  ~Impl() {
    for (auto& [key, e] : texts)
      if (e.tex) SDL_DestroyTexture(e.tex);
    for (auto& [key, v] : variants) SDL_DestroyTexture(v.tex);
    for (auto& [owner, p] : painted) SDL_DestroyTexture(p.tex);
    for (TurnScratch& t : turnScratch) SDL_DestroyTexture(t.tex);
    for (auto& t : textures)
      if (!t.placeholder && t.tex) SDL_DestroyTexture(t.tex);
    if (placeholder) SDL_DestroyTexture(placeholder);
    if (backdrop) SDL_DestroyTexture(backdrop);
    if (travel.tex) SDL_DestroyTexture(travel.tex);
    if (sceneLayer) SDL_DestroyTexture(sceneLayer);
    if (fillBand) SDL_DestroyTexture(fillBand);
    if (target) SDL_DestroyTexture(target);
    for (SizedFont& f : fonts) TTF_CloseFont(f.font);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  AssetDatabase& Assets() {
    if (assets) return *assets;
    if (frameAssets) return *frameAssets;
    if (Engine* e = Engine::Current()) return e->assets();
    if (!ownAssets) ownAssets = std::make_unique<AssetDatabase>();
    return *ownAssets;
  }

  // --- viewport ---
  void Layout(int outW, int outH) {
    outW = std::max(outW, 1);
    outH = std::max(outH, 1);
    int w = outW, h = static_cast<int>(std::lround(outW * 16.0 / 9.0));
    if (h > outH) {
      h = outH;
      w = std::max(1, static_cast<int>(std::lround(outH * 9.0 / 16.0)));
    }
    letterbox = {(outW - w) / 2, (outH - h) / 2, w, h};
    windowW = outW;
    windowH = outH;
    if (w == screenW && h == screenH && target) return;
    SDL_Texture* fresh = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!fresh) {
      Console::LogError(std::string("Renderer: cannot create the frame texture: ") + SDL_GetError());
      return;
    }
    if (target) SDL_DestroyTexture(target);
    target = fresh;
    mustRedraw = true;
    screenW = w;
    screenH = h;
    DropSceneLayer();
    SDL_SetRenderTarget(sdl, target);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    frameDrawn = false;
  }

  void FollowWindowSize() {
    if (headless) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != windowW || h != windowH) Layout(w, h);
  }

  Vec2 ToScreen(int windowX, int windowY) const {
    float sx = letterbox.w > 0 ? static_cast<float>(screenW) / static_cast<float>(letterbox.w) : 1;
    float sy = letterbox.h > 0 ? static_cast<float>(screenH) / static_cast<float>(letterbox.h) : 1;
    return {static_cast<float>(windowX - letterbox.x) * sx, static_cast<float>(windowY - letterbox.y) * sy};
  }

  void Present() {
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_RenderSetClipRect(sdl, nullptr);
    // The bars are black. Where the frame fills the window there are none, and the software renderer's window
    // keeps what it was last given, so clearing it first would only cost a pass over every pixel.
    bool bars = letterbox.x > 0 || letterbox.y > 0 || letterbox.w < windowW || letterbox.h < windowH;
    if (bars || !software) {
      SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
      SDL_RenderClear(sdl);
    }
    SDL_RenderCopy(sdl, target, nullptr, &letterbox);
    SDL_RenderPresent(sdl);
    SDL_SetRenderTarget(sdl, target);
  }

  // --- draw list ---
  static uint64_t SortKey(DrawOrder o) {
    return (uint64_t(uint32_t(o.layer) ^ 0x80000000u) << 32) | uint64_t(uint32_t(o.order) ^ 0x80000000u);
  }
  bool ClippedAway() const { return currentClip >= 0 && (clips[currentClip].w <= 0 || clips[currentClip].h <= 0); }
  Cmd& NewCmd(Kind kind, DrawOrder order) {
    Cmd c{};
    c.key = SortKey(order);
    c.seq = seq++;
    c.kind = kind;
    c.clip = static_cast<int16_t>(currentClip);
    cmds.push_back(c);
    return cmds.back();
  }
  void PushVertex(Vec2 p, SDL_Color color, float u = 0, float v = 0) {
    if (software) {
      // SDL's software renderer redraws two neighbouring triangles as one upright rectangle when their
      // corners line up exactly, and gets fans and turned quads wrong that way. A nudge far below a pixel,
      // different for neighbouring vertices, keeps corners from lining up exactly.
      size_t i = vertices.size();
      p.x += static_cast<float>(i % 7 + 1) * (1.0f / 4096);
      p.y += static_cast<float>(i % 5 + 1) * (1.0f / 4096);
    }
    vertices.push_back(SDL_Vertex{{p.x, p.y}, color, {u, v}});
  }
  // A geometry command whose indices the caller appends next, then counts in indexCount.
  Cmd& GeometryCmd(SDL_Texture* tex, DrawOrder order) {
    Cmd& c = NewCmd(Kind::Geometry, order);
    c.tex = tex;
    c.firstIndex = static_cast<int>(indices.size());
    return c;
  }

  // `lasting`: the texture lives as long as the renderer, so a resized copy of it may be kept.
  void QueueQuad(SDL_Texture* tex, int texW, int texH, SDL_Rect src, const Vec2 (&q)[4], SDL_Color color,
                 DrawOrder order, bool lasting) {
    size_t before = cmds.size();
    QueueQuadAs(tex, texW, texH, src, q, color, order, lasting);
    if (cmds.size() == before) return;
    Cmd& c = cmds.back();
    c.quad = true;
    c.origin = tex;
    c.originSrc = src;
    c.corners[0] = {q[0].x, q[0].y};
    c.corners[1] = {q[2].x, q[2].y};
    c.color = color;
  }
  void QueueQuadAs(SDL_Texture* tex, int texW, int texH, SDL_Rect src, const Vec2 (&q)[4], SDL_Color color,
                   DrawOrder order, bool lasting) {
    if (color.a == 0 || ClippedAway()) return;
    bool upright = Near(q[0].y, q[1].y) && Near(q[3].y, q[2].y) && Near(q[0].x, q[3].x) && Near(q[1].x, q[2].x);
    if (upright) {
      float w = q[1].x - q[0].x, h = q[3].y - q[0].y;
      if (std::fabs(w) < 1e-3f || std::fabs(h) < 1e-3f) return;
      Cmd& c = NewCmd(Kind::Copy, order);
      c.tex = tex;
      c.src = src;
      c.color = color;
      c.flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
      c.dst = {std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::fabs(w), std::fabs(h)};
      // Drawn at its own size, a texture is snapped to whole pixels: a plain copy, crisp and cheapest.
      if (std::fabs(c.dst.w - static_cast<float>(src.w)) < 0.5f &&
          std::fabs(c.dst.h - static_cast<float>(src.h)) < 0.5f) {
        c.dst = {std::round(c.dst.x), std::round(c.dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
        if (!c.flip) return;
      }
      if (software) {
        const bool large = c.dst.w * c.dst.h > kQuickStretchPixels;
        if (!c.flip && !CropToScreen(c.src, c.dst)) {
          cmds.pop_back();  // wholly off the screen
          return;
        }
        if (!lasting) return;
        int vw = static_cast<int>(std::lround(c.dst.w)), vh = static_cast<int>(std::lround(c.dst.h));
        if (SDL_Texture* v = VariantOf(tex, c.src, vw, vh, c.flip)) {
          c.tex = v;
          c.src = {0, 0, vw, vh};
          c.flip = 0;
          c.dst = {std::round(c.dst.x), std::round(c.dst.y), static_cast<float>(vw), static_cast<float>(vh)};
        } else if (large) {
          c.quick = true;
        }
      }
      return;
    }
    // A turned picture wholly off the screen (a swinging limb of a figure out of view) is not drawn: SDL's
    // software triangles cost their setup even where nothing of them shows.
    const float qx0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), qx1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float qy0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), qy1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    if (qx1 <= 0 || qy1 <= 0 || qx0 >= static_cast<float>(screenW) || qy0 >= static_cast<float>(screenH)) return;
    float u0 = static_cast<float>(src.x) / static_cast<float>(texW),
          v0 = static_cast<float>(src.y) / static_cast<float>(texH);
    float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(texW);
    float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(texH);
    if (software && lasting && QueueTurnedCopy(tex, src, q, {u0, v0, u1, v1}, color, order)) return;
    if (software && lasting && QueueCpuTurned(tex, src, q, color, order)) return;
    int base = static_cast<int>(vertices.size());
    PushVertex(q[0], color, u0, v0);
    PushVertex(q[1], color, u1, v0);
    PushVertex(q[2], color, u1, v1);
    PushVertex(q[3], color, u0, v1);
    Cmd& c = GeometryCmd(tex, order);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    c.indexCount = 6;
  }

  // A stretched copy that reaches past the screen is narrowed to the part of the picture the screen shows.
  // SDL's software renderer stretches such a copy whole into a scratch picture before clipping it: the
  // 2048x1024 background drawn around a camera that zooms became 3.8 million pixels a frame, and its
  // resized copy, kept while the camera rests, as many. The part is cut at whole source pixels, so the
  // cut edges land up to half a source pixel off; only copies magnified at most twice are cut, so that
  // stays within a screen pixel. False when nothing of it is on the screen.
  bool CropToScreen(SDL_Rect& src, SDL_FRect& dst) const {
    const float sw = static_cast<float>(screenW), sh = static_cast<float>(screenH);
    if (dst.x >= sw || dst.y >= sh || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return false;
    if (src.w <= 0 || src.h <= 0) return true;
    auto axis = [](int& s0, int& sn, float& d0, float& dn, float screen) {
      const bool before = d0<0, after = d0 + dn> screen;
      if (!before && !after) return;
      const float k = dn / static_cast<float>(sn);  // screen pixels per source pixel
      if (k > 2) return;
      int from = 0, to = sn;
      float at = d0, end = d0 + dn;
      if (before) {
        from = std::clamp(static_cast<int>(std::lround(-d0 / k)), 0, sn - 1);
        at = 0;
      } else {
        at = std::floor(d0);  // the whole pixel SDL starts the copy at
      }
      if (after) {
        to = std::clamp(static_cast<int>(std::lround((screen - d0) / k)), from + 1, sn);
        end = screen;
      }
      s0 += from;
      sn = to - from;
      d0 = at;
      dn = end - at;
    };
    axis(src.x, src.w, dst.x, dst.w, sw);
    axis(src.y, src.h, dst.y, dst.h, sh);
    return true;
  }

  // The cache entry of a copy once it has been asked for in two frames running, else null; `make` draws the
  // copy into a cleared texture of w x h pixels that is the render target while it runs.
  template <typename Make>
  Variant* SteadyVariant(const VariantKey& key, int w, int h, Make&& make) {
    if (w <= 0 || h <= 0 || w * h > kMaxVariantPixels) return nullptr;
    if (auto made = variants.find(key); made != variants.end()) {
      made->second.lastUsedFrame = frame;
      made->second.lastUsedMs = nowMs;
      return &made->second;
    }
    auto [it, added] = asked.try_emplace(key, Asked{frame, frame});
    Asked& a = it->second;
    if (!added && a.lastFrame + 1 < frame) a.firstFrame = frame;  // not asked for in the frame before: anew
    a.lastFrame = frame;
    if (added) return nullptr;
    // Sizes that change every frame (a scale tween) never get a copy, and neither do the sizes the slow end
    // of a panel's pop-in holds for a frame or two: a copy is made once its size has held for a few frames,
    // which is then the size it settled at, the first frames of a screen drawing its pictures as they are.
    // A turned copy waits longer: figures that dance hold a pose for a few frames, and would fill memory
    // with copies used a handful of times.
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    const uint64_t held = key.turned ? kTurnedSteadyFrames : kSteadyFrames;
    if (frame - a.firstFrame < held) {
      if (!key.turned) ++uprightCopiesWaiting;
      return nullptr;
    }
    if (copyFrame != frame) {
      copyFrame = frame;
      copiedInFrame = 0;
    }
    if (copiedInFrame > 0 && copiedInFrame + pixels > copyPixelsPerFrame) {
      if (!key.turned) ++uprightCopiesWaiting;
      return nullptr;
    }
    if (!MakeRoomForCopy(pixels)) return nullptr;
    copiedInFrame += pixels;
    SDL_Texture* made = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    SDL_SetRenderTarget(sdl, made);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);  // copy the pixels with their alpha, do not blend
    SDL_SetTextureColorMod(key.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.source, 255);
    make();
    SDL_SetRenderTarget(sdl, target);
    SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    // An upright copy of a picture without transparency has none either: drawn unfaded, it is copied
    // without blending, as the picture itself would be.
    if (!key.turned && SDL_GetTextureUserData(key.source) == &kOpaquePicture)
      SDL_SetTextureUserData(made, const_cast<char*>(&kOpaquePicture));
    asked.erase(it);
    Variant& v = variants.emplace(key, Variant{made, frame, nowMs, w, h}).first->second;
    ++variantTextures;
    variantPixels += static_cast<size_t>(w) * static_cast<size_t>(h);
    return &v;
  }

  // Room for a copy of `pixels` within the limits, made by dropping the copies used longest ago, none of
  // them used in this frame or the one before: the screen just left must not keep the one just opened
  // from its copies until they age out. Room is made for a frame's worth of copies at once, so that the
  // next copies of the screen just opened fit without going through the copies again.
  bool MakeRoomForCopy(size_t pixels) {
    auto fits = [&](size_t morePixels, size_t moreCopies) {
      return variantTextures + moreCopies < kMaxVariants &&
             variantPixels + travel.pixels + pixels + morePixels <= kMaxVariantPixelsInAll;
    };
    if (fits(0, 0)) return true;
    if (pixels > kMaxVariantPixelsInAll) return false;
    const size_t room = kMaxVariantPixelsInAll - pixels - std::min(travel.pixels, kMaxVariantPixelsInAll - pixels);
    const size_t headroom = std::min(kCopyPixelsPerFrame, room);
    std::vector<decltype(variants)::iterator> idle;
    for (auto it = variants.begin(); it != variants.end(); ++it)
      if (it->second.lastUsedFrame + 1 < frame) idle.push_back(it);
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsedFrame < b->second.lastUsedFrame; });
    for (auto it : idle) {
      if (fits(headroom, kMaxVariants / 16)) break;
      SDL_DestroyTexture(it->second.tex);
      --variantTextures;
      variantPixels -= static_cast<size_t>(it->second.texW) * static_cast<size_t>(it->second.texH);
      variants.erase(it);
    }
    return fits(0, 0);
  }

  SDL_Texture* VariantOf(SDL_Texture* source, SDL_Rect src, int w, int h, int flip) {
    VariantKey key{source, src, w, h, flip};
    Variant* v = SteadyVariant(key, w, h, [&] {
      SDL_RenderCopyEx(sdl, source, &src, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    });
    return v ? v->tex : nullptr;
  }

  // A turned rectangle drawn from a copy made at its angle; false when the quad is no rectangle or the copy
  // is not (yet) made, and the caller draws the triangles.
  bool QueueTurnedCopy(SDL_Texture* source, SDL_Rect src, const Vec2 (&q)[4], SDL_FRect uv, SDL_Color color,
                       DrawOrder order) {
    Vec2 across = q[1] - q[0], down = q[3] - q[0];
    float w = across.Length(), h = down.Length();
    if (w < 1 || h < 1) return false;
    // Only rectangles (turned, scaled, mirrored): a sheared quad is no turned copy of anything.
    if (std::fabs(across.x * down.x + across.y * down.y) > 1e-3f * w * h) return false;
    if (!Near(q[2].x, q[1].x + down.x) || !Near(q[2].y, q[1].y + down.y)) return false;
    float degrees = std::atan2(-across.y, across.x) * Mathf::Rad2Deg;
    bool mirrored = across.x * down.y - across.y * down.x < 0;
    VariantKey key{source,
                   src,
                   static_cast<int>(std::lround(w * 16)),
                   static_cast<int>(std::lround(h * 16)),
                   mirrored ? 1 : 0,
                   static_cast<int>(std::lround(degrees * 100)),
                   true};
    Vec2 lo = q[0], hi = q[0];
    for (const Vec2& p : q) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A pixel of margin each side, so no edge pixel of the turned picture falls outside the copy.
    int cw = static_cast<int>(std::ceil(hi.x - lo.x)) + 2, ch = static_cast<int>(std::ceil(hi.y - lo.y)) + 2;
    Vec2 center = (q[0] + q[2]) * 0.5f;
    Vec2 offset = Vec2{static_cast<float>(cw) / 2, static_cast<float>(ch) / 2} - center;
    Variant* v = SteadyVariant(key, cw, ch, [&] {
      SDL_Vertex vs[4];
      const float us[4][2] = {{uv.x, uv.y}, {uv.w, uv.y}, {uv.w, uv.h}, {uv.x, uv.h}};
      for (int i = 0; i < 4; ++i) {
        Vec2 p = q[i] + offset;
        // The same nudge the frame's own triangles get, so the copy shows the pixels they would.
        p.x += static_cast<float>(i % 7 + 1) * (1.0f / 4096);
        p.y += static_cast<float>(i % 5 + 1) * (1.0f / 4096);
        vs[i] = SDL_Vertex{{p.x, p.y}, SDL_Color{255, 255, 255, 255}, {us[i][0], us[i][1]}};
      }
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(sdl, source, vs, 4, idx, 6);
    });
    if (!v) return false;
    Cmd& c = NewCmd(Kind::Copy, order);
    c.tex = v->tex;
    c.src = {0, 0, v->texW, v->texH};
    c.color = color;
    c.dst = {std::round(center.x - static_cast<float>(v->texW) / 2),
             std::round(center.y - static_cast<float>(v->texH) / 2), static_cast<float>(v->texW),
             static_cast<float>(v->texH)};
    return true;
  }

  const SourcePixels* PixelsOf(SDL_Texture* tex) {
    if (auto it = sourcePixels.find(tex); it != sourcePixels.end()) {
      it->second.lastUsedFrame = frame;
      return &it->second;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    if (w <= 0 || h <= 0 || sourcePixelCount + static_cast<size_t>(w) * static_cast<size_t>(h) > kMaxSourcePixels)
      return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SourcePixels p;
    p.w = w;
    p.h = h;
    p.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_SetRenderTarget(sdl, copy);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderCopy(sdl, tex, nullptr, nullptr);
    bool ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, p.argb.data(), w * 4) == 0;
    SDL_SetRenderTarget(sdl, target);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(copy);
    if (!ok) return nullptr;
    p.lastUsedFrame = frame;
    sourcePixelCount += p.argb.size();
    return &sourcePixels.emplace(tex, std::move(p)).first->second;
  }

  // A free scratch texture of at least w x h for this frame, preferring one that already holds `source`.
  TurnScratch* ScratchFor(SDL_Texture* source, SDL_Rect src, int w, int h) {
    TurnScratch* pick = nullptr;
    for (TurnScratch& t : turnScratch) {
      if (t.usedFrame == frame || t.w < w || t.h < h) continue;
      bool same = t.source == source && t.src.x == src.x && t.src.y == src.y && t.src.w == src.w && t.src.h == src.h;
      if (same) return &t;
      if (!pick) pick = &t;
    }
    if (pick) return pick;
    // Rounded up, so that the bounds of a turning picture, which grow and shrink with its angle, fit one.
    int tw = (w + 63) / 64 * 64, th = (h + 63) / 64 * 64;
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    TurnScratch t;
    t.tex = tex;
    t.w = tw;
    t.h = th;
    turnScratch.push_back(t);
    return &turnScratch.back();
  }

  // Narrows [from, to) to the pixels x where at + x * step lies in [0, 1), give or take a pixel that the
  // caller settles.
  static void RunInside(float at, float step, int& from, int& to) {
    if (std::fabs(step) < 1e-12f) {
      if (at < 0 || at >= 1) to = from;
      return;
    }
    float a = -at / step, b = (1 - at) / step;
    if (a > b) std::swap(a, b);
    // Beyond the row either way: clamped before the conversion, which a huge float would overflow.
    a = std::clamp(a, -1.0f, static_cast<float>(to) + 1);
    b = std::clamp(b, -1.0f, static_cast<float>(to) + 1);
    from = std::max(from, static_cast<int>(std::floor(a)));
    to = std::min(to, static_cast<int>(std::ceil(b)) + 1);
  }

  // A large turned parallelogram drawn as described at SourcePixels; false leaves it to the triangles.
  bool QueueCpuTurned(SDL_Texture* source, SDL_Rect src, const Vec2 (&q)[4], SDL_Color color, DrawOrder order) {
    Vec2 a = q[1] - q[0], d = q[3] - q[0];
    float det = a.x * d.y - a.y * d.x;
    if (std::fabs(det) < kCpuTurnMinArea || src.w <= 0 || src.h <= 0) return false;
    if (!Near(q[2].x, q[1].x + d.x) || !Near(q[2].y, q[1].y + d.y)) return false;
    Vec2 lo = q[0], hi = q[0];
    for (const Vec2& p : q) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    int x1 = std::min(screenW, static_cast<int>(std::ceil(hi.x)));
    int y1 = std::min(screenH, static_cast<int>(std::ceil(hi.y)));
    int cw = x1 - x0, ch = y1 - y0;
    if (cw <= 0 || ch <= 0) return true;  // wholly off the screen
    const SourcePixels* pixels = PixelsOf(source);
    if (!pixels || src.x < 0 || src.y < 0 || src.x + src.w > pixels->w || src.y + src.h > pixels->h) return false;
    TurnScratch* scratch = ScratchFor(source, src, cw, ch);
    if (!scratch) return false;
    scratch->usedFrame = frame;
    bool unseen =
        scratch->source == source && scratch->x0 == x0 && scratch->y0 == y0 && scratch->cw == cw && scratch->ch == ch;
    for (int i = 0; i < 4 && unseen; ++i)
      unseen =
          std::fabs(scratch->q[i].x - q[i].x) <= kUnseenMovePx && std::fabs(scratch->q[i].y - q[i].y) <= kUnseenMovePx;
    if (!unseen) {
      void* out = nullptr;
      int pitch = 0;
      SDL_Rect area{0, 0, cw, ch};
      if (SDL_LockTexture(scratch->tex, &area, &out, &pitch) != 0) return false;
      // Where a pixel centre lies across (s) and down (t) the picture, both in [0, 1) inside it; both move
      // by a constant step from pixel to pixel.
      float dsx = d.y / det, dtx = -a.y / det, dsy = -d.x / det, dty = a.x / det;
      float sw = static_cast<float>(src.w), sh = static_cast<float>(src.h);
      const Uint32* in = pixels->argb.data();
      float rx = static_cast<float>(x0) + 0.5f - q[0].x, ry = static_cast<float>(y0) + 0.5f - q[0].y;
      float sRow = (rx * d.y - ry * d.x) / det, tRow = (a.x * ry - a.y * rx) / det;
      const int maxU = src.w - 1, maxV = src.h - 1;
      const Uint32* base = in + static_cast<size_t>(src.y) * static_cast<size_t>(pixels->w) + src.x;
      const ptrdiff_t stride = pixels->w;
      // Along a row, the pixels inside the picture are one run: only its ends are searched for, and inside
      // it the source position steps in 16.16 fixed point.
      const int32_t du = static_cast<int32_t>(std::lround(dsx * sw * 65536.0f));
      const int32_t dv = static_cast<int32_t>(std::lround(dtx * sh * 65536.0f));
      for (int y = 0; y < ch; ++y) {
        const float sY = sRow + static_cast<float>(y) * dsy, tY = tRow + static_cast<float>(y) * dty;
        auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(out) + static_cast<ptrdiff_t>(y) * pitch);
        int from = 0, to = cw;
        RunInside(sY, dsx, from, to);
        RunInside(tY, dtx, from, to);
        auto inside = [&](int x) {
          float sAt = sY + static_cast<float>(x) * dsx, tAt = tY + static_cast<float>(x) * dtx;
          return sAt >= 0 && sAt < 1 && tAt >= 0 && tAt < 1;
        };
        // The ends are worked out in floats: settle them on the pixels the test itself takes.
        while (from < to && !inside(from)) ++from;
        while (to > from && !inside(to - 1)) --to;
        if (from >= to) from = to = cw;
        std::memset(row, 0, static_cast<size_t>(from) * sizeof(Uint32));
        std::memset(row + to, 0, static_cast<size_t>(cw - to) * sizeof(Uint32));
        if (from == to) continue;
        const float s0 = sY + static_cast<float>(from) * dsx, t0 = tY + static_cast<float>(from) * dtx;
        int32_t u = static_cast<int32_t>(s0 * sw * 65536.0f), v = static_cast<int32_t>(t0 * sh * 65536.0f);
        for (int x = from; x < to; ++x, u += du, v += dv) {
          int iu = std::clamp(u >> 16, 0, maxU), iv = std::clamp(v >> 16, 0, maxV);
          row[x] = base[iv * stride + iu];
        }
      }
      SDL_UnlockTexture(scratch->tex);
      scratch->source = source;
      scratch->src = src;
      for (int i = 0; i < 4; ++i) scratch->q[i] = q[i];
      scratch->x0 = x0, scratch->y0 = y0, scratch->cw = cw, scratch->ch = ch;
    }
    Cmd& c = NewCmd(Kind::Copy, order);
    c.tex = scratch->tex;
    c.src = {0, 0, cw, ch};
    c.color = color;
    c.dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(cw), static_cast<float>(ch)};
    return true;
  }

  // A convex polygon filled as a fan around `center`; `ring` holds offsets from the centre before turning.
  void QueueFan(Vec2 center, const Vec2* ring, int n, float rotationDeg, SDL_Color color, DrawOrder order) {
    if (n < 3 || color.a == 0 || ClippedAway()) return;
    Turn turn(rotationDeg);
    int base = static_cast<int>(vertices.size());
    PushVertex(center, color);
    for (int i = 0; i < n; ++i) PushVertex(center + turn.Apply(ring[i]), color);
    Cmd& c = GeometryCmd(nullptr, order);
    for (int i = 0; i < n; ++i) {
      indices.push_back(base);
      indices.push_back(base + 1 + i);
      indices.push_back(base + 1 + (i + 1) % n);
    }
    c.indexCount = 3 * n;
  }

  // Sorts the calls queued since the last flush (one pass, or the part of it before a flush) among
  // themselves; a later flush always draws over an earlier one.
  void SortSegment() {
    std::sort(cmds.begin() + static_cast<std::ptrdiff_t>(segmentStart), cmds.end(),
              [](const Cmd& a, const Cmd& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; });
    segmentStart = cmds.size();
  }

  void ExecuteRange(size_t from, size_t to) {
    int activeClip = -2;
    for (size_t i = from; i < to;) {
      const Cmd& c = cmds[i];
      if (c.clip != activeClip) {
        activeClip = c.clip;
        SDL_RenderSetClipRect(sdl, activeClip >= 0 ? &clips[activeClip] : nullptr);
      }
      switch (c.kind) {
        case Kind::Copy:
          SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
          SDL_SetTextureAlphaMod(c.tex, c.color.a);
          // A picture without transparency drawn unfaded covers what is under it: a plain copy, which the
          // software renderer does several times faster than a blend of the same pixels (the castle's
          // body and rooms, 2 ms of its frame).
          if (SDL_GetTextureUserData(c.tex) == &kOpaquePicture)
            SDL_SetTextureBlendMode(c.tex, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          if (c.quick) {
            SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeNearest);
            quickTextures.push_back(c.tex);
          }
          if (c.flip)
            SDL_RenderCopyExF(sdl, c.tex, &c.src, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
          else
            SDL_RenderCopyF(sdl, c.tex, &c.src, &c.dst);
          ++i;
          break;
        case Kind::FillRect:
          FillRect(c.dst, c.color);
          ++i;
          break;
        case Kind::Line:
          SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderDrawLineF(sdl, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
          ++i;
          break;
        case Kind::Geometry: {
          // Neighbouring triangles of one texture and clip go to SDL in one call.
          batch.clear();
          size_t j = i;
          while (j < to && cmds[j].kind == Kind::Geometry && cmds[j].tex == c.tex && cmds[j].clip == c.clip) {
            batch.insert(batch.end(), indices.begin() + cmds[j].firstIndex,
                         indices.begin() + cmds[j].firstIndex + cmds[j].indexCount);
            ++j;
          }
          if (c.tex) {
            SDL_SetTextureColorMod(c.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.tex, 255);
          }
          SDL_RenderGeometry(sdl, c.tex, vertices.data(), static_cast<int>(vertices.size()), batch.data(),
                             static_cast<int>(batch.size()));
          i = j;
          break;
        }
      }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    if (!quickTextures.empty()) {
      // SDL reads a texture's scale mode when its queued copies run.
      SDL_RenderFlush(sdl);
      for (SDL_Texture* t : quickTextures) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      quickTextures.clear();
    }
  }

  // SDL's software renderer blends a fill pixel by pixel at about twice the cost of blending a copy of a
  // picture without transparency faded as much (and a fill that covers is blended all the same). A large
  // see-through fill, the dimming under a popup above all, is drawn as copies of a band of its colour,
  // faded by its alpha; an opaque one is written without blending. Both cover the pixels the fill would
  // (SDL cuts the fractions off both the same way) with the same colour, give or take one level.
  static constexpr float kFillByCopyPixels = 128 * 128;
  static constexpr int kFillBandRows = 32;
  SDL_Texture* fillBand = nullptr;
  int fillBandW = 0;
  uint32_t fillBandRgb = 0;
  bool fillBandFilled = false;

  void FillRect(const SDL_FRect& rect, SDL_Color color) {
    SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
    if (color.a == 255) {
      SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(sdl, &rect);
      SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
      return;
    }
    if (!software || rect.w * rect.h < kFillByCopyPixels || !FillBand(color)) {
      SDL_RenderFillRectF(sdl, &rect);
      return;
    }
    const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
    const int x1 = std::min(screenW, static_cast<int>(rect.x) + std::max(1, static_cast<int>(rect.w)));
    const int y1 = std::min(screenH, static_cast<int>(rect.y) + std::max(1, static_cast<int>(rect.h)));
    SDL_SetTextureAlphaMod(fillBand, color.a);
    for (int y = y0; y < y1; y += kFillBandRows) {
      const int rows = std::min(kFillBandRows, y1 - y);
      const SDL_Rect from{0, 0, x1 - x0, rows}, to{x0, y, x1 - x0, rows};
      SDL_RenderCopy(sdl, fillBand, &from, &to);
    }
  }

  // The band, holding `color`; false when it cannot be made.
  bool FillBand(SDL_Color color) {
    if (!fillBand || fillBandW < screenW) {
      if (fillBand) SDL_DestroyTexture(fillBand);
      // Without an alpha channel: SDL blends a faded copy of such a picture on its fast path.
      fillBand = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenW, kFillBandRows);
      fillBandW = screenW;
      fillBandFilled = false;
      if (!fillBand) return false;
      SDL_SetTextureBlendMode(fillBand, SDL_BLENDMODE_BLEND);
    }
    const uint32_t rgb = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    if (fillBandFilled && rgb == fillBandRgb) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(fillBand, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = 0; y < kFillBandRows; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
      std::fill(row, row + fillBandW, 0xFF000000u | rgb);
    }
    SDL_UnlockTexture(fillBand);
    fillBandRgb = rgb;
    fillBandFilled = true;
    return true;
  }

  void ClearQueue() {
    cmds.clear();
    vertices.clear();
    indices.clear();
    segmentStart = 0;
    seq = 0;
  }

  // Draws everything queued (outside a frame, at once).
  void Execute() {
    SortSegment();
    ExecuteRange(0, cmds.size());
    ClearQueue();
  }

  // --- the scene under a dimming popup while the camera travels ---
  // A popup that dims the scene may stand while the camera moves under it (the tour of a level's towers as
  // it opens): every picture of the scene is then drawn at a new size each frame, several hundred stretched
  // copies and turned limbs. Under the dimming the scene need not be seen live: it is drawn for the whole
  // way the camera announced (Camera::travel) into one picture, and each frame shows its part of that in
  // one stretched copy. The picture is drawn as the camera reaches it, in tiles: what comes into view is
  // drawn as it arrives, so no frame draws much more than a live one would. Figures hold their pose
  // meanwhile, as they do under a kept backdrop. A move that follows within the picture (the way back)
  // goes on with it. Once the camera rests the picture stays a while (kMaxTravelHoldFrames), while the
  // scene's resized copies and texts for the new zoom are made a few a frame; then live drawing resumes,
  // and at once when the dimming goes or the view leaves the picture (a shake).
  static constexpr int kTravelMinAlpha = 128;  // a dimming that hides at least half of the scene
  static constexpr size_t kMaxTravelPixels = 3 * 1024 * 1024;
  static constexpr uint64_t kTravelKeepFrames = 60;
  static constexpr float kTravelMaxMagnification = 1.25f;
  static constexpr int kMaxTravelHoldFrames = 60;
  static constexpr int kHeldTextRendersPerFrame = 6;
  struct TravelStill {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    size_t pixels = 0;  // of the texture, counted with the resized copies
    uint64_t serial = 0;
    SDL_Color background{};
    float left = 0, top = 0, pixelsPerUnit = 0;  // world place of the picture's top-left and its scale
    int tile = 0;                                // pixels a side
    int tilesX = 0, tilesY = 0;
    std::vector<uint8_t> drawn;  // tiles drawn
    uint64_t usedFrame = 0;
    int holdFrames = 0;     // frames shown since the camera came to rest
    bool prepared = false;  // the live scene's copies and texts for the resting view are made
  };
  TravelStill travel;
  size_t sceneCalls = 0;         // calls the scene pass queued in the frame
  bool sceneDimmed = false;      // the last frame's scene lay wholly under a see-through dimming
  CameraView lastView;           // the camera's view in this frame once QueueTravelStill has run, else the last one
  bool travelShown = false;      // the last frame showed the scene from the travel picture
  float part[4] = {0, 0, 0, 0};  // where the frame's view lies on the picture, in its pixels

  // The live scene of a frame under a see-through dimming is drawn into a picture of its own, then onto the
  // frame: a move of the camera that starts from it begins its travel picture with a copy of it instead of
  // drawing the whole view again.
  SDL_Texture* sceneLayer = nullptr;
  uint64_t sceneLayerFrame = 0;
  CameraView sceneLayerView;
  uint64_t sceneLayerPrint = 0;  // what the layer shows (Fingerprint) and where
  std::vector<float> sceneLayerWhere, sceneWhere;
  bool layerReused = false;  // the last frame copied its scene from the layer as it was

  // Draws the frame's scene calls through the scene layer; false when they are to be drawn straight.
  bool LayScene(SDL_Color clear) {
    // Only a scene drawn live: one shown from the travel picture is a single copy already.
    if (!software || !sceneDimmed || travelShown || sceneCalls == 0) return false;
    if (!sceneLayer) {
      sceneLayer = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
      if (!sceneLayer) return false;
      SDL_SetTextureBlendMode(sceneLayer, SDL_BLENDMODE_NONE);
    }
    // A scene that shows what the layer holds (moved no more than a kept backdrop tolerates) is copied
    // from it: under a dimming that fades in or out, the backdrop changes every frame and the scene not.
    const uint64_t print = Fingerprint(0, sceneCalls, clear, sceneWhere);
    layerReused = sceneLayerFrame + 1 == frame && print == sceneLayerPrint && Close(sceneWhere, sceneLayerWhere);
    if (!layerReused) {
      SDL_SetRenderTarget(sdl, sceneLayer);
      SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, 255);
      SDL_RenderClear(sdl);
      ExecuteRange(0, sceneCalls);
      SDL_SetRenderTarget(sdl, target);
      sceneLayerPrint = print;
      sceneLayerWhere.swap(sceneWhere);
      sceneLayerView = lastView;  // the frame's view (QueueTravelStill), where it was drawn from
    }
    SDL_RenderCopy(sdl, sceneLayer, nullptr, nullptr);
    sceneLayerFrame = frame;
    return true;
  }
  void DropSceneLayer() {
    if (sceneLayer) SDL_DestroyTexture(sceneLayer);
    sceneLayer = nullptr;
    sceneLayerFrame = 0;
    sceneLayerPrint = 0;
  }

  void DropTravelStill() {
    if (travel.tex) SDL_DestroyTexture(travel.tex);
    travel = {};
  }
  bool TravelAlive() const { return travel.tex && travel.usedFrame + 1 == frame; }

  // Queues the frame's scene as its part of the travel picture, drawing what of that is missing; false
  // when the scene is to be drawn live.
  bool QueueTravelStill(Engine& engine, Renderer& renderer, const Camera& camera, SDL_Color background) {
    const CameraView now = camera.ViewFor({static_cast<float>(screenW), static_cast<float>(screenH)});
    const bool moving = !Near(now.center.x, lastView.center.x) || !Near(now.center.y, lastView.center.y) ||
                        !Near(now.pixelsPerUnit, lastView.pixelsPerUnit) || lastView.screenSize != now.screenSize;
    lastView = now;
    if (!software || !sceneDimmed || screenW <= 0 || screenH <= 0) return false;
    const Camera::Travel* way = camera.travel();
    if (!way || !moving) return HoldTravelStill(engine, renderer, camera, now);
    if (travel.serial != way->serial && !TakeUpTravel(*way, background)) return false;
    if (!TravelPart(now)) return false;
    travel.usedFrame = frame;
    travel.holdFrames = 0;
    travel.prepared = false;
    DrawMissingTiles(engine, renderer);
    QueueTravelPart(now);
    return true;
  }

  // Draws the tiles under the view (`part`) not drawn yet, a run of a row of tiles at a time (runs alike in
  // neighbouring rows together).
  void DrawMissingTiles(Engine& engine, Renderer& renderer) {
    int tx0, ty0, tx1, ty1;
    TileSpan(tx0, ty0, tx1, ty1);
    auto drawn = [&](int x, int y) -> uint8_t& { return travel.drawn[static_cast<size_t>(y * travel.tilesX + x)]; };
    for (int y = ty0; y <= ty1; ++y) {
      for (int x = tx0; x <= tx1; ++x) {
        if (drawn(x, y)) continue;
        int x1 = x;
        while (x1 + 1 <= tx1 && !drawn(x1 + 1, y)) ++x1;
        auto runMissing = [&](int row) {
          for (int k = x; k <= x1; ++k)
            if (drawn(k, row)) return false;
          return true;
        };
        int y1 = y;
        while (y1 + 1 <= ty1 && runMissing(y1 + 1)) ++y1;
        DrawTravelTiles(engine, renderer, x, y, x1, y1);
        x = x1;
      }
    }
  }

  // Makes the picture for a move newly announced, or lets the one shown go on for it when the move lies
  // within it at a scale close to its own; false when the move is not to be shown from a picture.
  bool TakeUpTravel(const Camera::Travel& way, SDL_Color background) {
    const float aspect = static_cast<float>(screenW) / static_cast<float>(screenH);
    const float nearest = std::min(way.fromSize, way.toSize);
    if (nearest <= 1e-4f || way.fromSize <= 1e-4f) return false;
    // The way's extent: each view on it lies within the first and the last.
    float left = std::min(way.fromCenter.x - way.fromSize * aspect, way.toCenter.x - way.toSize * aspect);
    const float right = std::max(way.fromCenter.x + way.fromSize * aspect, way.toCenter.x + way.toSize * aspect);
    const float bottom = std::min(way.fromCenter.y - way.fromSize, way.toCenter.y - way.toSize);
    float top = std::max(way.fromCenter.y + way.fromSize, way.toCenter.y + way.toSize);
    const float fromScale = static_cast<float>(screenH) / (2 * way.fromSize);
    const float nearestScale = static_cast<float>(screenH) / (2 * nearest);
    constexpr float kEdge = 1e-3f;
    if (TravelAlive() && travel.background.r == background.r && travel.background.g == background.g &&
        travel.background.b == background.b && travel.pixelsPerUnit * kTravelMaxMagnification >= nearestScale &&
        travel.pixelsPerUnit <= fromScale * kTravelMaxMagnification && left >= travel.left - kEdge &&
        top <= travel.top + kEdge &&
        right <= travel.left + static_cast<float>(travel.w) / travel.pixelsPerUnit + kEdge &&
        bottom >= travel.top - static_cast<float>(travel.h) / travel.pixelsPerUnit - kEdge) {
      travel.serial = way.serial;
      return true;
    }
    // Drawn at the scale the move starts from, whose resized copies and texts the scene has: the first frame
    // draws the whole view into it at about a live frame's cost. Only a move that comes much nearer is drawn
    // at its nearest scale, so that the picture is not magnified much on the way.
    const float ppu = nearestScale > fromScale * kTravelMaxMagnification ? nearestScale : fromScale;
    // Tiles a ninth of the screen across, laid so that the first view covers whole tiles: its first frame
    // draws no more than the screen.
    const int tile = std::max(16, screenW / 9);
    const float tileUnits = static_cast<float>(tile) / ppu;
    const float firstLeft = way.fromCenter.x - way.fromSize * aspect, firstTop = way.fromCenter.y + way.fromSize;
    left = firstLeft - std::ceil((firstLeft - left) / tileUnits - kEdge) * tileUnits;
    top = firstTop + std::ceil((top - firstTop) / tileUnits - kEdge) * tileUnits;
    const float across = std::ceil((right - left) * ppu), down = std::ceil((top - bottom) * ppu);
    if (!(across >= 1 && down >= 1 && across * down <= static_cast<float>(kMaxTravelPixels))) return false;
    const int w = static_cast<int>(across), h = static_cast<int>(down);
    if (!TravelPicture(w, h)) return false;
    travel.serial = way.serial;
    travel.background = background;
    travel.left = left;
    travel.top = top;
    travel.pixelsPerUnit = ppu;
    travel.tile = tile;
    travel.tilesX = (w + tile - 1) / tile;
    travel.tilesY = (h + tile - 1) / tile;
    travel.drawn.assign(static_cast<size_t>(travel.tilesX) * static_cast<size_t>(travel.tilesY), 0);
    // The last frame's live scene, when the move starts from its view, is the picture's first tiles.
    const float lx = (firstLeft - left) * ppu, ly = (top - firstTop) * ppu;
    if (sceneLayer && sceneLayerFrame + 1 == frame && ppu == fromScale && Near(sceneLayerView.pixelsPerUnit, ppu) &&
        Near(sceneLayerView.center.x, way.fromCenter.x) && Near(sceneLayerView.center.y, way.fromCenter.y)) {
      const int x = static_cast<int>(std::lround(lx)), y = static_cast<int>(std::lround(ly));
      const SDL_Rect at{x, y, screenW, screenH};
      SDL_SetRenderTarget(sdl, travel.tex);
      SDL_RenderCopy(sdl, sceneLayer, nullptr, &at);
      SDL_SetRenderTarget(sdl, target);
      for (int ty = (y + tile - 1) / tile; (ty + 1) * tile <= y + screenH && ty < travel.tilesY; ++ty)
        for (int tx = (x + tile - 1) / tile; (tx + 1) * tile <= x + screenW && tx < travel.tilesX; ++tx)
          travel.drawn[static_cast<size_t>(ty * travel.tilesX + tx)] = 1;
    }
    return true;
  }

  // The camera at rest: the picture stays (kMaxTravelHoldFrames at most) while the live scene is queued and
  // left undrawn, so that its resized copies and texts for the new zoom are made, a few a frame, before
  // live drawing resumes; the first live frame then finds them instead of making them all at once.
  bool HoldTravelStill(Engine& engine, Renderer& renderer, const Camera& camera, const CameraView& now) {
    if (!TravelAlive() || travel.holdFrames >= kMaxTravelHoldFrames || !TravelPart(now)) return false;
    if (!travel.prepared) {
      uprightCopiesWaiting = 0;
      textsWaiting = 0;
      copyPixelsPerFrame = kCopyPixelsPerFrame / 4;
      textRendersLeft = kHeldTextRendersPerFrame;
      const size_t before = copyFrame == frame ? copiedInFrame : 0;
      scenePass.Draw(engine, renderer, camera);
      copyPixelsPerFrame = kCopyPixelsPerFrame;
      textRendersLeft = -1;
      ClearQueue();
      const bool made = copyFrame == frame && copiedInFrame != before;
      travel.prepared = uprightCopiesWaiting == 0 && textsWaiting == 0 && !made;
    }
    travel.usedFrame = frame;
    ++travel.holdFrames;
    DrawMissingTiles(engine, renderer);  // the move's last step, or a jump within the picture
    QueueTravelPart(now);
    return true;
  }

  // The tiles the view (`part`) needs; a tile it reaches into by less than a pixel can wait for the next frame.
  void TileSpan(int& tx0, int& ty0, int& tx1, int& ty1) const {
    const float t = static_cast<float>(travel.tile);
    tx0 = std::clamp(static_cast<int>(std::floor((part[0] + 1) / t)), 0, travel.tilesX - 1);
    tx1 = std::clamp(static_cast<int>(std::ceil((part[2] - 1) / t)) - 1, tx0, travel.tilesX - 1);
    ty0 = std::clamp(static_cast<int>(std::floor((part[1] + 1) / t)), 0, travel.tilesY - 1);
    ty1 = std::clamp(static_cast<int>(std::ceil((part[3] - 1) / t)) - 1, ty0, travel.tilesY - 1);
  }

  // Where a view lies on the travel picture, in its pixels (into `part`); false when not wholly on it.
  bool TravelPart(const CameraView& now) {
    const float ppu = travel.pixelsPerUnit;
    const float halfW = now.screenSize.x * 0.5f / now.pixelsPerUnit,
                halfH = now.screenSize.y * 0.5f / now.pixelsPerUnit;
    part[0] = (now.center.x - halfW - travel.left) * ppu;
    part[1] = (travel.top - (now.center.y + halfH)) * ppu;
    part[2] = (now.center.x + halfW - travel.left) * ppu;
    part[3] = (travel.top - (now.center.y - halfH)) * ppu;
    constexpr float kSlack = 0.5f;
    return part[0] >= -kSlack && part[1] >= -kSlack && part[2] <= static_cast<float>(travel.w) + kSlack &&
           part[3] <= static_cast<float>(travel.h) + kSlack;
  }

  // One copy of the view's part of the travel picture, cut at whole pixels of the picture and placed so
  // that its pixels land where the view puts them.
  void QueueTravelPart(const CameraView& now) {
    const float k = now.pixelsPerUnit / travel.pixelsPerUnit;  // screen pixels per pixel of the picture
    // Within the tiles the view needs (TileSpan): what lies past them, under a pixel at the screen's edge,
    // is left to the frame's clear colour.
    int tx0, ty0, tx1, ty1;
    TileSpan(tx0, ty0, tx1, ty1);
    const int t = travel.tile;
    const int sx = std::clamp(static_cast<int>(std::floor(part[0])), tx0 * t, travel.w - 1);
    const int sy = std::clamp(static_cast<int>(std::floor(part[1])), ty0 * t, travel.h - 1);
    const int ex = std::clamp(static_cast<int>(std::ceil(part[2])), sx + 1, std::min(travel.w, (tx1 + 1) * t));
    const int ey = std::clamp(static_cast<int>(std::ceil(part[3])), sy + 1, std::min(travel.h, (ty1 + 1) * t));
    Cmd& c = NewCmd(Kind::Copy, DrawOrder{});
    c.tex = travel.tex;
    c.src = {sx, sy, ex - sx, ey - sy};
    c.dst = {(static_cast<float>(sx) - part[0]) * k, (static_cast<float>(sy) - part[1]) * k,
             static_cast<float>(ex - sx) * k, static_cast<float>(ey - sy) * k};
    c.color = {255, 255, 255, 255};
  }

  // The travel picture at w x h, counted with the resized copies; false when there is no room. Its pixels
  // are shown only once the tiles holding them are drawn.
  bool TravelPicture(int w, int h) {
    if (!travel.tex || travel.w != w || travel.h != h) {
      DropTravelStill();
      const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
      if (!MakeRoomForCopy(pixels)) return false;
      travel.tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!travel.tex) return false;
      // Wholly covered: copied, never blended.
      SDL_SetTextureUserData(travel.tex, const_cast<char*>(&kOpaquePicture));
      SDL_SetTextureBlendMode(travel.tex, SDL_BLENDMODE_NONE);
      travel.w = w;
      travel.h = h;
      travel.pixels = pixels;
    }
    return true;
  }

  // Draws the scene into tiles [x0, x1] x [y0, y1] of the travel picture.
  void DrawTravelTiles(Engine& engine, Renderer& renderer, int x0, int y0, int x1, int y1) {
    const int t = travel.tile;
    const SDL_Rect area{x0 * t, y0 * t, std::min((x1 + 1) * t, travel.w) - x0 * t,
                        std::min((y1 + 1) * t, travel.h) - y0 * t};
    // The area stands for the screen while its calls are queued and drawn: what lies outside it is left out.
    const int frameW = screenW, frameH = screenH;
    screenW = area.w;
    screenH = area.h;
    CameraView view;
    view.screenSize = {static_cast<float>(area.w), static_cast<float>(area.h)};
    view.pixelsPerUnit = travel.pixelsPerUnit;
    view.center = {travel.left + (static_cast<float>(area.x) + view.screenSize.x * 0.5f) / travel.pixelsPerUnit,
                   travel.top - (static_cast<float>(area.y) + view.screenSize.y * 0.5f) / travel.pixelsPerUnit};
    scenePass.Draw(engine, renderer, view);
    SortSegment();
    SDL_SetRenderTarget(sdl, travel.tex);
    SDL_RenderSetViewport(sdl, &area);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, travel.background.r, travel.background.g, travel.background.b, 255);
    SDL_RenderFillRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    ExecuteRange(0, cmds.size());
    SDL_RenderSetViewport(sdl, nullptr);
    SDL_SetRenderTarget(sdl, target);
    ClearQueue();
    screenW = frameW;
    screenH = frameH;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) travel.drawn[static_cast<size_t>(y * travel.tilesX + x)] = 1;
  }

  // --- the dimmed backdrop ---
  // A popup dims what is under it with a fill over the whole screen, and what is under it rarely changes
  // while the popup is up. The frame's calls up to the last such fill are the backdrop: once two frames
  // running draw the same things there, the drawn backdrop is kept in a texture as a still, and later
  // frames copy the still instead of drawing it all again. A new still is taken as soon as anything there
  // changes what it shows (a picture, part of a picture, a colour or fade, a clip, something drawn or gone)
  // or moves more than kStillTolerancePx from where the still shows it; small motion under the dimming
  // (an idle sway) holds still until then.
  static constexpr int kBackdropMinAlpha = 64;
  static constexpr float kStillTolerancePx = 8;

  // Index of the last full-screen fill that hides much of what is under it, or -1.
  long BackdropEnd() const { return LastFullScreenFill(kBackdropMinAlpha); }

  // Index of the last fill of at least minAlpha that covers the whole screen (unclipped) before call
  // `before` (all of them: -1), or -1.
  long LastFullScreenFill(int minAlpha, long before = -1) const {
    for (size_t i = before >= 0 ? static_cast<size_t>(before) : cmds.size(); i-- > 1;) {
      const Cmd& c = cmds[i];
      if (c.kind != Kind::FillRect || c.color.a < minAlpha) continue;
      if (c.clip >= 0) {
        const SDL_Rect& r = clips[static_cast<size_t>(c.clip)];
        if (r.x > 0 || r.y > 0 || r.x + r.w < screenW || r.y + r.h < screenH) continue;
      }
      if (c.dst.x <= 0 && c.dst.y <= 0 && c.dst.x + c.dst.w >= static_cast<float>(screenW) &&
          c.dst.y + c.dst.h >= static_cast<float>(screenH))
        return static_cast<long>(i);
    }
    return -1;
  }

  static void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001b3ull + (h >> 29); }
  static void MixBytes(uint64_t& h, const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) Mix(h, b[i]);
  }
  static uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  }

  // What calls [begin, end) show, leaving out where: every other field that reaches SDL, and the colours
  // and texture coordinates of triangles. Where they are goes into `at`.
  uint64_t Fingerprint(size_t begin, size_t end, SDL_Color clear, std::vector<float>& at) const {
    at.clear();
    uint64_t h = 0xcbf29ce484222325ull;
    Mix(h, (uint64_t(clear.r) << 16) | (uint64_t(clear.g) << 8) | clear.b);
    Mix(h, (uint64_t(uint32_t(screenW)) << 32) | uint32_t(screenH));
    for (size_t i = begin; i < end; ++i) {
      const Cmd& c = cmds[i];
      if (c.clip >= 0) {
        const SDL_Rect& r = clips[static_cast<size_t>(c.clip)];
        Mix(h, (uint64_t(uint32_t(r.x)) << 32) | uint32_t(r.y));
        Mix(h, (uint64_t(uint32_t(r.w)) << 32) | uint32_t(r.h));
      } else {
        Mix(h, ~0ull);
      }
      Mix(h, (uint64_t(c.color.r) << 24) | (uint64_t(c.color.g) << 16) | (uint64_t(c.color.b) << 8) | c.color.a);
      if (c.quad) {
        // The picture asked for, not the copy that stands in for it, which comes and goes.
        Mix(h, reinterpret_cast<uintptr_t>(c.origin));
        Mix(h, (uint64_t(uint32_t(c.originSrc.x)) << 32) | uint32_t(c.originSrc.y));
        Mix(h, (uint64_t(uint32_t(c.originSrc.w)) << 32) | uint32_t(c.originSrc.h));
        for (float f : {c.corners[0].x, c.corners[0].y, c.corners[1].x, c.corners[1].y}) at.push_back(f);
        continue;
      }
      Mix(h, (uint64_t(c.kind) << 8) | c.flip);
      Mix(h, reinterpret_cast<uintptr_t>(c.tex));
      Mix(h, c.paints);
      if (c.kind == Kind::Geometry) {
        Mix(h, uint64_t(uint32_t(c.indexCount)));
        for (int k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
          const SDL_Vertex& v = vertices[static_cast<size_t>(indices[static_cast<size_t>(k)])];
          Mix(h, (uint64_t(v.color.r) << 24) | (uint64_t(v.color.g) << 16) | (uint64_t(v.color.b) << 8) | v.color.a);
          Mix(h, (uint64_t(Bits(v.tex_coord.x)) << 32) | Bits(v.tex_coord.y));
          at.push_back(v.position.x);
          at.push_back(v.position.y);
        }
        continue;
      }
      Mix(h, (uint64_t(uint32_t(c.src.x)) << 32) | uint32_t(c.src.y));
      Mix(h, (uint64_t(uint32_t(c.src.w)) << 32) | uint32_t(c.src.h));
      for (float f : {c.dst.x, c.dst.y, c.dst.w, c.dst.h}) at.push_back(f);
    }
    return h;
  }

  static bool Close(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i] - b[i]) > kStillTolerancePx) return false;
    return true;
  }
  bool StillHolds(uint64_t print) const { return backdrop && print == backdropPrint && Close(where, stillWhere); }

  // Draws the frame's queue, reusing the kept backdrop when it shows what the queue would draw.
  // False when, in a window, the frame would show exactly what the window already shows: nothing is drawn
  // and the caller presents nothing.
  bool ExecuteFrame(SDL_Color clear) {
    SortSegment();
    size_t n = cmds.size();
    sceneDimmed = OpaqueCoverStart() < 0 && LastFullScreenFill(kTravelMinAlpha) >= static_cast<long>(sceneCalls);
    frameUnchanged = false;
    if (!headless) {
      // Under a popup whose kept backdrop still holds, the window shows the backdrop: what moves a little
      // under it is not seen, so only what lies over it can change the frame.
      size_t from = 0;
      if (long end = BackdropEnd(); end >= 0) {
        size_t under = static_cast<size_t>(end) + 1;
        if (StillHolds(Fingerprint(0, under, clear, where))) from = under;
      }
      uint64_t whole = Fingerprint(from, n, clear, wholeWhere);
      if (from > 0) Mix(whole, backdropPrint);
      MixBytes(whole, wholeWhere.data(), wholeWhere.size() * sizeof(float));
      if (whole == shownPrint && !mustRedraw) {
        frameUnchanged = true;
        ClearQueue();
        return false;
      }
      shownPrint = whole;
      mustRedraw = false;
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(sdl);
    DrawQueue(clear);
    return true;
  }

  // Index of the last fill that covers the whole screen opaquely (a closed curtain), or -1: nothing under
  // it can show, so it is not drawn. What is queued under it was still prepared (pictures loaded, texts
  // drawn), which is what a scene built behind the curtain needs before it shows.
  long OpaqueCoverStart() const { return LastFullScreenFill(255); }

  void DrawQueue(SDL_Color clear) {
    size_t n = cmds.size();
    hiddenCalls = 0;
    if (long cover = OpaqueCoverStart(); cover > 0) {
      hiddenCalls = static_cast<int>(cover);
      ExecuteRange(static_cast<size_t>(cover), n);
      reusedBackdrop = false;
      lastFingerprint = 0;
      ClearQueue();
      return;
    }
    long end = BackdropEnd();
    reusedBackdrop = false;
    if (end < 0) {
      ExecuteRange(0, n);
      lastFingerprint = 0;
      ClearQueue();
      return;
    }
    size_t under = static_cast<size_t>(end) + 1;
    uint64_t print = Fingerprint(0, under, clear, where);
    bool steady = print == lastFingerprint;
    const bool outerMoves = !Close(where, lastWhere);
    lastFingerprint = print;
    lastWhere = where;
    if ((!steady || outerMoves) && !StillHolds(print)) {
      // What lies between the last dimming and the one before it moves: perhaps not what lies under both.
      if (long inner = LastFullScreenFill(kBackdropMinAlpha, end); inner >= 0) {
        outerWhere.swap(where);
        const uint64_t innerPrint = Fingerprint(0, static_cast<size_t>(inner) + 1, clear, where);
        const bool innerSteady = innerPrint == lastInnerFingerprint && Close(where, lastInnerWhere);
        lastInnerFingerprint = innerPrint;
        lastInnerWhere = where;
        if (innerSteady || StillHolds(innerPrint)) {
          under = static_cast<size_t>(inner) + 1;
          print = innerPrint;
          steady = innerSteady;
        } else {
          where.swap(outerWhere);
        }
      }
    }
    if (StillHolds(print)) {
      SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(sdl, backdrop, nullptr, nullptr);
      reusedBackdrop = true;
    } else {
      if (!LayScene(clear))
        ExecuteRange(0, under);
      else
        ExecuteRange(sceneCalls, under);
      // Kept only once it has held for two frames: a scene that moves under its popup costs no copies.
      if (steady) KeepBackdrop(print);
    }
    ExecuteRange(under, n);
    ClearQueue();
  }

  void KeepBackdrop(uint64_t print) {
    if (!backdrop || backdropW != screenW || backdropH != screenH) {
      if (backdrop) SDL_DestroyTexture(backdrop);
      backdrop = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screenW, screenH);
      backdropW = screenW;
      backdropH = screenH;
      backdropPrint = 0;
      if (!backdrop) return;
    }
    SDL_SetRenderTarget(sdl, backdrop);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, target, nullptr, nullptr);
    SDL_SetRenderTarget(sdl, target);
    backdropPrint = print;
    stillWhere = where;
  }

  // --- text ---
  const std::string& ResolveFontPath() {
    if (!fontPathExplicit) {
      const char* env = std::getenv("SPIREBOUND_FONT");
      fontPath = env && *env ? env : kDefaultFont;
    }
    return fontPath;
  }

  TTF_Font* Font(int px, int outline) {
    outline = std::min(outline, 255);
    for (SizedFont& f : fonts)
      if (f.px == px && f.outline == outline) {
        f.lastUse = ++fontUses;
        return f.font;
      }
    if (fonts.size() < kMaxOpenFonts) {
      if (fontFailed || !ttfStarted) return nullptr;
      TTF_Font* f = TTF_OpenFont(ResolveFontPath().c_str(), px);
      if (!f) {
        Console::LogError("Renderer: cannot open the font " + fontPath + ": " + TTF_GetError());
        fontFailed = true;  // once: every later text would fail the same way
        return nullptr;
      }
      if (outline > 0) TTF_SetFontOutline(f, outline);
      fonts.push_back({f, px, outline, ++fontUses});
      return f;
    }
    SizedFont& reused = *std::min_element(fonts.begin(), fonts.end(),
                                          [](const SizedFont& a, const SizedFont& b) { return a.lastUse < b.lastUse; });
    if (TTF_SetFontSize(reused.font, px) != 0) {
      Console::LogError(std::string("Renderer: cannot size the font: ") + TTF_GetError());
      return nullptr;
    }
    TTF_SetFontOutline(reused.font, outline);
    reused.px = px;
    reused.outline = outline;
    reused.lastUse = ++fontUses;
    return reused.font;
  }

  static uint64_t TextHash(std::string_view text, int px, uint32_t fill, uint32_t outline, int outlinePx, int align,
                           int wrap) {
    uint64_t h = std::hash<std::string_view>{}(text);
    for (uint64_t v :
         {uint64_t(px), uint64_t(fill), uint64_t(outline), uint64_t(outlinePx), uint64_t(align), uint64_t(wrap)})
      h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  }

  // What a lookup of a text needs: its texture, or its size, for which a text of several lines is drawn
  // (keeping the texture when `SizeOrTexture`: it is about to be drawn), or its texture only when it is
  // already made (`MadeTexture`: nothing is drawn or measured).
  enum class TextNeed { Texture, Size, SizeOrTexture, MadeTexture };

  // The cached entry of a text in a style, with its texture when `need` asks for it (else perhaps only its
  // size); a lookup that finds it allocates nothing.
  TextEntry* Text(std::string_view text, const TextStyle& style, float& scale, TextNeed need) {
    const bool drawn = need == TextNeed::Texture;
    if (text.empty() || style.pixelSize < 1 || !sdl) return nullptr;
    int px = QuantisedPixelSize(style.pixelSize);
    scale = style.pixelSize / static_cast<float>(px);
    int outlinePx = 0;
    if (style.outlinePx > 0 && style.outlineColor.a > 0)
      outlinePx = std::max(1, static_cast<int>(std::lround(style.outlinePx / scale)));
    uint32_t fill = PackRgba({style.color.r, style.color.g, style.color.b, 1});
    uint32_t outline = outlinePx ? PackRgba(style.outlineColor) : 0;
    int align = static_cast<int>(style.align);
    int wrap = style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.wrapWidth / scale))) : 0;
    uint64_t h = TextHash(text, px, fill, outline, outlinePx, align, wrap);
    auto range = texts.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
      TextEntry& e = it->second;
      if (e.px == px && e.fill == fill && e.outline == outline && e.outlinePx == outlinePx && e.align == align &&
          e.wrap == wrap && e.text == text) {
        if (need == TextNeed::MadeTexture && !e.tex) return nullptr;
        e.lastUsedMs = nowMs;
        e.lastUsedFrame = frame;
        e.lastUse = ++textUses;
        if (drawn && !e.tex && (!MayRenderText() || !RenderText(e, style, true))) return nullptr;
        return &e;
      }
    }
    if (need == TextNeed::MadeTexture) return nullptr;
    TextEntry e;
    e.text.assign(text.data(), text.size());
    e.px = px;
    e.fill = fill;
    e.outline = outline;
    e.outlinePx = outlinePx;
    e.align = align;
    e.wrap = wrap;
    e.lastUsedMs = nowMs;
    e.lastUsedFrame = frame;
    e.lastUse = ++textUses;
    if (!drawn && MeasureLine(e)) return &texts.emplace(h, std::move(e))->second;
    if (!MayRenderText() || !RenderText(e, style, need != TextNeed::Size)) return nullptr;
    return &texts.emplace(h, std::move(e))->second;
  }

  // Texts drawn anew are limited while a frame prepares what it does not show (textRendersLeft >= 0): the
  // ones past the limit wait for a later frame.
  int textRendersLeft = -1;
  int textsWaiting = 0;
  bool MayRenderText() {
    if (textRendersLeft < 0) return true;
    if (textRendersLeft == 0) {
      ++textsWaiting;
      return false;
    }
    --textRendersLeft;
    return true;
  }

  // The size of a text of one line without drawing it: SDL_ttf sizes a line from its glyphs' metrics
  // alone, the very size the drawn surface has (also wrapped, as long as the line fits its wrap width).
  // Best fit tries several sizes of a label, of which only one is drawn: drawing each cost a millisecond
  // or two. False for a text of several lines, which only drawing sizes exactly.
  bool MeasureLine(TextEntry& e) {
    if (e.text.find_first_of("\r\n") != std::string::npos) return false;
    auto width = [&](int outline, int& w, int& h) {
      TTF_Font* font = Font(e.px, outline);
      return font && TTF_SizeUTF8(font, e.text.c_str(), &w, &h) == 0 && w > 0 && h > 0;
    };
    int w = 0, h = 0;
    if (!width(0, w, h) || (e.wrap > 0 && w > e.wrap)) return false;
    // An outlined text is its outline's size, wrapped that much wider: the fill is drawn into it (RenderText).
    int wrap = e.wrap;
    if (e.outlinePx > 0) {
      wrap = e.wrap > 0 ? e.wrap + 2 * e.outlinePx : 0;
      if (!width(e.outlinePx, w, h) || (wrap > 0 && w > wrap)) return false;
    }
    // A wrapped line centred or to the right is placed within its whole wrap width.
    if (wrap > 0 && e.align != 0) w = wrap;
    e.w = w;
    e.h = h;
    return true;
  }

  // Draws the text into a surface; keeps a texture of it when `keep`, else only its size (the size is the
  // drawn one exactly, wrapping and outline included).
  bool RenderText(TextEntry& e, const TextStyle& style, bool keep) {
    TTF_Font* font = Font(e.px, 0);
    if (!font) return false;
    int ttfAlign = e.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                   : e.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                  : TTF_WRAPPED_ALIGN_CENTER;
    SDL_Color fillColor = ToSdl({style.color.r, style.color.g, style.color.b, 1});
    TTF_SetFontWrappedAlign(font, ttfAlign);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), fillColor, static_cast<Uint32>(e.wrap));
    if (!surface) {
      Console::LogError(std::string("Renderer: cannot draw text: ") + TTF_GetError());
      return false;
    }
    if (e.outlinePx > 0) {
      // The outline is the same text drawn with outlined glyphs; the fill goes over it, inset by the outline.
      if (TTF_Font* outlined = Font(e.px, e.outlinePx)) {
        TTF_SetFontWrappedAlign(outlined, ttfAlign);
        Uint32 wrap = e.wrap ? static_cast<Uint32>(e.wrap + 2 * e.outlinePx) : 0;
        SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(outlined, e.text.c_str(), ToSdl(style.outlineColor), wrap);
        if (back) {
          SDL_Rect at{e.outlinePx, e.outlinePx, surface->w, surface->h};
          SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
          SDL_BlitSurface(surface, nullptr, back, &at);
          SDL_FreeSurface(surface);
          surface = back;
        }
      }
    }
    e.w = surface->w;
    e.h = surface->h;
    if (!keep) {
      SDL_FreeSurface(surface);
      return true;
    }
    e.tex = SDL_CreateTextureFromSurface(sdl, surface);
    SDL_FreeSurface(surface);
    if (!e.tex) {
      Console::LogError(std::string("Renderer: cannot create a text texture: ") + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    return true;
  }

  // Texts measured between frames (layout asks for sizes every tick, also headless where nothing is drawn)
  // age and go like drawn ones: the clock is read at the measure and unused ones are dropped now and then.
  // A headless run plays minutes of game in a second of real time, so a cap on the count holds there: past
  // it, the less recently used half goes (between frames nothing is queued, so any entry may go).
  void AgeTextsBetweenFrames() {
    nowMs = SDL_GetTicks64();
    EvictUnused(false);
    if (texts.size() <= kMaxTextsBetweenFrames) return;
    std::vector<uint64_t> uses;
    uses.reserve(texts.size());
    for (const auto& [hash, e] : texts) uses.push_back(e.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2), uses.end());
    const uint64_t keepFrom = uses[uses.size() / 2];
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastUse < keepFrom) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  void EvictUnused(bool frameOpen = true) {
    if (travel.tex && travel.usedFrame + kTravelKeepFrames < frame) DropTravelStill();
    if (sceneLayer && sceneLayerFrame + kTravelKeepFrames < frame) DropSceneLayer();
    if (nowMs - lastEvictionMs < std::min(kEvictionEveryMs, textLifetimeMs)) return;
    lastEvictionMs = nowMs;
    for (auto it = texts.begin(); it != texts.end();) {
      // Never an entry queued in the frame being drawn, however short the lifetime.
      const bool queued = frameOpen && it->second.lastUsedFrame == frame;
      if (!queued && nowMs - it->second.lastUsedMs >= textLifetimeMs) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = sourcePixels.begin(); it != sourcePixels.end();) {
      if (it->second.lastUsedFrame + kTurnKeepFrames < frame) {
        sourcePixelCount -= it->second.argb.size();
        it = sourcePixels.erase(it);
      } else {
        ++it;
      }
    }
    std::erase_if(painted, [this, frameOpen](const auto& entry) {
      const Painted& p = entry.second;
      bool stale = p.lastFrame + kTurnKeepFrames < frame && !(frameOpen && p.lastFrame == frame);
      if (stale) SDL_DestroyTexture(p.tex);
      return stale;
    });
    std::erase_if(turnScratch, [this](const TurnScratch& t) {
      bool stale = t.usedFrame + kTurnKeepFrames < frame;
      if (stale) SDL_DestroyTexture(t.tex);
      return stale;
    });
    // Made copies live like text.
    for (auto it = variants.begin(); it != variants.end();) {
      const Variant& v = it->second;
      if (v.lastUsedFrame != frame && nowMs - v.lastUsedMs >= textLifetimeMs) {
        SDL_DestroyTexture(v.tex);
        --variantTextures;
        variantPixels -= static_cast<size_t>(v.texW) * static_cast<size_t>(v.texH);
        it = variants.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// --- creation ----------------------------------------------------------------------------------------------

std::unique_ptr<SdlRenderer> SdlRenderer::Create(bool headless, int width, int height, std::string title) {
  auto d = std::make_unique<Impl>();
  d->headless = headless;
  bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // Left to itself SDL tries X11 and Wayland first; headless runs must never need a display.
  if (headless && !videoWasUp) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Headless frames are drawn by the software renderer into a texture and never shown. Left to itself SDL
  // backs the hidden window's surface with an OpenGL context (and first opens a test window to probe the GL
  // driver): about 100 ms and tens of MiB for nothing. The driver's plain framebuffer is all it needs.
  if (headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (headless && !videoWasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (rc != 0) {
    Console::LogError(std::string("Renderer: SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  d->videoStarted = true;
  if (TTF_Init() != 0) {
    Console::LogError(std::string("Renderer: SDL_ttf could not start: ") + TTF_GetError());
  } else {
    d->ttfStarted = true;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    Console::LogError(std::string("Renderer: SDL_image has no PNG support: ") + IMG_GetError());
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

  width = std::max(width, 1);
  height = std::max(height, 1);
  Uint32 flags = headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  d->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!d->window) {
    Console::LogError(std::string("Renderer: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  if (!headless && ChooseAccelerated()) {
    d->sdl = SDL_CreateRenderer(d->window, -1,
                                SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!d->sdl)
      Console::LogWarning(std::string("Renderer: no accelerated renderer, using software: ") + SDL_GetError());
    // OpenGL rasterised by the CPU (no GPU: Mesa's llvmpipe) costs more than SDL's own software renderer
    // however many cores it spreads over. Measured under Xvfb, the busy screens' CPU per frame was 3 to 5
    // times the software renderer's on two cores and on fifteen, and their p99 frames longer on both.
    if (d->sdl && !ForcedRenderer() && OpenGlOnTheCpu(d->sdl)) {
      Console::Log("Renderer: OpenGL runs on the CPU here; using the software renderer");
      SDL_DestroyRenderer(d->sdl);
      d->sdl = nullptr;
    }
  }
  // Left to itself SDL shows a software renderer's window through an OpenGL texture: on an OpenGL that runs
  // on the CPU that is a second renderer uploading and drawing every frame (on two cores it was most of a
  // window frame's cost). X11 shows the frame's pixels itself, through an image shared with the server.
  if (!d->sdl && !headless && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!d->sdl) d->sdl = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!d->sdl) {
    Console::LogError(std::string("Renderer: cannot create an SDL renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(d->sdl, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  d->software = SDL_GetRendererInfo(d->sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;

  d->placeholder = SDL_CreateTexture(d->sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  if (d->placeholder) {
    Uint32 magenta[16];
    std::fill(magenta, magenta + 16, 0xFFFF00FFu);
    SDL_UpdateTexture(d->placeholder, nullptr, magenta, 4 * sizeof(Uint32));
    SDL_SetTextureBlendMode(d->placeholder, SDL_BLENDMODE_BLEND);
  }
  d->nowMs = d->lastEvictionMs = SDL_GetTicks64();
  d->Layout(width, height);
  if (!d->target) return nullptr;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(d)));
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

// --- frames ------------------------------------------------------------------------------------------------

void SdlRenderer::DrawFrame(Engine& engine) {
  d->frameAssets = &engine.assets();
  // One picture read ahead a frame becomes its texture before it is drawn: making a large one (its pixels
  // converted for the renderer) costs milliseconds, which the frame that first shows it need not add.
  if (std::string ahead; d->decoder.AnyFinished(ahead)) HeldTexture(Texture(ahead));
  d->nowMs = SDL_GetTicks64();
  d->lastDrawMs = std::max<uint64_t>(d->nowMs, 1);
  ++d->frame;
  // A size not asked for in the frame before starts anew when it is asked for again.
  std::erase_if(d->asked, [f = d->frame](const auto& entry) { return entry.second.lastFrame + 1 < f; });
  d->FollowWindowSize();
  SDL_SetRenderTarget(d->sdl, d->target);
  d->ClearQueue();
  d->clips.clear();
  d->clipStack.clear();
  d->currentClip = -1;

  Camera* camera = Camera::MainOf(engine);
  Color bg = camera ? camera->backgroundColor : ClearColor();
  SDL_Color clear{Channel(bg.r), Channel(bg.g), Channel(bg.b), 255};
  d->inFrame = true;
  d->sceneCalls = 0;
  d->travelShown = false;
  d->layerReused = false;
  if (camera) {
    d->travelShown = d->QueueTravelStill(engine, *this, *camera, clear);
    if (!d->travelShown) d->scenePass.Draw(engine, *this, *camera);
    Flush();
    d->sceneCalls = d->cmds.size();
  }
  RunOverlayPasses();
  d->inFrame = false;
  bool drawn = d->ExecuteFrame(clear);
  d->frameDrawn = true;
  if (d->headless)
    SDL_RenderFlush(d->sdl);  // SDL queues its own commands; nothing else would run them before the next frame
  else if (drawn)
    d->Present();
  d->EvictUnused();
  d->frameAssets = nullptr;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  if (!d->frameDrawn) {
    Console::LogError("Renderer: no frame has been drawn yet, no screenshot written to " + pngPath);
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, d->screenW, d->screenH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    Console::LogError(std::string("Renderer: screenshot failed: ") + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(d->sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (!ok) Console::LogError(std::string("Renderer: cannot read the frame back: ") + SDL_GetError());
  if (ok && IMG_SavePNG(shot, pngPath.c_str()) != 0) {
    Console::LogError("Renderer: cannot write the screenshot " + pngPath + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(shot);
  return ok;
}

Color SdlRenderer::ReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= d->screenW || y >= d->screenH) return Color::Clear();
  SDL_Rect r{x, y, 1, 1};
  Uint32 px = 0;
  if (SDL_RenderReadPixels(d->sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return Color::Clear();
  return {static_cast<float>((px >> 16) & 0xFF) / 255.0f, static_cast<float>((px >> 8) & 0xFF) / 255.0f,
          static_cast<float>(px & 0xFF) / 255.0f, static_cast<float>(px >> 24) / 255.0f};
}

Vec2 SdlRenderer::ScreenSize() const { return {static_cast<float>(d->screenW), static_cast<float>(d->screenH)}; }

void SdlRenderer::SetWindowSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_SetWindowSize(d->window, width, height);
  d->Layout(width, height);
}

bool SdlRenderer::IsHeadless() const { return d->headless; }

void SdlRenderer::PollEvents(std::vector<WindowEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    WindowEvent w;
    switch (ev.type) {
      case SDL_QUIT:
        w.type = WindowEvent::Type::Quit;
        break;
      case SDL_WINDOWEVENT:
        // A minimised window is the desktop's "app in the background"; restoring it brings the app back.
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          w.type = WindowEvent::Type::Background;
          break;
        }
        if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          w.type = WindowEvent::Type::Foreground;
          break;
        }
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
          d->mustRedraw = true;  // uncovered: what the window showed may be gone
          continue;
        }
        if (ev.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
        if (!d->headless) d->Layout(ev.window.data1, ev.window.data2);
        w.type = WindowEvent::Type::Resize;
        w.size = ScreenSize();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        w.type = ev.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
        w.position = d->ToScreen(ev.button.x, ev.button.y);
        w.button = ev.button.button;
        break;
      case SDL_MOUSEMOTION:
        w.type = WindowEvent::Type::PointerMove;
        w.position = d->ToScreen(ev.motion.x, ev.motion.y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        w.type = ev.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
        w.key = SDL_GetKeyName(ev.key.keysym.sym);
        w.repeat = ev.key.repeat != 0;
        break;
      case SDL_TEXTINPUT:
        w.type = WindowEvent::Type::TextInput;
        w.key = ev.text.text;
        break;
      default:
        continue;  // touches arrive as mouse events too (SDL's default), so fingers need no case of their own
    }
    out.push_back(std::move(w));
  }
}

// --- textures ----------------------------------------------------------------------------------------------

SDL_Texture* SdlRenderer::LoadTexture(const std::string& path) {
  SDL_Surface* decoded = nullptr;
  if (!d->decoder.Take(path, decoded)) decoded = ForTexture(IMG_Load(path.c_str()));
  if (!decoded) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(d->sdl, decoded);
  if (tex && decoded->userdata == &kOpaquePicture) SDL_SetTextureUserData(tex, decoded->userdata);
  SDL_FreeSurface(decoded);
  return tex;
}

void SdlRenderer::Prefetch(const std::string& assetName) {
  if (auto it = d->textureIds.find(assetName);
      it != d->textureIds.end() && d->textures[static_cast<size_t>(it->second)].path.empty())
    return;  // made already, or missing
  int density = 1;
  std::string path = d->Assets().ResolveImagePath(assetName, density);
  if (!path.empty()) d->decoder.Add(path, assetName);
}

TextureId SdlRenderer::Texture(const std::string& assetName) {
  if (auto it = d->textureIds.find(assetName); it != d->textureIds.end()) return it->second;
  Impl::Tex t;
  // A picture drawn magnified has a double-density version: more texels, the same size.
  int density = 1;
  std::string path = d->Assets().ResolveImagePath(assetName, density);
  if (path.empty()) {
    if (AssetDatabase::IsSafeName(assetName)) Console::LogError("Texture not found: " + assetName);
  } else if (const AssetDatabase::ImageSize texels = AssetDatabase::PngFileSize(path); texels.width > 0) {
    t.texW = texels.width;
    t.texH = texels.height;
    t.w = std::max(1, t.texW / density);
    t.h = std::max(1, t.texH / density);
    t.path = std::move(path);
  } else {
    Console::LogError("Texture " + path + " could not be loaded: not a PNG image");
  }
  if (t.path.empty()) {
    t.tex = d->placeholder;
    t.texW = t.texH = 4;
    t.w = t.h = kPlaceholderSize;
    t.placeholder = true;
  }
  TextureId id = static_cast<TextureId>(d->textures.size());
  d->textures.push_back(std::move(t));
  d->textureIds.emplace(assetName, id);
  return id;
}

// The texture of a picture, made from its file when first asked for; null when there is none.
SDL_Texture* SdlRenderer::HeldTexture(TextureId texture) {
  Impl::Tex& t = d->textures[static_cast<size_t>(texture)];
  if (t.tex || t.path.empty()) return t.tex;
  SDL_Texture* tex = LoadTexture(t.path);
  int w = 0, h = 0;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  if (!tex || w != t.texW || h != t.texH) {
    // A file that cannot be decoded after all (or no longer matches its header) shows as missing, at the
    // size already reported.
    Console::LogError("Texture " + t.path + " could not be loaded: " + (tex ? "its size changed" : IMG_GetError()));
    if (tex) SDL_DestroyTexture(tex);
    t.tex = d->placeholder;
    t.texW = t.texH = 4;
    t.placeholder = true;
    t.path.clear();
    return t.tex;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  t.tex = tex;
  t.path.clear();
  return tex;
}

Vec2 SdlRenderer::TextureSize(TextureId texture) const {
  if (texture < 0 || texture >= static_cast<TextureId>(d->textures.size())) return {};
  const auto& t = d->textures[static_cast<size_t>(texture)];
  return {static_cast<float>(t.w), static_cast<float>(t.h)};
}

bool SdlRenderer::IsPlaceholder(TextureId texture) const {
  return texture >= 0 && texture < static_cast<TextureId>(d->textures.size()) &&
         d->textures[static_cast<size_t>(texture)].placeholder;
}

// --- drawing -----------------------------------------------------------------------------------------------

void SdlRenderer::QueueSprite(TextureId texture, const Rect& source, const Vec2 (&quad)[4], Color tint,
                              DrawOrder order) {
  if (texture < 0 || texture >= static_cast<TextureId>(d->textures.size())) return;
  if (!HeldTexture(texture)) return;
  const auto& t = d->textures[static_cast<size_t>(texture)];
  SDL_Rect src{0, 0, t.texW, t.texH};
  // The source is in the texture's reported size; a double-density texture has more texels under it.
  if (!t.placeholder && source.w > 0 && source.h > 0) {
    const float kx = t.w > 0 ? static_cast<float>(t.texW) / static_cast<float>(t.w) : 1;
    const float ky = t.h > 0 ? static_cast<float>(t.texH) / static_cast<float>(t.h) : 1;
    src = {static_cast<int>(std::lround(source.x * kx)), static_cast<int>(std::lround(source.y * ky)),
           static_cast<int>(std::lround(source.w * kx)), static_cast<int>(std::lround(source.h * ky))};
  }
  // A missing texture shows plainly as magenta, whatever the tint; only the fade is kept.
  SDL_Color color = t.placeholder ? SDL_Color{255, 255, 255, Channel(tint.a)} : ToSdl(tint);
  d->QueueQuad(t.tex, t.texW, t.texH, src, quad, color, order, !t.placeholder);
}

Vec2 SdlRenderer::QueueText(std::string_view text, Vec2 position, const TextStyle& style, DrawOrder order, Vec2 pivot,
                            float rotationDeg) {
  float scale = 1;
  // A text shown at under a fifth of the size it is drawn at is a panel's first frame of popping in, its
  // texts' drawings gone while it was closed: too small to read, it is drawn from the next frame on
  // unless its drawing is at hand. That first frame is the panel's busiest, and the drawings of its texts,
  // made anew, were about half of it.
  const bool tiny = style.drawScale.x < kTinyTextScale && style.drawScale.y < kTinyTextScale;
  Impl::TextEntry* e = d->Text(text, style, scale, tiny ? Impl::TextNeed::MadeTexture : Impl::TextNeed::Texture);
  if (!e) return {};
  Vec2 box{static_cast<float>(e->w) * scale * style.drawScale.x, static_cast<float>(e->h) * scale * style.drawScale.y};
  Turn turn(rotationDeg);
  Vec2 topLeft{-pivot.x * box.x, -pivot.y * box.y};
  const Vec2 quad[4] = {position + turn.Apply(topLeft), position + turn.Apply(topLeft + Vec2{box.x, 0}),
                        position + turn.Apply(topLeft + box), position + turn.Apply(topLeft + Vec2{0, box.y})};
  d->QueueQuad(e->tex, e->w, e->h, SDL_Rect{0, 0, e->w, e->h}, quad, SDL_Color{255, 255, 255, Channel(style.color.a)},
               order, false);
  return box;
}

Vec2 SdlRenderer::TextBoxSize(std::string_view text, const TextStyle& style) {
  if (!d->inFrame) d->AgeTextsBetweenFrames();
  float scale = 1;
  // A text of one line is sized without drawing it. One of several lines is drawn to be sized: while frames
  // are being drawn it is about to be drawn, so its texture is made at once and it is drawn into a surface
  // only once; where frames are drawn only now and then (headless), it keeps its size alone.
  const bool drawing = d->lastDrawMs > 0 && d->nowMs - d->lastDrawMs < 1000;
  Impl::TextEntry* e = d->Text(text, style, scale, drawing ? Impl::TextNeed::SizeOrTexture : Impl::TextNeed::Size);
  return e ? Vec2{static_cast<float>(e->w) * scale * style.drawScale.x,
                  static_cast<float>(e->h) * scale * style.drawScale.y}
           : Vec2{};
}

void SdlRenderer::QueueRoundedRect(const Rect& rect, float cornerRadius, Color color, DrawOrder order,
                                   float rotationDeg) {
  if (rect.w <= 0 || rect.h <= 0 || color.a <= 0 || d->ClippedAway()) return;
  SDL_Color c = ToSdl(color);
  float r = std::min({cornerRadius, rect.w / 2, rect.h / 2});
  Vec2 center = rect.Center();
  if (r < 0.5f) {
    if (rotationDeg == 0) {
      Impl::Cmd& cmd = d->NewCmd(Impl::Kind::FillRect, order);
      cmd.color = c;
      cmd.dst = {rect.x, rect.y, rect.w, rect.h};
      return;
    }
    const Vec2 ring[4] = {
        {-rect.w / 2, -rect.h / 2}, {rect.w / 2, -rect.h / 2}, {rect.w / 2, rect.h / 2}, {-rect.w / 2, rect.h / 2}};
    d->QueueFan(center, ring, 4, rotationDeg, c, order);
    return;
  }
  // Each corner is a quarter circle with enough segments to look round at its size.
  int seg = std::clamp(static_cast<int>(std::ceil(r / 3)), 2, 12);
  Vec2 ring[4 * 13];
  int n = 0;
  float hx = rect.w / 2 - r, hy = rect.h / 2 - r;
  const Vec2 corners[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};  // y down: top-right first, clockwise
  for (int k = 0; k < 4; ++k) {
    float start = -90.0f + 90.0f * static_cast<float>(k);
    for (int i = 0; i <= seg; ++i) {
      float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * Mathf::Deg2Rad;
      ring[n++] = corners[k] + Vec2{std::cos(a) * r, std::sin(a) * r};
    }
  }
  d->QueueFan(center, ring, n, rotationDeg, c, order);
}

void SdlRenderer::QueueEllipse(Vec2 center, Vec2 radii, Color color, DrawOrder order, float rotationDeg) {
  if (radii.x <= 0 || radii.y <= 0) return;
  constexpr int kMaxSegments = 96;
  int seg = std::clamp(static_cast<int>(2 * Mathf::PI * std::max(radii.x, radii.y) / 4), 16, kMaxSegments);
  Vec2 ring[kMaxSegments];
  for (int i = 0; i < seg; ++i) {
    float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(seg);
    ring[i] = {std::cos(a) * radii.x, std::sin(a) * radii.y};
  }
  d->QueueFan(center, ring, seg, rotationDeg, ToSdl(color), order);
}

void SdlRenderer::QueueLine(Vec2 from, Vec2 to, Color color, float thickness, DrawOrder order) {
  if (color.a <= 0 || d->ClippedAway()) return;
  SDL_Color c = ToSdl(color);
  if (thickness <= 1) {
    Impl::Cmd& cmd = d->NewCmd(Impl::Kind::Line, order);
    cmd.color = c;
    cmd.dst = {from.x, from.y, to.x, to.y};
    return;
  }
  Vec2 dir = to - from;
  float len = dir.Length();
  if (len < 1e-4f) return;
  Vec2 n = Vec2{-dir.y, dir.x} * (thickness / 2 / len);
  Vec2 mid = (from + to) * 0.5f;
  const Vec2 ring[4] = {from + n - mid, to + n - mid, to - n - mid, from - n - mid};
  d->QueueFan(mid, ring, 4, 0, c, order);
}

void SdlRenderer::QueueTriangles(TextureId texture, const Vertex2D* verts, int vertexCount, const int* idx,
                                 int indexCount, DrawOrder order) {
  if (!verts || !idx || vertexCount <= 0 || indexCount < 3 || d->ClippedAway()) return;
  SDL_Texture* tex = nullptr;
  if (texture != kNoTexture) {
    if (texture < 0 || texture >= static_cast<TextureId>(d->textures.size())) return;
    tex = HeldTexture(texture);
  }
  for (int i = 0; i < indexCount; ++i)
    if (idx[i] < 0 || idx[i] >= vertexCount) {
      Console::LogError("Renderer: DrawTriangles index out of range");
      return;
    }
  int base = static_cast<int>(d->vertices.size());
  for (int i = 0; i < vertexCount; ++i)
    d->PushVertex(verts[i].position, ToSdl(verts[i].color), verts[i].uv.x, verts[i].uv.y);
  Impl::Cmd& c = d->GeometryCmd(tex, order);
  int usable = indexCount - indexCount % 3;
  for (int i = 0; i < usable; ++i) d->indices.push_back(base + idx[i]);
  c.indexCount = usable;
}

bool SdlRenderer::DrawPainted(const void* owner, uint64_t revision, int w, int h, Vec2 topLeft,
                              const std::function<void(uint32_t*, int)>& paint, DrawOrder order) {
  if (!owner || w <= 0 || h <= 0 || w > 4096 || h > 4096 || !paint) return false;
  if (d->ClippedAway()) return true;
  Impl::Painted& p = d->painted[owner];
  if (!p.tex || p.w != w || p.h != h) {
    if (p.tex) SDL_DestroyTexture(p.tex);
    p = {};
    p.tex = SDL_CreateTexture(d->sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!p.tex) {
      d->painted.erase(owner);
      return false;
    }
    SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
    p.w = w;
    p.h = h;
    p.revision = ~revision;  // painted below
  }
  // Pictures are painted as they are queued, so one already queued in this frame keeps its pixels: the
  // owner asking again with other pixels in the same frame draws otherwise.
  if (p.revision != revision) {
    if (p.lastFrame == d->frame && p.paints > 0) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(p.tex, nullptr, &pixels, &pitch) != 0) return false;
    paint(static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(p.tex);
    p.revision = revision;
    ++p.paints;
  }
  p.lastFrame = d->frame;
  Impl::Cmd& c = d->NewCmd(Impl::Kind::Copy, order);
  c.tex = p.tex;
  c.src = {0, 0, w, h};
  c.color = {255, 255, 255, 255};
  c.dst = {std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(w), static_cast<float>(h)};
  c.paints = p.paints;
  return true;
}

void SdlRenderer::PushClipRect(const Rect& rect) {
  int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
  int x1 = static_cast<int>(std::ceil(rect.x + rect.w)), y1 = static_cast<int>(std::ceil(rect.y + rect.h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (d->currentClip >= 0) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &d->clips[d->currentClip], &out)) out = {0, 0, 0, 0};
    r = out;
  }
  d->clips.push_back(r);
  d->currentClip = static_cast<int>(d->clips.size()) - 1;
  d->clipStack.push_back(d->currentClip);
}

void SdlRenderer::PopClipRect() {
  if (d->clipStack.empty()) return;
  d->clipStack.pop_back();
  d->currentClip = d->clipStack.empty() ? -1 : d->clipStack.back();
}

void SdlRenderer::Flush() {
  SDL_SetRenderTarget(d->sdl, d->target);
  if (d->inFrame)
    d->SortSegment();
  else
    d->Execute();
}

// --- settings ----------------------------------------------------------------------------------------------

void SdlRenderer::SetAssetDatabase(AssetDatabase* assets) { d->assets = assets; }

void SdlRenderer::SetFontPath(std::string path) {
  d->fontPath = std::move(path);
  d->fontPathExplicit = !d->fontPath.empty();
  d->fontFailed = false;
  for (Impl::SizedFont& f : d->fonts) TTF_CloseFont(f.font);
  d->fonts.clear();
  for (auto& [key, e] : d->texts)
    if (e.tex) SDL_DestroyTexture(e.tex);
  d->texts.clear();
}

const std::string& SdlRenderer::FontPath() const { return d->ResolveFontPath(); }
void SdlRenderer::SetTextCacheLifetime(float seconds) {
  d->textLifetimeMs = seconds > 0 ? static_cast<uint64_t>(seconds * 1000) : 0;
}

int SdlRenderer::TextCacheSize() const { return static_cast<int>(d->texts.size()); }
int SdlRenderer::TextTextureCount() const {
  return static_cast<int>(std::count_if(d->texts.begin(), d->texts.end(), [](const auto& t) { return t.second.tex; }));
}
size_t SdlRenderer::TextTexturePixels() const {
  size_t pixels = 0;
  for (const auto& [hash, e] : d->texts)
    if (e.tex) pixels += static_cast<size_t>(e.w) * static_cast<size_t>(e.h);
  return pixels;
}
int SdlRenderer::CachedCopyCount() const { return static_cast<int>(d->variantTextures); }
size_t SdlRenderer::CachedCopyPixels() const { return d->variantPixels; }
int SdlRenderer::MadePictureCount() const {
  return static_cast<int>(std::count_if(d->textures.begin(), d->textures.end(),
                                        [](const Impl::Tex& t) { return t.tex && !t.placeholder; }));
}
bool SdlRenderer::LastFrameReusedBackdrop() const { return d->reusedBackdrop; }
int SdlRenderer::LastFrameHiddenCount() const { return d->hiddenCalls; }
bool SdlRenderer::LastFrameShowedTravelPicture() const { return d->travelShown; }
bool SdlRenderer::LastFrameReusedSceneLayer() const { return d->layerReused; }
bool SdlRenderer::LastFrameUnchanged() const { return d->frameUnchanged; }
int SdlRenderer::LastSceneDrawCount() const { return d->scenePass.DrawnCount(); }
