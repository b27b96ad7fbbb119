// The offscreen renderer drawing real scenes: colours at the pixels the camera maps to, draw order, sprites at
// their own size, text, overlay passes, clipping, screenshots and the camera's conversions.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace fs = std::filesystem;

namespace {
constexpr Color kBackground = Color::Hex(0x203040);
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

::testing::AssertionResult SameColor(Color actual, Color expected) {
  const float tol = 3.0f / 255.0f;
  if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
      std::fabs(actual.b - expected.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
                                       << "), expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
                                       << expected.b * 255 << ")";
}

// A 540x960 offscreen frame with a main camera showing 9.6 world units of height: 100 pixels per unit, the
// world origin at pixel (270, 480).
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = SdlRenderer::Create(true, 540, 960);
    ASSERT_NE(r, nullptr);
    renderer = r.get();
    engine.SetRenderer(std::move(r));
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4.8f;
    camera->backgroundColor = kBackground;
  }
  void Draw() {
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
  }
  ShapeRenderer* Shape(Vec3 pos, Color color, int sortingOrder = 0, Vec2 size = {1, 1}) {
    SceneObject* o = SceneObject::Create("Shape");
    o->transform().SetPosition(pos);
    auto* s = o->AddComponent<ShapeRenderer>();
    s->color = color;
    s->size = size;
    s->sortingOrder = sortingOrder;
    return s;
  }
  Color Pixel(int x, int y) { return renderer->ReadPixel(x, y); }

  Engine engine;
  SdlRenderer* renderer = nullptr;
  Camera* camera = nullptr;
};
}  // namespace

TEST_F(RenderTest, ShapeLandsWhereTheCameraMapsIt) {
  Shape({1, 2, 0}, kRed);  // 100 px square centred on (370, 280)
  Draw();
  EXPECT_TRUE(SameColor(Pixel(370, 280), kRed));
  EXPECT_TRUE(SameColor(Pixel(321, 231), kRed));
  EXPECT_TRUE(SameColor(Pixel(418, 328), kRed));
  EXPECT_TRUE(SameColor(Pixel(423, 280), kBackground));
  EXPECT_TRUE(SameColor(Pixel(370, 226), kBackground));
  EXPECT_TRUE(SameColor(Pixel(5, 5), kBackground));

  // Moving and zooming the camera moves and shrinks what it shows.
  camera->transform().SetPosition({1, 2, -10});
  camera->orthographicSize = 9.6f;  // 50 px per unit
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270, 480), kRed));
  EXPECT_TRUE(SameColor(Pixel(293, 480), kRed));
  EXPECT_TRUE(SameColor(Pixel(298, 480), kBackground));
}

TEST_F(RenderTest, TurnedRectanglesCirclesAndRoundedCorners) {
  ShapeRenderer* turned = Shape({0, 0, 0}, kRed);
  turned->transform().SetLocalEulerAngles({0, 0, 45});  // a diamond reaching 70 px along the axes
  ShapeRenderer* circle = Shape({-1, -2, 0}, kGreen);   // centred on (170, 680), radius 50 px
  circle->shape = ShapeRenderer::Shape::Circle;
  ShapeRenderer* rounded = Shape({1, -2, 0}, kBlue);  // 100 px square from (320, 630) with 20 px corners
  rounded->shape = ShapeRenderer::Shape::RoundedRect;
  rounded->cornerRadius = 0.2f;
  Draw();

  EXPECT_TRUE(SameColor(Pixel(270, 480), kRed));
  EXPECT_TRUE(SameColor(Pixel(335, 480), kRed)) << "the diamond's tip lies beyond the square's side";
  EXPECT_TRUE(SameColor(Pixel(315, 435), kBackground)) << "the square's corner is cut off by the turn";

  EXPECT_TRUE(SameColor(Pixel(215, 680), kGreen));
  EXPECT_TRUE(SameColor(Pixel(210, 640), kBackground)) << "inside the bounding square, outside the circle";

  EXPECT_TRUE(SameColor(Pixel(370, 632), kBlue));
  EXPECT_TRUE(SameColor(Pixel(322, 632), kBackground)) << "rounded corner";
  EXPECT_TRUE(SameColor(Pixel(330, 640), kBlue));
}

TEST_F(RenderTest, DrawOrderFollowsSortingOrderThenDepthThenTree) {
  struct Case {
    const char* what;
    int firstOrder;
    float firstZ;
    int secondOrder;
    float secondZ;
    bool firstWins;
  };
  const Case cases[] = {
      {"higher sortingOrder wins though drawn first", 1, 0, 0, 0, true},
      {"higher sortingOrder wins though farther", 1, 5, 0, -5, true},
      {"same order: the nearer (smaller z) wins", 0, -1, 0, 1, true},
      {"same order and depth: the later object wins", 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeRenderer* first = Shape({0, 0, c.firstZ}, kRed, c.firstOrder);
    ShapeRenderer* second = Shape({0.3f, 0, c.secondZ}, kGreen, c.secondOrder);
    Draw();
    EXPECT_TRUE(SameColor(Pixel(285, 480), c.firstWins ? kRed : kGreen));
    EXPECT_TRUE(SameColor(Pixel(230, 480), kRed)) << "only the first covers this pixel";
    SceneObject::DestroyImmediate(first->gameObject());
    SceneObject::DestroyImmediate(second->gameObject());
  }
}

TEST_F(RenderTest, SpritesDrawAtTheirOwnSizeTurnedAndFlipped) {
  SceneObject* o = SceneObject::Create("Sprite");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->SetSprite("sprites/test/two_tone");  // 40x20 px: red left half, blue right half
  EXPECT_FLOAT_EQ(sprite->DrawSize().x, 0.4f);
  EXPECT_FLOAT_EQ(sprite->DrawSize().y, 0.2f);
  Draw();
  EXPECT_TRUE(SameColor(Pixel(251, 471), kRed));
  EXPECT_TRUE(SameColor(Pixel(288, 488), kBlue));
  EXPECT_TRUE(SameColor(Pixel(292, 480), kBackground));
  EXPECT_TRUE(SameColor(Pixel(270, 468), kBackground));

  sprite->flipX = true;
  Draw();
  EXPECT_TRUE(SameColor(Pixel(255, 480), kBlue));
  EXPECT_TRUE(SameColor(Pixel(285, 480), kRed));

  sprite->flipX = false;
  sprite->color = {0.5f, 1, 1, 1};
  Draw();
  EXPECT_TRUE(SameColor(Pixel(255, 480), {0.5f, 0, 0, 1})) << "the colour multiplies the texture";

  sprite->color = Color::White();
  o->transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise: the red left half ends up below
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270, 495), kRed));
  EXPECT_TRUE(SameColor(Pixel(270, 465), kBlue));
  EXPECT_TRUE(SameColor(Pixel(285, 480), kBackground));

  o->transform().SetLocalEulerAngles({0, 0, 0});
  o->transform().SetLocalScale({2, 2, 1});
  sprite->pivot = {0, 0};  // the bottom-left corner on the position; scaled to 80x40 px
  Draw();
  EXPECT_TRUE(SameColor(Pixel(275, 475), kRed));
  EXPECT_TRUE(SameColor(Pixel(345, 445), kBlue));
  EXPECT_TRUE(SameColor(Pixel(265, 475), kBackground));
  EXPECT_TRUE(SameColor(Pixel(275, 485), kBackground));
}

// A picture built at double density keeps its size and its place; only its texels are finer.
TEST_F(RenderTest, ADoubleDensityPictureKeepsTheSizeOfItsName) {
  auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  sprite->SetSprite("sprites/test/hidpi/two_tone");  // 80x40 texels standing for 40x20 px
  EXPECT_EQ(renderer->TextureSize(renderer->Texture("sprites/test/hidpi/two_tone")), Vec2(40, 20));
  AssetDatabase::ImageSize header = engine.assets().PngSize("sprites/test/hidpi/two_tone");
  EXPECT_EQ(header.width, 40) << "sizes read without a renderer agree";
  EXPECT_EQ(header.height, 20);
  EXPECT_FLOAT_EQ(sprite->DrawSize().x, 0.4f);
  EXPECT_FLOAT_EQ(sprite->DrawSize().y, 0.2f);
  Draw();
  EXPECT_TRUE(SameColor(Pixel(251, 471), kRed));
  EXPECT_TRUE(SameColor(Pixel(288, 488), kBlue));
  EXPECT_TRUE(SameColor(Pixel(292, 480), kBackground));
  EXPECT_TRUE(SameColor(Pixel(270, 468), kBackground));
}

TEST_F(RenderTest, ResizedAndMirroredSpritesLookTheSameEveryFrame) {
  // The first frames scale and mirror at draw time; later ones use a copy made at the drawn size.
  SceneObject* o = SceneObject::Create("Sprite");
  o->transform().SetLocalScale({-1.5f, 0.75f, 1});  // 60x15 px, mirrored
  o->AddComponent<SpriteRenderer>()->SetSprite("sprites/test/two_tone");
  const int probes[][2] = {{243, 480}, {268, 476}, {272, 484}, {297, 480}, {270, 470}, {303, 480}};
  std::vector<Color> first;
  for (int frame = 0; frame < 4; ++frame) {
    Draw();
    for (size_t i = 0; i < std::size(probes); ++i) {
      Color c = Pixel(probes[i][0], probes[i][1]);
      if (frame == 0)
        first.push_back(c);
      else
        EXPECT_TRUE(SameColor(c, first[i])) << "frame " << frame << " probe " << i;
    }
  }
  EXPECT_TRUE(SameColor(first[0], kBlue)) << "mirrored: blue on the left";
  EXPECT_TRUE(SameColor(first[3], kRed));
  EXPECT_TRUE(SameColor(first[4], kBackground)) << "15 px tall: rows 473 to 487";
  EXPECT_TRUE(SameColor(first[5], kBackground)) << "60 px wide: columns 240 to 299";
}

// A panel popping in eases into its size: every frame a new size, then, at the slow end, sizes held for a
// frame or two each before the one it settles at. Only the settled size is worth a copy.
TEST_F(RenderTest, APictureThatEasesIntoItsSizeGetsOneCopyAtTheSizeItSettlesAt) {
  // The 400x400 quadrants picture; the sizes of the end of an ease that overshoots.
  const float sides[] = {120, 160, 190, 208, 214, 213, 209, 205, 203, 203, 202, 202, 201, 201, 201};
  Rect at{100, 100, 0, 0};
  renderer->AddOverlayPass([&at](Renderer& to) { to.DrawSprite(to.Texture("sprites/test/quadrants"), at); });
  for (float side : sides) {
    at.w = at.h = side;
    Draw();
  }
  EXPECT_EQ(renderer->CachedCopyCount(), 0) << "no size held long enough";
  at.w = at.h = 200;
  for (int frame = 0; frame < 6; ++frame) Draw();
  EXPECT_EQ(renderer->CachedCopyCount(), 1);
  EXPECT_EQ(renderer->CachedCopyPixels(), 200u * 200u) << "the copy is the settled size";
  EXPECT_TRUE(SameColor(Pixel(100 + 98, 100 + 98), kRed));
  EXPECT_TRUE(SameColor(Pixel(100 + 102, 100 + 102), Color{1, 1, 1, 1}));
  EXPECT_TRUE(SameColor(Pixel(100 + 202, 100 + 100), kBackground));
}

// Copies are held within a budget; a picture that needs one when the budget is full takes the room of the
// copies no longer drawn, at once, instead of going without until they age out.
// A screen that opens with many pictures drawn resized gets their copies over a few frames, not all in one:
// a frame makes copies of about a million pixels (and always one), the others drawn as they are meanwhile.
TEST_F(RenderTest, CopiesAskedForTogetherAreMadeOverFrames) {
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = SceneObject::Create("Stretched");
    o->transform().SetLocalScale({(600.0f + 10 * static_cast<float>(i)) / 40, 25, 1});  // 600..630 x 500 px
    o->AddComponent<SpriteRenderer>()->SetSprite("sprites/test/two_tone");
  }
  Draw();
  const Color before[2] = {Pixel(100, 480), Pixel(440, 480)};
  for (int i = 0; i < 3; ++i) Draw();  // a size is copied once it has held for three frames after the first
  EXPECT_EQ(renderer->CachedCopyCount(), 3) << "three of the four fit a frame's million pixels";
  EXPECT_TRUE(SameColor(Pixel(100, 480), before[0]));
  EXPECT_TRUE(SameColor(Pixel(440, 480), before[1]));
  Draw();
  EXPECT_EQ(renderer->CachedCopyCount(), 4) << "the last one follows in the next frame";
  EXPECT_TRUE(SameColor(Pixel(100, 480), before[0]));
  EXPECT_TRUE(SameColor(Pixel(440, 480), before[1]));

  // A copy larger than a frame's share is still made, alone in its frame.
  SceneObject* big = SceneObject::Create("Big");
  big->transform().SetLocalScale({40, 60, 1});  // 1600x1200 px
  big->AddComponent<SpriteRenderer>()->SetSprite("sprites/test/two_tone");
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(renderer->CachedCopyCount(), 4);
  Draw();
  EXPECT_EQ(renderer->CachedCopyCount(), 5);
}

// A picture stretched past the screen's edges (a background around a zooming camera) shows what it shows
// whole, from a copy of only the part on screen once it holds still; moved or resized, that copy is made
// again for the part it shows then.
TEST_F(RenderTest, APictureStretchedPastTheScreenIsCopiedOnlyWhereItShows) {
  // 400x400 px in four quadrants (red, green / blue, white) drawn 1.8 times larger.
  Rect at{-100.3f, -80.6f, 720, 720};
  renderer->AddOverlayPass([&at](Renderer& to) { to.DrawSprite(to.Texture("sprites/test/quadrants"), at); });
  const Color white{1, 1, 1, 1};
  // Three pixels either side of where the quadrants meet, and near the screen's edges.
  auto expectPlaced = [&](const char* when) {
    const int mx = static_cast<int>(std::floor(at.x + at.w / 2)), my = static_cast<int>(std::floor(at.y + at.h / 2));
    const struct {
      int x, y;
      Color color;
    } probes[] = {{mx - 3, my - 3, kRed}, {mx + 3, my - 3, kGreen}, {mx - 3, my + 3, kBlue}, {mx + 3, my + 3, white},
                  {0, 0, kRed},           {539, 0, kGreen},         {0, my + 3, kBlue},      {539, my + 3, white}};
    for (const auto& p : probes)
      EXPECT_TRUE(SameColor(Pixel(p.x, p.y), p.color)) << when << " at (" << p.x << ", " << p.y << ")";
    const int bottom = static_cast<int>(std::floor(at.y + at.h));
    EXPECT_TRUE(SameColor(Pixel(mx, bottom + 2), kBackground)) << when << ": nothing below the picture";
  };
  for (int frame = 0; frame < 5; ++frame) {
    Draw();
    expectPlaced(frame < 4 ? "stretched" : "from its copy");
  }
  ASSERT_EQ(renderer->CachedCopyCount(), 1);
  EXPECT_LE(renderer->CachedCopyPixels(), 541u * 641u) << "the part on screen, not the 720x720 px of the whole";

  at = {-160.8f, -40.2f, 760, 760};  // moved and larger: the part on screen is another one
  for (int frame = 0; frame < 5; ++frame) {
    Draw();
    expectPlaced(frame < 4 ? "moved, stretched" : "moved, from its new copy");
  }
  EXPECT_LE(renderer->CachedCopyPixels(), 2u * 541u * 721u);
}

TEST_F(RenderTest, ANewCopyTakesTheRoomOfCopiesNoLongerDrawn) {
  auto stretched = [](Vec2 px) {  // the two-tone sprite (40x20 px) stretched to px on screen
    SceneObject* o = SceneObject::Create("Stretched");
    o->transform().SetLocalScale({px.x / 40, px.y / 20, 1});
    o->AddComponent<SpriteRenderer>()->SetSprite("sprites/test/two_tone");
    return o;
  };
  // Copies are made once their size has held for three frames after the first.
  auto draws = [this] {
    for (int i = 0; i < 4; ++i) Draw();
  };
  SceneObject* left = stretched({1800, 1800});
  draws();
  ASSERT_EQ(renderer->CachedCopyPixels(), 1800u * 1800u);
  left->SetActive(false);
  stretched({1700, 1700});  // the two together are over the 20 MiB of copies
  draws();
  EXPECT_EQ(renderer->CachedCopyCount(), 1);
  EXPECT_EQ(renderer->CachedCopyPixels(), 1700u * 1700u);
  left->SetActive(true);  // both drawn now: the one in use keeps its copy, the other goes without
  draws();
  EXPECT_EQ(renderer->CachedCopyPixels(), 1700u * 1700u);
}

TEST_F(RenderTest, TurnedSpritesAtRestComeFromACopyThatLooksTheSame) {
  // 80x40 px turned 30 degrees: the first frames draw triangles, later ones a copy made at that angle.
  SceneObject* o = SceneObject::Create("Sprite");
  o->transform().SetLocalScale({2, 2, 1});
  o->transform().SetLocalEulerAngles({0, 0, 30});
  o->AddComponent<SpriteRenderer>()->SetSprite("sprites/test/two_tone");
  // Along the turned long axis: red, red near the middle, blue, blue, then past the end; one probe off it.
  const Vec2 axis{std::cos(30 * Mathf::Deg2Rad), -std::sin(30 * Mathf::Deg2Rad)};
  const float along[] = {-34, -6, 6, 34, 46};
  std::vector<Color> first;
  for (int frame = 0; frame < 24; ++frame) {  // a turned copy waits until the angle has held a moment
    Draw();
    for (size_t i = 0; i <= std::size(along); ++i) {
      Vec2 p = i < std::size(along) ? Vec2{270, 480} + axis * along[i] : Vec2{270 + 12, 480 + 24};
      Color c = Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
      if (frame == 0)
        first.push_back(c);
      else
        EXPECT_TRUE(SameColor(c, first[i])) << "frame " << frame << " probe " << i;
    }
  }
  EXPECT_GE(renderer->CachedCopyCount(), 1) << "an angle held for frames gets its copy";
  EXPECT_TRUE(SameColor(first[0], kRed));
  EXPECT_TRUE(SameColor(first[1], kRed));
  EXPECT_TRUE(SameColor(first[2], kBlue));
  EXPECT_TRUE(SameColor(first[3], kBlue));
  EXPECT_TRUE(SameColor(first[4], kBackground)) << "40 px from the centre is past the end";
  EXPECT_TRUE(SameColor(first[5], kBackground)) << "27 px below the axis is off the 40 px tall sprite";

  // Tinted and faded, the copy is multiplied like the sprite itself.
  o->GetComponent<SpriteRenderer>()->color = {0.5f, 1, 1, 1};
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270 - 29, 480 + 17), {0.5f, 0, 0, 1}));

  // A sprite turning every frame never settles on an angle, and one dancing from pose to pose holds each
  // for a couple of frames only: no copies are made for either.
  o->GetComponent<SpriteRenderer>()->color = Color::White();
  o->transform().SetLocalEulerAngles({0, 0, 0});
  o->transform().SetLocalScale({1, 1, 1});
  int before = renderer->CachedCopyCount();
  for (int frame = 0; frame < 90; ++frame) {
    o->transform().SetLocalEulerAngles({0, 0, 40.0f + static_cast<float>(frame)});
    Draw();
  }
  for (int frame = 0; frame < 90; ++frame) {
    o->transform().SetLocalEulerAngles({0, 0, (frame / 2) % 2 ? 10.0f : -10.0f});
    Draw();
  }
  EXPECT_EQ(renderer->CachedCopyCount(), before);
  o->transform().SetLocalEulerAngles({0, 0, 40.0f + 90});
  for (int frame = 0; frame < 24; ++frame) Draw();
  EXPECT_EQ(renderer->CachedCopyCount(), before + 1) << "only the angle it stops at is copied";
}

TEST_F(RenderTest, MissingSpriteIsMagentaAndReportedOnce) {
  Console::Capture cap;
  auto* sprite = SceneObject::Create("Missing")->AddComponent<SpriteRenderer>();
  sprite->SetSprite("sprites/test/absent");
  Draw();
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270, 480), {1, 0, 1, 1}));
  EXPECT_TRUE(SameColor(Pixel(318, 528), {1, 0, 1, 1})) << "a placeholder is one world unit wide";
  EXPECT_EQ(cap.Count("sprites/test/absent"), 1);
  EXPECT_TRUE(renderer->IsPlaceholder(renderer->Texture("sprites/test/absent")));
}

// A picture is sized from its file's header and decoded only when first drawn; a file that turns out not
// to decode is reported then and shows as missing, at the size already given.
TEST_F(RenderTest, APictureIsDecodedWhenFirstDrawn) {
  const fs::path dir = fs::temp_directory_path() / ("spirebound-render-lazy-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sprites" / "lazy");
  auto save = [&](const char* file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    EXPECT_EQ(IMG_SavePNG(s, (dir / "sprites" / "lazy" / file).string().c_str()), 0);
    SDL_FreeSurface(s);
  };
  save("red.png", 40, 30);
  save("twice@2x.png", 50, 30);
  {  // a PNG's signature and header, then image data that does not inflate
    std::ifstream in(dir / "sprites" / "lazy" / "red.png", std::ios::binary);
    std::string head(33, '\0');
    in.read(head.data(), 33);
    std::ofstream(dir / "sprites" / "lazy" / "broken.png", std::ios::binary)
        << head << std::string("\0\0\0\x04IDATjunkjunk", 16);
  }
  engine.assets().AddRoot(dir.string());
  const int made = renderer->MadePictureCount();
  const TextureId red = renderer->Texture("sprites/lazy/red");
  const TextureId twice = renderer->Texture("sprites/lazy/twice");
  const TextureId broken = renderer->Texture("sprites/lazy/broken");
  EXPECT_EQ(renderer->TextureSize(red), Vec2(40, 30));
  EXPECT_EQ(renderer->TextureSize(twice), Vec2(25, 15)) << "a double-density picture reports half its texels";
  EXPECT_EQ(renderer->TextureSize(broken), Vec2(40, 30));
  EXPECT_FALSE(renderer->IsPlaceholder(broken));
  Draw();
  EXPECT_EQ(renderer->MadePictureCount(), made) << "sized, not drawn: nothing decoded";

  Console::Capture cap;
  renderer->AddOverlayPass([&](Renderer& r) {
    r.DrawSprite(red, Rect{100, 100, 40, 30});
    r.DrawSprite(twice, Rect{200, 100, 25, 15});
    r.DrawSprite(broken, Rect{300, 100, 40, 30});
  });
  Draw();
  Draw();
  EXPECT_EQ(renderer->MadePictureCount(), made + 2);
  EXPECT_TRUE(SameColor(Pixel(120, 115), kRed));
  EXPECT_TRUE(SameColor(Pixel(212, 107), kRed));
  EXPECT_TRUE(SameColor(Pixel(320, 115), {1, 0, 1, 1})) << "a picture that does not decode shows as missing";
  EXPECT_TRUE(renderer->IsPlaceholder(broken));
  EXPECT_EQ(renderer->TextureSize(broken), Vec2(40, 30)) << "at the size it was laid out at";
  EXPECT_EQ(cap.Count("broken.png"), 1);
  fs::remove_all(dir);
}

TEST_F(RenderTest, TextDrawsGlyphsWithOutlineAndReusesItsTexture) {
  auto* label = SceneObject::Create("Label")->AddComponent<TextRenderer>();
  label->text = "HELLO";
  label->fontSize = 0.6f;  // 60 px
  label->color = Color::White();
  label->outlineColor = kGreen;
  label->outlineWidth = 0.04f;  // 4 px
  Draw();
  int white = 0, green = 0;
  for (int x = 120; x < 420; ++x) {
    Color c = Pixel(x, 480);
    white += SameColor(c, Color::White()) ? 1 : 0;
    green += SameColor(c, kGreen) ? 1 : 0;
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(green, 10);
  EXPECT_TRUE(SameColor(Pixel(270, 380), kBackground)) << "nothing far above the line";

  Draw();
  Draw();
  EXPECT_EQ(renderer->TextCacheSize(), 1) << "the same text in the same style is one texture";
  label->text = "HELLO WORLD";
  Draw();
  EXPECT_EQ(renderer->TextCacheSize(), 2);
  renderer->SetTextCacheLifetime(0);
  Draw();
  EXPECT_EQ(renderer->TextCacheSize(), 1) << "the text no longer drawn is dropped, the one drawn is kept";
  int stillDrawn = 0;
  for (int x = 60; x < 480; ++x) stillDrawn += SameColor(Pixel(x, 480), Color::White()) ? 1 : 0;
  EXPECT_GT(stillDrawn, 20);

  TextStyle style;
  style.pixelSize = 60;
  EXPECT_GT(renderer->MeasureText("HELLO WORLD", style).x, renderer->MeasureText("HELLO", style).x);
  EXPECT_EQ(renderer->MeasureText("", style).x, 0);
}

// Layout measures labels every tick, also headless where no frame is drawn to age the cache: a run of many
// levels measured thousands of different numbers and kept a texture for each (hundreds of MiB). Between
// frames the cache keeps a bounded number of the most recently used texts, and those still measure the same.
TEST_F(RenderTest, TextsMeasuredBetweenFramesAreKeptToABoundedCache) {
  TextStyle style;
  style.pixelSize = 40;
  const Vec2 first = renderer->MeasureText("1", style);
  for (int i = 0; i < 5000; ++i) renderer->MeasureText(std::to_string(100000 + i), style);
  EXPECT_LT(renderer->TextCacheSize(), 1000);
  EXPECT_GT(renderer->TextCacheSize(), 100) << "the recent ones are kept";
  EXPECT_EQ(renderer->MeasureText("1", style).x, first.x);
  EXPECT_EQ(renderer->TextTextureCount(), 0) << "a text only measured holds no texture";
}

// A screen's labels come in many sizes, outlined and not, more than the renderer keeps fonts open for: each
// text measures and draws the same whatever came before it (a font reused at another size or outline width
// must not keep the last one's).
TEST_F(RenderTest, TextsInManySizesAndOutlinesMeasureTheSameInAnyOrder) {
  std::vector<TextStyle> styles;
  for (int i = 0; i < 14; ++i) {
    TextStyle style;
    style.pixelSize = 18.0f + 3 * i;
    style.outlinePx = i % 2 ? 3.0f : 0.0f;
    styles.push_back(style);
  }
  auto measureAll = [&](bool reversed) {
    std::vector<Vec2> sizes(styles.size());
    for (size_t k = 0; k < styles.size(); ++k) {
      const size_t i = reversed ? styles.size() - 1 - k : k;
      sizes[i] = renderer->MeasureText("SPIRE 42", styles[i]);
    }
    return sizes;
  };
  const std::vector<Vec2> inOrder = measureAll(false);
  renderer->SetFontPath(renderer->FontPath());  // the same font, every font and text let go
  const std::vector<Vec2> reversed = measureAll(true);
  for (size_t i = 0; i < styles.size(); ++i) {
    EXPECT_EQ(inOrder[i], reversed[i]) << "style " << i;
  }
}

// A measured text keeps its size alone; once drawn it gets its texture, at exactly the size measured, and
// wrapped and outlined texts measure as they draw.
TEST_F(RenderTest, MeasuredTextsHoldNoTextureUntilDrawnAndMeasureAsDrawn) {
  TextStyle style;
  style.pixelSize = 40;
  style.outlinePx = 3;
  style.outlineColor = kGreen;
  style.wrapWidth = 200;
  const std::string text = "A LONG LINE THAT WRAPS";
  const Vec2 measured = renderer->MeasureText(text, style);
  EXPECT_GT(measured.y, 80) << "wrapped onto several lines";
  EXPECT_EQ(renderer->TextTextureCount(), 0);
  Vec2 drawn;
  renderer->AddOverlayPass([&](Renderer& r) { drawn = r.DrawText(text, {270, 480}, style); });
  Draw();
  EXPECT_EQ(renderer->TextTextureCount(), 1);
  EXPECT_EQ(drawn, measured);
  EXPECT_EQ(renderer->MeasureText(text, style), measured);

  // While frames are being drawn, what is measured is about to be drawn: a text of several lines, sized only
  // by drawing it, gets its texture at once.
  renderer->MeasureText("MEASURED WHILE DRAWING", style);
  EXPECT_EQ(renderer->TextTextureCount(), 2);
}

// Best fit tries several sizes of a label and draws one of them: a text of one line is sized without being
// drawn, while frames are drawn too, at exactly the size it then draws at, whatever its size (past 64 px
// sizes go by steps), outline and wrap width (a line that fits its wrap width stays one line).
TEST_F(RenderTest, OneLineTextsAreSizedWithoutDrawingAtTheSizeTheyDraw) {
  Draw();
  struct Case {
    const char* text;
    float px, outline, wrap;
    TextAlign align;
  };
  const Case cases[] = {{"Spirebound", 48, 3, 0, TextAlign::Center},
                        {"Climb the towers. Save the princess.", 21, 0, 0, TextAlign::Left},
                        {"No thanks", 7, 1, 0, TextAlign::Center},
                        {"\xC3\x89t\xC3\xA9 \xC3\x80 l'\xC3\xAEle", 30, 4, 0, TextAlign::Right},
                        {" 100 ", 27, 2, 0, TextAlign::Center},
                        {"PLAY", 83, 5, 0, TextAlign::Center},
                        {"Take it into this level", 24, 3, 1000, TextAlign::Center},
                        {"Take it into this level", 24, 0, 400, TextAlign::Right},
                        {"Take it into this level", 24, 2, 400, TextAlign::Left},
                        {"Weapons", 18, 3, 120, TextAlign::Center}};
  std::vector<TextStyle> styles;
  std::vector<Vec2> measured;
  for (const Case& c : cases) {
    TextStyle style;
    style.pixelSize = c.px;
    style.outlinePx = c.outline;
    style.outlineColor = kGreen;
    style.wrapWidth = c.wrap;
    style.align = c.align;
    styles.push_back(style);
    measured.push_back(renderer->MeasureText(c.text, style));
  }
  EXPECT_EQ(renderer->TextTextureCount(), 0) << "a text of one line was drawn to be measured";
  std::vector<Vec2> drawn(styles.size());
  renderer->AddOverlayPass([&](Renderer& r) {
    for (size_t i = 0; i < styles.size(); ++i) drawn[i] = r.DrawText(cases[i].text, {270, 480}, styles[i]);
  });
  Draw();
  for (size_t i = 0; i < styles.size(); ++i) {
    EXPECT_GT(measured[i].x, 0) << cases[i].text;
    EXPECT_EQ(measured[i], drawn[i]) << cases[i].text;
  }
  EXPECT_EQ(renderer->TextTextureCount(), static_cast<int>(styles.size()));
}

TEST_F(RenderTest, OverlayPassesDrawOverTheSceneInRegistrationOrder) {
  Shape({0, 0, 0}, kRed, 1000);
  renderer->AddOverlayPass([](Renderer& r) { r.FillRect({200, 400, 140, 160}, kGreen, {-100, -100}); });
  Renderer::PassId top = renderer->AddOverlayPass([](Renderer& r) { r.FillRect({260, 470, 20, 20}, kBlue); });
  Draw();
  EXPECT_TRUE(SameColor(Pixel(230, 480), kGreen)) << "an overlay covers any scene sorting order";
  EXPECT_TRUE(SameColor(Pixel(270, 480), kBlue)) << "a later pass covers an earlier one";

  renderer->RemoveOverlayPass(top);
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270, 480), kGreen));
}

// A closed curtain (an opaque fill over the whole screen) hides everything under it: that is not drawn,
// but still prepared (a text under it gets its texture), and what lies over the fill is drawn as ever. A
// fill short of opaque or of the whole screen hides nothing.
TEST_F(RenderTest, AnOpaqueFillOverTheWholeScreenLeavesWhatItHidesUndrawnButPrepared) {
  Shape({0, 0, 0}, kRed);
  Shape({1, 1, 0}, kRed);
  Color cover = Color::Hex(0x1B1530);
  Rect coverRect{0, 0, 540, 960};
  renderer->AddOverlayPass([&](Renderer& r) {
    TextStyle style;
    style.pixelSize = 30;
    r.DrawText("UNDER", {270, 200}, style);
    r.FillRect(coverRect, cover, {10, 0});
    r.FillRect({260, 470, 20, 20}, kBlue, {20, 0});
  });
  Draw();
  EXPECT_EQ(renderer->LastFrameHiddenCount(), 3) << "two shapes and the text";
  EXPECT_TRUE(SameColor(Pixel(250, 480), cover));
  EXPECT_TRUE(SameColor(Pixel(270, 480), kBlue)) << "what lies over the fill is drawn";
  EXPECT_EQ(renderer->TextTextureCount(), 1) << "the text under it was prepared";

  struct Case {
    const char* what;
    float alpha;
    Rect rect;
  };
  for (const Case& c :
       {Case{"short of opaque", 0.9f, {0, 0, 540, 960}}, Case{"short of the screen", 1, {0, 1, 540, 959}}}) {
    SCOPED_TRACE(c.what);
    cover.a = c.alpha;
    coverRect = c.rect;
    Draw();
    EXPECT_EQ(renderer->LastFrameHiddenCount(), 0);
    EXPECT_TRUE(SameColor(Pixel(270, 480), kBlue));
  }
  cover.a = 0.9f;
  coverRect = {0, 0, 540, 960};
  Draw();
  EXPECT_FALSE(SameColor(Pixel(250, 480), Color::Hex(0x1B1530))) << "the red shows through a fill short of opaque";
}

// A picture read ahead on the renderer's thread draws exactly as one loaded when first drawn, however soon
// it is drawn; asking twice reads it once, and a name with no picture changes nothing.
TEST_F(RenderTest, APictureReadAheadDrawsAsOneLoadedWhenDrawn) {
  const std::string name = "sprites/ui/common/coin_big";
  renderer->Prefetch(name);
  renderer->Prefetch(name);
  renderer->Prefetch("sprites/no/such/picture");
  auto direct = SdlRenderer::Create(true, 540, 960);
  ASSERT_NE(direct, nullptr);
  for (SdlRenderer* r : {renderer, direct.get()})
    r->AddOverlayPass([name](Renderer& to) {
      TextureId t = to.Texture(name);
      Vec2 size = to.TextureSize(t);
      to.DrawSprite(t, Rect{100, 100, size.x, size.y});
    });
  Draw();
  direct->DrawFrame(engine);
  EXPECT_EQ(renderer->TextureSize(renderer->Texture(name)), direct->TextureSize(direct->Texture(name)));
  EXPECT_FALSE(renderer->IsPlaceholder(renderer->Texture(name)));
  int differing = 0, drawn = 0;
  for (int y = 100; y < 160; y += 3)
    for (int x = 100; x < 160; x += 3) {
      Color a = renderer->ReadPixel(x, y), b = direct->ReadPixel(x, y);
      differing += SameColor(a, b) ? 0 : 1;
      drawn += SameColor(a, kBackground) ? 0 : 1;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, 50) << "the picture is there";
}

// A picture without transparency (24-bit RGB) shows the pixels of its file, read ahead or loaded when drawn.
TEST_F(RenderTest, AnOpaquePictureShowsThePixelsOfItsFile) {
  const std::string name = "sprites/ui/loading/backdrop";
  int density = 1;
  const std::string path = engine.assets().ResolveImagePath(name, density);
  SDL_Surface* file = IMG_Load(path.c_str());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->format->Amask, 0u) << "the picture is meant to have no alpha";
  ASSERT_GE(file->w, 540);
  ASSERT_GE(file->h, 960);
  auto readAhead = SdlRenderer::Create(true, 540, 960);
  ASSERT_NE(readAhead, nullptr);
  readAhead->Prefetch(name);
  for (SdlRenderer* r : {renderer, readAhead.get()})
    r->AddOverlayPass([name](Renderer& to) {
      TextureId t = to.Texture(name);
      to.DrawSprite(t, Rect{0, 0, to.TextureSize(t).x, to.TextureSize(t).y});
    });
  Draw();
  readAhead->DrawFrame(engine);
  int differing = 0;
  for (int y = 5; y < 960; y += 97)
    for (int x = 3; x < 540; x += 53) {
      Uint8 red = 0, green = 0, blue = 0;
      Uint32 pixel = 0;
      std::memcpy(&pixel, static_cast<Uint8*>(file->pixels) + y * file->pitch + x * file->format->BytesPerPixel,
                  file->format->BytesPerPixel);
      SDL_GetRGB(pixel, file->format, &red, &green, &blue);
      const Color expected{red / 255.0f, green / 255.0f, blue / 255.0f, 1};
      for (SdlRenderer* r : {renderer, readAhead.get()}) differing += SameColor(r->ReadPixel(x, y), expected) ? 0 : 1;
    }
  SDL_FreeSurface(file);
  EXPECT_EQ(differing, 0);
}

// An opaque picture covers what is under it; faded, it still lets it show through, and unfaded again it
// covers it again (it is copied unblended only while unfaded).
TEST_F(RenderTest, AnOpaquePictureFadedLetsWhatIsUnderItShowThrough) {
  const std::string name = "sprites/ui/loading/backdrop";
  float alpha = 1;
  renderer->AddOverlayPass([name, &alpha](Renderer& to) {
    to.FillRect({0, 0, 540, 960}, kRed);
    TextureId t = to.Texture(name);
    to.DrawSprite(t, Rect{0, 0, to.TextureSize(t).x, to.TextureSize(t).y}, Color{1, 1, 1, alpha});
  });
  Draw();
  const Color covered = Pixel(270, 480);
  alpha = 0.5f;
  Draw();
  const Color faded = Pixel(270, 480);
  EXPECT_TRUE(SameColor(faded, Color{(1 + covered.r) / 2, covered.g / 2, covered.b / 2, 1}))
      << "half faded, half the red under it shows";
  alpha = 1;
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270, 480), covered)) << "unfaded, it covers the red again";
}

// Fills small and large, see-through and opaque, cover the same pixels for the same fractional rectangle
// and show the colour blended as much.
TEST_F(RenderTest, FillsOfAnySizeCoverTheirPixelsWithTheirColour) {
  struct Case {
    Rect rect;
    Color color;
    Color shown;  // over red
  } cases[] = {
      {{10.6f, 20.3f, 60.7f, 50.2f}, {0, 0, 1, 0.5f}, {0.5f, 0, 0.5f, 1}},
      {{10.6f, 20.3f, 400.7f, 700.2f}, {0, 0, 1, 0.5f}, {0.5f, 0, 0.5f, 1}},
      {{10.6f, 20.3f, 400.7f, 700.2f}, {0, 1, 0, 0.25f}, {0.75f, 0.25f, 0, 1}},
      {{10.6f, 20.3f, 400.7f, 700.2f}, kGreen, kGreen},
      {{-30.5f, -12.5f, 600, 1000}, {0, 0, 0, 0.7f}, {0.3f, 0, 0, 1}},
  };
  const Case* drawn = &cases[0];
  renderer->AddOverlayPass([&drawn](Renderer& to) {
    to.FillRect({0, 0, 540, 960}, kRed);
    to.FillRect(drawn->rect, drawn->color);
  });
  for (const Case& c : cases) {
    drawn = &c;
    Draw();
    // SDL cuts the fractions off: the fill covers [trunc(x), trunc(x) + trunc(w)) and the same down.
    const int x0 = std::max(0, static_cast<int>(c.rect.x)), y0 = std::max(0, static_cast<int>(c.rect.y));
    const int x1 = std::min(540, static_cast<int>(c.rect.x) + static_cast<int>(c.rect.w)) - 1;
    const int y1 = std::min(960, static_cast<int>(c.rect.y) + static_cast<int>(c.rect.h)) - 1;
    const std::string what = std::to_string(c.rect.w) + " wide, alpha " + std::to_string(c.color.a);
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}, {(x0 + x1) / 2, (y0 + y1) / 2}})
      EXPECT_TRUE(SameColor(Pixel(x, y), c.shown)) << what << " at (" << x << ", " << y << ")";
    for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y0}, {x0, y0 - 1}, {x0, y1 + 1}}) {
      if (x >= 0 && y >= 0 && x < 540 && y < 960) {
        EXPECT_TRUE(SameColor(Pixel(x, y), kRed)) << what << " outside, at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST_F(RenderTest, WithinAPassLayerThenOrderThenCallOrderDecide) {
  renderer->AddOverlayPass([](Renderer& r) {
    r.FillRect({0, 0, 100, 100}, kRed, {1, -50});    // top layer
    r.FillRect({0, 0, 100, 100}, kGreen, {0, 99});   // lower layer, however high the order
    r.FillRect({100, 0, 100, 100}, kGreen, {0, 2});  // higher order
    r.FillRect({100, 0, 100, 100}, kRed, {0, 1});    // lower order, called later
    r.FillRect({200, 0, 100, 100}, kRed, {0, 3});    // same key: the later call wins
    r.FillRect({200, 0, 100, 100}, kBlue, {0, 3});
    r.PushClipRect({0, 200, 150, 100});
    r.FillRect({0, 200, 540, 100}, Color::White());
    r.PopClipRect();
  });
  Draw();
  EXPECT_TRUE(SameColor(Pixel(50, 50), kRed));
  EXPECT_TRUE(SameColor(Pixel(150, 50), kGreen));
  EXPECT_TRUE(SameColor(Pixel(250, 50), kBlue));
  EXPECT_TRUE(SameColor(Pixel(100, 250), Color::White()));
  EXPECT_TRUE(SameColor(Pixel(200, 250), kBackground)) << "clipped";
}

// Large pictures turning frame after frame are turned by the renderer itself, not by SDL's triangles: they
// must show the same pixels as the copy made once the angle holds, follow every turn, and take the tint.
TEST_F(RenderTest, LargePicturesTurningEveryFrameShowTheirPixels) {
  SceneObject* o = SceneObject::Create("Sprite");
  o->transform().SetLocalScale({5, 5, 1});  // 200x100 px
  o->AddComponent<SpriteRenderer>()->SetSprite("sprites/test/two_tone");
  auto probes = [&](float degrees) {
    const Vec2 axis{std::cos(degrees * Mathf::Deg2Rad), -std::sin(degrees * Mathf::Deg2Rad)};
    const Vec2 across{-axis.y, axis.x};
    std::vector<Color> got;
    for (float along : {-85.0f, -15.0f, 15.0f, 85.0f, 115.0f}) {
      Vec2 p = Vec2{270, 480} + axis * along;
      got.push_back(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    Vec2 off = Vec2{270, 480} + across * 67;  // past the 50 px half height
    got.push_back(Pixel(static_cast<int>(off.x), static_cast<int>(off.y)));
    return got;
  };
  auto expectTwoTone = [&](const std::vector<Color>& got, Color red, const std::string& when) {
    const Color want[] = {red, red, kBlue, kBlue, kBackground, kBackground};
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SameColor(got[i], want[i])) << when << ", probe " << i;
  };

  o->transform().SetLocalEulerAngles({0, 0, 30});
  std::vector<Color> turnedHere;
  for (int frame = 0; frame < 24; ++frame) {  // turned here first, then from a copy made at the angle
    Draw();
    std::vector<Color> got = probes(30);
    if (frame == 0) turnedHere = got;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SameColor(got[i], turnedHere[i])) << "frame " << frame;
  }
  expectTwoTone(turnedHere, kRed, "at rest");

  for (int frame = 0; frame < 40; ++frame) {
    float degrees = 31.0f + 7.5f * static_cast<float>(frame);  // every frame a new angle, all the way round
    o->transform().SetLocalEulerAngles({0, 0, degrees});
    Draw();
    expectTwoTone(probes(degrees), kRed, "turning, frame " + std::to_string(frame));
  }
  o->transform().SetLocalEulerAngles({0, 0, 31.001f});  // a turn too small to see: the same turned pixels
  Draw();
  expectTwoTone(probes(31), kRed, "after an unseen turn");
  o->GetComponent<SpriteRenderer>()->color = {0.5f, 1, 1, 1};
  o->transform().SetLocalEulerAngles({0, 0, 200});
  Draw();
  expectTwoTone(probes(200), {0.5f, 0, 0, 1}, "tinted");
}

// Under a popup's full-screen dimming the frame keeps a still of what lies below once it holds for two
// frames, and draws it again as soon as what is below changes or moves.
TEST_F(RenderTest, WhatADimmingPopupCoversIsKeptUntilItChanges) {
  // Half black over the scene: a red square becomes half red, the background half its colour.
  auto dimmed = [](Color c) { return Color{c.r / 2, c.g / 2, c.b / 2, 1}; };
  ShapeRenderer* square = Shape({0, 0, 0}, kRed);  // screen 220..320 x 430..530
  float popupX = 100;
  float dimAlpha = 0.5f;
  renderer->AddOverlayPass([&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0, 0, 0, dimAlpha});
    r.FillRect({popupX, 100, 40, 40}, kGreen);  // the popup's own content, over the dimming
  });
  auto expectScene = [&](const char* when) {
    EXPECT_TRUE(SameColor(Pixel(270, 480), dimmed(kRed))) << when;
    EXPECT_TRUE(SameColor(Pixel(400, 480), dimmed(kBackground))) << when;
    EXPECT_TRUE(SameColor(Pixel(static_cast<int>(popupX) + 20, 120), kGreen)) << when;
    EXPECT_TRUE(SameColor(Pixel(static_cast<int>(popupX) - 5, 120), dimmed(kBackground))) << when;
  };
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop());
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop()) << "the second frame running takes the still";
  for (int frame = 0; frame < 3; ++frame) {
    popupX += 30;  // the popup animates over a still backdrop
    Draw();
    EXPECT_TRUE(renderer->LastFrameReusedBackdrop()) << "frame " << frame;
    expectScene("over the still");
  }

  // A sway of a few pixels under the dimming holds the still; a real move draws the scene again.
  square->transform().SetPosition({0.03f, 0, 0});
  Draw();
  EXPECT_TRUE(renderer->LastFrameReusedBackdrop()) << "3 px under the dimming";
  square->transform().SetPosition({1, 0, 0});  // screen 320..420
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop());
  EXPECT_TRUE(SameColor(Pixel(270, 480), dimmed(kBackground))) << "the square has left";
  EXPECT_TRUE(SameColor(Pixel(370, 480), dimmed(kRed)));

  // A change of colour below, or of the dimming itself, is drawn at once too.
  Draw();
  Draw();
  ASSERT_TRUE(renderer->LastFrameReusedBackdrop());
  square->color = kBlue;
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop());
  EXPECT_TRUE(SameColor(Pixel(370, 480), dimmed(kBlue)));
  Draw();
  Draw();
  dimAlpha = 0.75f;
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop());
  EXPECT_TRUE(SameColor(Pixel(370, 480), {0, 0, 0.25f, 1}));

  // Without a dimming fill there is no backdrop to keep.
  dimAlpha = 0;
  Draw();
  Draw();
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop());
  EXPECT_TRUE(SameColor(Pixel(370, 480), kBlue));
}

// A dimming that fades in over a scene that holds still: the backdrop changes every frame, the scene under
// it not, and it is copied from its last drawing, the fade shown as it is; what changes below is drawn anew.
TEST_F(RenderTest, ADimmingFadingOverAStillSceneShowsEachFadeOverTheSameScene) {
  ShapeRenderer* square = Shape({0, 0, 0}, kRed);  // screen 220..320 x 430..530
  float dimAlpha = 0.5f;
  renderer->AddOverlayPass([&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0, 0, 0, dimAlpha});
    r.FillRect({100, 100, 40, 40}, kGreen);
  });
  auto keep = [&](Color c) { return Color{c.r * (1 - dimAlpha), c.g * (1 - dimAlpha), c.b * (1 - dimAlpha), 1}; };
  Draw();
  int copied = 0;
  for (int frame = 0; frame < 8; ++frame) {
    dimAlpha = 0.5f + 0.05f * static_cast<float>(frame);
    Draw();
    EXPECT_FALSE(renderer->LastFrameReusedBackdrop()) << "the dimming changes every frame";
    if (renderer->LastFrameReusedSceneLayer()) ++copied;
    EXPECT_TRUE(SameColor(Pixel(270, 480), keep(kRed))) << "frame " << frame;
    EXPECT_TRUE(SameColor(Pixel(400, 480), keep(kBackground))) << "frame " << frame;
    EXPECT_TRUE(SameColor(Pixel(120, 120), kGreen)) << "frame " << frame;
  }
  EXPECT_GE(copied, 6) << "the scene comes from its last drawing";
  square->transform().SetPosition({1, 0, 0});  // screen 320..420
  dimAlpha = 0.8f;
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedSceneLayer());
  EXPECT_TRUE(SameColor(Pixel(270, 480), keep(kBackground))) << "the square has left";
  EXPECT_TRUE(SameColor(Pixel(370, 480), keep(kRed)));
  square->color = kBlue;
  dimAlpha = 0.7f;
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedSceneLayer());
  EXPECT_TRUE(SameColor(Pixel(370, 480), keep(kBlue)));
}

// A popup over a dimmed popup: while what lies between the two dimmings moves every frame, the still is
// taken at the first dimming and what lies over it is drawn every frame; a painted picture under a still is
// a change when it is painted again.
TEST_F(RenderTest, UnderTwoDimmingsTheStillStopsAtTheFirstWhenTheMiddleMoves) {
  auto dimmed = [](Color c) { return Color{c.r / 2, c.g / 2, c.b / 2, 1}; };
  Shape({0, 0, 0}, kRed);  // screen 220..320 x 430..530
  float middleX = 40;
  uint64_t paintedRevision = 1;
  Color painted = kGreen;
  renderer->AddOverlayPass([&](Renderer& r) {
    auto paint = [&](uint32_t* pixels, int pitch) {
      const uint32_t argb = 0xFF000000u | (uint32_t(painted.r * 255) << 16) | (uint32_t(painted.g * 255) << 8) |
                            uint32_t(painted.b * 255);
      for (int y = 0; y < 20; ++y) std::fill(pixels + y * pitch, pixels + y * pitch + 20, argb);
    };
    EXPECT_TRUE(r.DrawPainted(&paintedRevision, paintedRevision, 20, 20, {400, 700}, paint));
    r.FillRect({0, 0, 540, 960}, {0, 0, 0, 0.5f});
    r.FillRect({middleX, 100, 40, 40}, kGreen);  // the roulette, between the dimmings
    r.FillRect({0, 0, 540, 960}, {0, 0, 0, 0.5f});
    r.FillRect({200, 800, 40, 40}, kBlue);  // the prize, over both
  });
  auto expectFrame = [&](const char* when) {
    const Color twice = dimmed(dimmed(kRed));
    EXPECT_TRUE(SameColor(Pixel(270, 480), twice)) << when;
    EXPECT_TRUE(SameColor(Pixel(static_cast<int>(middleX) + 20, 120), dimmed(kGreen))) << when;
    EXPECT_TRUE(SameColor(Pixel(static_cast<int>(middleX) - 5, 120), dimmed(dimmed(kBackground)))) << when;
    EXPECT_TRUE(SameColor(Pixel(410, 710), dimmed(dimmed(painted)))) << when;
    EXPECT_TRUE(SameColor(Pixel(220, 820), kBlue)) << when;
  };
  int reused = 0;
  for (int frame = 0; frame < 6; ++frame) {
    middleX += 25;
    Draw();
    expectFrame(("the middle moving, frame " + std::to_string(frame)).c_str());
    if (renderer->LastFrameReusedBackdrop()) ++reused;
  }
  EXPECT_GE(reused, 3) << "the scene under the first dimming comes from a still";
  painted = Color::White();
  ++paintedRevision;
  Draw();
  EXPECT_FALSE(renderer->LastFrameReusedBackdrop()) << "painted again under the still";
  expectFrame("painted again");
  Draw();
  Draw();
  EXPECT_TRUE(renderer->LastFrameReusedBackdrop());
  expectFrame("a still again");
}

// A move of the camera under a dimming popup shows the scene from a picture drawn for the whole way as the
// view reaches it: every frame shows what live drawing would, through the move, while the camera rests after
// it, and live again once the picture has stayed its while, the view leaves the way or the dimming goes.
TEST_F(RenderTest, AMoveUnderADimmingPopupShowsTheSceneAsDrawnLive) {
  struct Square {
    Vec2 at;
    Color color;
  };
  std::vector<Square> squares;
  for (int i = 0; i < 14; ++i) {
    const Color colors[] = {kRed, kGreen, kBlue, {1, 1, 0, 1}};
    squares.push_back({{static_cast<float>(i) - 1.5f, (i % 3 - 1) * 1.7f}, colors[i % 4]});
    Shape({squares.back().at.x, squares.back().at.y, 0}, squares.back().color, 0, {0.6f, 0.6f});
  }
  float dimAlpha = 0.75f;
  renderer->AddOverlayPass([&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0, 0, 0, dimAlpha});
    r.FillRect({100, 100, 40, 40}, kGreen);  // the popup
  });
  // What live drawing shows at a spread of pixels, left out near the squares' edges (smoothed by scaling).
  auto expectLive = [&](const std::string& when) {
    const CameraView view = camera->View();
    const float keep = dimAlpha >= 1.0f / 255 ? 1 - dimAlpha : 1;
    int checked = 0;
    for (int y = 3; y < 960; y += 41) {
      for (int x = 3; x < 540; x += 29) {
        if (x >= 95 && x < 145 && y >= 95 && y < 145) continue;  // the popup
        const Vec2 w = view.ToWorld({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        const float margin = 2.5f / view.pixelsPerUnit;
        Color want = kBackground;
        bool edge = false;
        for (const Square& s : squares) {
          const float dx = std::fabs(w.x - s.at.x), dy = std::fabs(w.y - s.at.y);
          if (dx < 0.3f - margin && dy < 0.3f - margin)
            want = s.color;
          else if (dx < 0.3f + margin && dy < 0.3f + margin)
            edge = true;
        }
        if (edge) continue;
        ++checked;
        const Color got = Pixel(x, y);
        ASSERT_TRUE(SameColor(got, {want.r * keep, want.g * keep, want.b * keep, 1}))
            << when << " at (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(checked, 300) << when;
  };
  Draw();
  Draw();
  ASSERT_FALSE(renderer->LastFrameShowedTravelPicture()) << "the camera rests";

  const Vec2 from{0, 0}, to{8.5f, 0.6f};
  const float fromSize = 4.8f, toSize = 6.1f;
  auto travel = [&](Vec2 a, float sizeA, Vec2 b, float sizeB, int frames, const char* name) {
    camera->BeginTravel(a, sizeA, b, sizeB);
    for (int f = 1; f <= frames; ++f) {
      const float t = static_cast<float>(f) / static_cast<float>(frames);
      const float eased = 0.5f - 0.5f * std::cos(t * 3.14159265f);
      const Vec2 at = a + (b - a) * eased;
      camera->transform().SetPosition({at.x, at.y, -10});
      camera->orthographicSize = sizeA + (sizeB - sizeA) * eased;
      Draw();
      EXPECT_TRUE(renderer->LastFrameShowedTravelPicture()) << name << ", frame " << f;
      expectLive(std::string(name) + ", frame " + std::to_string(f));
    }
    camera->EndTravel();
  };
  travel(from, fromSize, to, toSize, 40, "out");
  // At rest the picture stays a while, then the scene is drawn live again. A jump meanwhile to a view the
  // move never showed (the picture's top-left corner) shows it as drawn live too.
  int held = 0;
  for (int f = 0; f < 90; ++f) {
    if (f == 5) {
      camera->transform().SetPosition({0, 0.6f + toSize - fromSize, -10});
      camera->orthographicSize = fromSize;
    }
    Draw();
    if (renderer->LastFrameShowedTravelPicture()) ++held;
    expectLive("at rest, frame " + std::to_string(f));
  }
  EXPECT_GT(held, 10);
  EXPECT_LT(held, 90);
  EXPECT_FALSE(renderer->LastFrameShowedTravelPicture());

  // The way back, within the same picture; a shake that leaves the way is drawn live.
  travel(to, toSize, from, fromSize, 30, "back");
  camera->BeginTravel(from, fromSize, to, toSize);
  camera->transform().SetPosition({0.05f, -9, -10});
  Draw();
  EXPECT_FALSE(renderer->LastFrameShowedTravelPicture()) << "a view off the way";
  expectLive("a view off the way");

  // Without the dimming the scene is live from the next frame.
  camera->transform().SetPosition({1, 0, -10});
  Draw();
  camera->transform().SetPosition({1.5f, 0, -10});
  Draw();
  ASSERT_TRUE(renderer->LastFrameShowedTravelPicture());
  dimAlpha = 0;
  Draw();
  camera->transform().SetPosition({2, 0, -10});
  Draw();
  EXPECT_FALSE(renderer->LastFrameShowedTravelPicture());
  expectLive("without the dimming");
}

TEST_F(RenderTest, ScreenshotHoldsTheLastFrame) {
  // A folder of this run's own, so suites running side by side do not overwrite each other's picture.
  fs::path dir = fs::temp_directory_path() / ("spirebound-render-shot-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ShapeRenderer* red = Shape({1, 2, 0}, kRed);
  Draw();
  ASSERT_TRUE(renderer->SaveScreenshot((dir / "shot.png").string()));

  AssetDatabase::ImageSize size = AssetDatabase::ImageSize{};
  engine.assets().AddRoot(dir.string());
  size = engine.assets().PngSize("shot");
  EXPECT_EQ(size.width, 540);
  EXPECT_EQ(size.height, 960);

  // Read the picture back as a texture and draw it over an empty scene: the same pixels come back.
  SceneObject::DestroyImmediate(red->gameObject());
  TextureId shot = renderer->Texture("shot");
  ASSERT_FALSE(renderer->IsPlaceholder(shot));
  renderer->AddOverlayPass([shot](Renderer& r) { r.DrawSprite(shot, Rect{0, 0, 540, 960}); });
  Draw();
  EXPECT_TRUE(SameColor(Pixel(370, 280), kRed));
  EXPECT_TRUE(SameColor(Pixel(10, 10), kBackground));
  fs::remove_all(dir);

  auto fresh = SdlRenderer::Create(true, 540, 960);
  ASSERT_NE(fresh, nullptr);
  Console::Capture cap;
  EXPECT_FALSE(fresh->SaveScreenshot((dir / "never.png").string())) << "nothing drawn yet";
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no frame"));
}

TEST_F(RenderTest, CameraConversionsRoundTrip) {
  camera->transform().SetPosition({3, -2, -10});
  camera->orthographicSize = 7;
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -2, 0}, Vec3{-4.25f, 6.5f, 0}, Vec3{10, -9, 0}}) {
    Vec3 s = camera->WorldToScreenPoint(p);
    EXPECT_FLOAT_EQ(s.z, 10);
    Vec3 back = camera->ScreenToWorldPoint(s.xy());
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    Vec3 vp = camera->WorldToViewportPoint(p);
    Vec3 fromVp = camera->ViewportToWorldPoint(vp);
    EXPECT_NEAR(fromVp.x, p.x, 1e-4f);
    EXPECT_NEAR(fromVp.y, p.y, 1e-4f);
  }
  Vec3 centre = camera->WorldToViewportPoint({3, -2, 5});
  EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(centre.z, 15);
  Vec3 topEdge = camera->WorldToViewportPoint({3, 5, 0});
  EXPECT_NEAR(topEdge.y, 1, 1e-6f) << "viewport y grows upwards, orthographicSize is half the height";
  EXPECT_NEAR(camera->WorldToScreenPoint({3, 5, 0}).y, 0, 1e-3f) << "screen y grows downwards";

  Ray ray = camera->ScreenPointToRay({0, 960});
  EXPECT_NEAR(ray.origin.x, 3 - 7 * 540.0f / 960.0f, 1e-4f);
  EXPECT_NEAR(ray.origin.y, -9, 1e-4f);
  EXPECT_FLOAT_EQ(ray.origin.z, -10);
  EXPECT_GT(ray.direction.z, 0);
}

TEST_F(RenderTest, MainCameraPrefersTheTagAndNoCameraLeavesTheClearColour) {
  SceneObject* other = SceneObject::Create("Other Camera");
  auto* untagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), untagged);
  untagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  Shape({0, 0, 0}, kRed);
  renderer->SetClearColor(kBlue);
  Draw();
  EXPECT_TRUE(SameColor(Pixel(270, 480), kBlue)) << "no camera: nothing but the clear colour";
}

TEST_F(RenderTest, ScreenKeepsNineBySixteenInAnyWindow) {
  struct Case {
    int w, h;
    Vec2 screen;
  };
  for (Case c : {Case{1000, 960, {540, 960}}, Case{540, 1200, {540, 960}}, Case{720, 1280, {720, 1280}}}) {
    renderer->SetWindowSize(c.w, c.h);
    EXPECT_EQ(renderer->ScreenSize(), c.screen) << c.w << "x" << c.h;
  }
  Shape({0, 0, 0}, kRed);
  Draw();
  // 1280 px over 9.6 units: a one-unit square is 133 px wide, centred on (360, 640).
  EXPECT_TRUE(SameColor(Pixel(360 + 64, 640), kRed));
  EXPECT_TRUE(SameColor(Pixel(360 + 70, 640), kBackground));
  EXPECT_EQ(camera->ScreenToWorldPoint(Vec2{360, 640}), Vec3(0, 0, 0));
}

TEST_F(RenderTest, AuthoredFieldsAreRead) {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  camera->SetEnabled(false);
  auto node = nlohmann::json::parse(R"({
    "name": "Root",
    "children": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#102030"}]},
      {"name": "Dot", "position": [-1, 0, 0],
       "components": [{"type": "ShapeRenderer", "shape": "Circle", "size": [1, 1], "color": [0, 1, 0],
                       "sortingOrder": 3}]},
      {"name": "Under", "position": [-1, 0, 0],
       "components": [{"type": "ShapeRenderer", "size": {"x": 2, "y": 2}, "color": "#0000FFFF"}]},
      {"name": "Flag", "position": [2, 0, 0],
       "components": [{"type": "SpriteRenderer", "sprite": "sprites/test/two_tone", "flipX": true}]}
    ]})");
  ASSERT_NE(BuildNode(node, nullptr), nullptr);
  Draw();
  // 9.6 half-height: 50 px per unit, the origin at (270, 480).
  EXPECT_TRUE(SameColor(Pixel(5, 5), Color::Hex(0x102030)));
  EXPECT_TRUE(SameColor(Pixel(220, 480), kGreen)) << "the circle sorts over the square";
  EXPECT_TRUE(SameColor(Pixel(185, 480), kBlue)) << "outside the circle, inside the square";
  EXPECT_TRUE(SameColor(Pixel(365, 480), kBlue)) << "flipped: blue on the left (the sprite is 20x10 px here)";
  EXPECT_TRUE(SameColor(Pixel(375, 480), kRed));
}

// Headless frames never reach a screen: no OpenGL driver is loaded for them (it cost 100 ms and tens of MiB).
TEST(HeadlessRenderer, LoadsNoOpenGlDriver) {
  auto r = SdlRenderer::Create(true, 540, 960);
  ASSERT_NE(r, nullptr);
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps.good());
  std::string line;
  while (std::getline(maps, line))
    for (const char* gl : {"libGL", "libEGL", "_dri.so", "libgallium"})
      EXPECT_EQ(line.find(gl), std::string::npos) << line;
}

// A renderer for a window (on the tests' video driver, the offscreen one) under an engine, and a frame of it.
struct WindowRenderer : ::testing::Test {
  void SetUp() override {
    auto made = SdlRenderer::Create(false, 540, 960);
    ASSERT_NE(made, nullptr);
    renderer = made.get();
    engine.SetRenderer(std::move(made));
  }
  void draw() {
    engine.RequestDraw();
    engine.Tick(1 / 60.0f);
  }
  Engine engine;
  SdlRenderer* renderer = nullptr;
};

// In a window a frame that would show what the window already shows is neither drawn nor presented; any
// change is drawn at once, and the last frame can still be read back.
TEST_F(WindowRenderer, DrawsOnlyWhenSomethingChanged) {
  renderer->SetClearColor(Color::Black());
  float x = 100;
  Color color = kRed;
  renderer->AddOverlayPass([&](Renderer& r) { r.FillRect({x, 100, 50, 50}, color); });
  draw();
  EXPECT_FALSE(renderer->LastFrameUnchanged()) << "the first frame is always drawn";
  draw();
  EXPECT_TRUE(renderer->LastFrameUnchanged());
  EXPECT_TRUE(SameColor(renderer->ReadPixel(120, 120), kRed)) << "the frame shown is still there to read";
  x = 300;
  draw();
  EXPECT_FALSE(renderer->LastFrameUnchanged());
  EXPECT_TRUE(SameColor(renderer->ReadPixel(120, 120), Color::Black()));
  EXPECT_TRUE(SameColor(renderer->ReadPixel(320, 120), kRed));
  color = kBlue;
  draw();
  EXPECT_FALSE(renderer->LastFrameUnchanged());
  EXPECT_TRUE(SameColor(renderer->ReadPixel(320, 120), kBlue));
  renderer->SetWindowSize(360, 640);  // a new frame texture: drawn again even though nothing moved
  draw();
  EXPECT_FALSE(renderer->LastFrameUnchanged());
  draw();
  EXPECT_TRUE(renderer->LastFrameUnchanged());
}

// What the window itself shows after a present: the frame where it fills the window, and black bars beside
// it where the window is wider than 9:16, also after the bars go again.
TEST_F(WindowRenderer, TheWindowShowsTheFrameAndBlackBars) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  for (Uint32 id = 2; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  Color fill = kRed;
  renderer->AddOverlayPass([&](Renderer& r) { r.FillRect({0, 0, 540, 960}, fill); });
  auto shown = [&](int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    EXPECT_NE(s, nullptr);
    if (!s) return Color::Clear();
    Uint32 px = 0;
    std::memcpy(&px, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1};
  };
  draw();
  EXPECT_TRUE(SameColor(shown(5, 5), kRed));
  EXPECT_TRUE(SameColor(shown(534, 954), kRed));
  renderer->SetWindowSize(800, 900);  // the frame is 506 x 900 in the middle, bars of 147 px each side
  fill = kBlue;
  draw();
  EXPECT_TRUE(SameColor(shown(400, 450), kBlue));
  EXPECT_TRUE(SameColor(shown(100, 450), Color::Black())) << "the left bar";
  EXPECT_TRUE(SameColor(shown(700, 450), Color::Black())) << "the right bar";
  renderer->SetWindowSize(540, 960);
  fill = kGreen;
  draw();
  EXPECT_TRUE(SameColor(shown(5, 5), kGreen)) << "no bar left over where the frame fills the window again";
  EXPECT_TRUE(SameColor(shown(534, 480), kGreen));
}

// Under a dimming popup whose kept backdrop still holds, the window shows the backdrop: a sway beneath it
// changes nothing shown, so nothing is drawn; the popup moving, or a real move beneath, is drawn.
TEST_F(WindowRenderer, ASwayUnderAStillBackdropDrawsNothing) {
  renderer->SetClearColor(Color::Black());
  float swayX = 200, popupX = 100;
  renderer->AddOverlayPass([&](Renderer& r) {
    r.FillRect({swayX, 400, 80, 80}, kRed);
    r.FillRect({0, 0, 540, 960}, {0, 0, 0, 0.5f});
    r.FillRect({popupX, 100, 40, 40}, kGreen);
  });
  for (int i = 0; i < 3; ++i) {
    swayX += 1;  // a moving frame is drawn: the second keeps the backdrop, the third shows it
    draw();
  }
  ASSERT_TRUE(renderer->LastFrameReusedBackdrop());
  for (int frame = 0; frame < 4; ++frame) {
    swayX += 1;
    draw();
    EXPECT_TRUE(renderer->LastFrameUnchanged()) << "a 1 px sway under the dimming, frame " << frame;
  }
  popupX += 30;
  draw();
  EXPECT_FALSE(renderer->LastFrameUnchanged()) << "the popup moved";
  EXPECT_TRUE(SameColor(renderer->ReadPixel(150, 120), kGreen));
  swayX += 100;
  draw();
  EXPECT_FALSE(renderer->LastFrameUnchanged()) << "a real move under the dimming";
  EXPECT_TRUE(SameColor(renderer->ReadPixel(350, 440), {0.5f, 0, 0, 1}));
}

TEST(CameraWithoutRenderer, UsesTheEngineScreenSize) {
  Engine engine;
  auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 4.8f;
  EXPECT_EQ(cam->ScreenSize(), Vec2(540, 960));
  Vec3 s = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(s.x, 370, 1e-3f);
  EXPECT_NEAR(s.y, 380, 1e-3f);
}
