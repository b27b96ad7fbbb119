// The UI as drawn by the offscreen renderer: fills colour exactly their part, textures follow their fills,
// nine-slice borders keep their size, canvases and siblings stack in order, groups fade, texts align and
// best fit shrinks a text into its rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace {

using UiTest::DrawFixture;
using UiTest::SameColor;

constexpr Color kWhite = Color::White();
constexpr Color kBlack = Color::Black();
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class UiDrawTest : public DrawFixture {
 public:
  Image* MakeImage(const std::string& name, Vec2 size, Vec2 position = {}, SceneObject* parent = nullptr) {
    RectTransform* rt = Box(name, size, position, parent);
    return rt->gameObject()->AddComponent<Image>();
  }
};

TEST_F(UiDrawTest, FilledImagesColourOnlyTheirFilledPart) {
  // A 600×80 bar (screen x 45–495, y 450–510) and a 400×400 square (screen 120–420 × 330–630), both white.
  struct Case {
    const char* name;
    bool bar;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vec2> lit, dark;
  };
  using M = Image::FillMethod;
  const Case cases[] = {
      {"half bar from the left",
       true,
       M::Horizontal,
       Image::OriginLeft,
       true,
       0.5f,
       {{50, 480}, {265, 480}},
       {{276, 480}, {490, 480}}},
      {"half bar from the right",
       true,
       M::Horizontal,
       Image::OriginRight,
       true,
       0.5f,
       {{276, 480}, {490, 480}},
       {{50, 480}, {265, 480}}},
      {"empty bar", true, M::Horizontal, Image::OriginLeft, true, 0, {}, {{50, 480}, {490, 480}}},
      {"quarter from the bottom",
       false,
       M::Vertical,
       Image::OriginBottom,
       true,
       0.25f,
       {{270, 620}, {130, 560}},
       {{270, 545}, {270, 340}}},
      {"quarter from the top",
       false,
       M::Vertical,
       Image::OriginTop,
       true,
       0.25f,
       {{270, 340}, {410, 400}},
       {{270, 415}, {270, 620}}},
      {"radial quarter from the top, clockwise",
       false,
       M::Radial360,
       Image::Origin360Top,
       true,
       0.25f,
       {{345, 405}, {400, 340}},
       {{195, 405}, {345, 555}, {195, 555}}},
      {"radial quarter from the top, anticlockwise",
       false,
       M::Radial360,
       Image::Origin360Top,
       false,
       0.25f,
       {{195, 405}},
       {{345, 405}, {345, 555}, {195, 555}}},
      {"radial half from the bottom, clockwise",
       false,
       M::Radial360,
       Image::Origin360Bottom,
       true,
       0.5f,
       {{195, 405}, {195, 555}},
       {{345, 405}, {345, 555}}},
      {"radial three quarters from the right, clockwise",
       false,
       M::Radial360,
       Image::Origin360Right,
       true,
       0.75f,
       {{345, 555}, {195, 555}, {195, 405}},
       {{345, 405}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image* image = c.bar ? MakeImage("Bar", {600, 80}) : MakeImage("Square", {400, 400});
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    Draw();
    for (Vec2 p : c.lit) EXPECT_TRUE(SameColor(Pixel(p), kWhite)) << p.x << ", " << p.y;
    for (Vec2 p : c.dark) EXPECT_TRUE(SameColor(Pixel(p), kBlack)) << p.x << ", " << p.y;
    SceneObject::DestroyImmediate(image->gameObject());
  }
}

TEST_F(UiDrawTest, AFilledSpriteShowsTheMatchingPartOfItsTexture) {
  // two_tone is red on its left half and blue on its right: half filled, the bar is red to its fill edge.
  Image* bar = MakeImage("Bar", {600, 80});
  bar->SetSprite("sprites/test/two_tone");
  bar->type = Image::Type::Filled;
  bar->SetFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(SameColor(Pixel({60, 480}), kRed));
  EXPECT_TRUE(SameColor(Pixel({255, 480}), kRed));
  EXPECT_TRUE(SameColor(Pixel({285, 480}), kBlack));
  bar->fillOrigin = Image::OriginRight;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({285, 480}), kBlue));
  EXPECT_TRUE(SameColor(Pixel({255, 480}), kBlack));
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBordersAtTheirSize) {
  // A 400-unit-wide rectangle (screen x 120–420): a 20-pixel left border keeps the red part 20 units wide and
  // stretches the rest, where a simple image would be red over its whole left half.
  Image* panel = MakeImage("Panel", {400, 80});
  panel->SetSprite("sprites/test/two_tone");
  panel->type = Image::Type::Sliced;
  panel->border = {20, 0, 0, 0};
  Draw();
  EXPECT_TRUE(SameColor(Pixel({125, 480}), kRed));
  EXPECT_TRUE(SameColor(Pixel({200, 480}), kBlue));
  EXPECT_TRUE(SameColor(Pixel({415, 480}), kBlue));
  panel->type = Image::Type::Simple;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({200, 480}), kRed));
  // Borders wider than the rectangle shrink in proportion: 20 + 20 pixels into 20 units.
  panel->type = Image::Type::Sliced;
  panel->border = {20, 0, 20, 0};
  panel->rectTransform()->sizeDelta = {20, 80};  // screen x 262.5–277.5
  Draw();
  EXPECT_TRUE(SameColor(Pixel({265, 480}), kRed));
  EXPECT_TRUE(SameColor(Pixel({275, 480}), kBlue));
}

TEST_F(UiDrawTest, SlicedCellsMeetWithoutGapsWherePixelsFallBetween) {
  // Upright, the nine cells are drawn one by one; placed across pixel boundaries, they still cover the
  // rectangle (screen x 201.5–354, y 445.4–506.7) without a seam, drawn anew and from the kept copies.
  Image* panel = MakeImage("Panel", {203.3f, 81.7f}, {10.37f, 5.21f});
  panel->SetSprite("sprites/test/two_tone");
  panel->type = Image::Type::Sliced;
  panel->border = {10, 5, 10, 5};
  for (int frame = 0; frame < 3; ++frame) {
    Draw();
    int holes = 0;
    for (int y = 447; y <= 505; ++y)
      for (int x = 203; x <= 352; ++x) holes += SameColor(Pixel({x + 0.5f, y + 0.5f}), kBlack);
    EXPECT_EQ(holes, 0) << "frame " << frame;
    EXPECT_TRUE(SameColor(Pixel({204, 476}), kRed)) << "frame " << frame;
    EXPECT_TRUE(SameColor(Pixel({351, 476}), kBlue)) << "frame " << frame;
    EXPECT_TRUE(SameColor(Pixel({200, 476}), kBlack)) << "frame " << frame;
  }
}

TEST_F(UiDrawTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  Image* pic = MakeImage("Picture", {400, 400});  // screen 120–420 × 330–630
  pic->SetSprite("sprites/test/two_tone");        // 2:1, so 400×200 in the middle
  pic->preserveAspect = true;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({200, 480}), kRed));
  EXPECT_TRUE(SameColor(Pixel({340, 480}), kBlue));
  EXPECT_TRUE(SameColor(Pixel({270, 350}), kBlack));
  EXPECT_TRUE(SameColor(Pixel({270, 610}), kBlack));
}

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderAndSiblingsInTreeOrder) {
  SceneObject* low = UiTemplates::CreateCanvas("Low", 0);
  SceneObject* high = UiTemplates::CreateCanvas("High", 1);
  Image* blue = MakeImage("Blue", {200, 200}, {}, low);
  blue->color = kBlue;
  Image* red = MakeImage("Red", {200, 200}, {}, high);
  red->color = kRed;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 480}), kRed));
  high->GetComponent<Canvas>()->sortingOrder = -1;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 480}), kBlue));

  // Within one canvas, the later sibling covers the earlier; a parent lies under its children.
  Image* parent = MakeImage("Parent", {300, 300}, {0, 400});  // screen centre (270, 180)
  parent->color = kWhite;
  Image* a = MakeImage("A", {100, 100}, {}, parent->gameObject());
  a->color = kRed;
  Image* b = MakeImage("B", {100, 100}, {}, parent->gameObject());
  b->color = kBlue;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 180}), kBlue));
  EXPECT_TRUE(SameColor(Pixel({170, 180}), kWhite));
  b->rectTransform()->SetAsFirstSibling();
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 180}), kRed));
}

TEST_F(UiDrawTest, ACanvasDrawnByItsOwnerIsLeftOutOfTheUiPass) {
  Image* image = MakeImage("Panel", {200, 200});
  image->color = kRed;
  MainCanvas()->drawnByOwner = true;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 480}), kBlack));
  Canvas* canvas = MainCanvas();
  renderer->AddOverlayPass([canvas](Renderer& r) { canvas->Draw(r); });
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 480}), kRed));
}

TEST_F(UiDrawTest, GroupsFadeTheirSubtreeAndTurnedNodesDrawTurned) {
  RectTransform* holder = Box("Holder", {720, 1280});
  CanvasGroup* group = holder->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  MakeImage("Bar", {600, 80}, {}, holder->gameObject());
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 480}), {0.5f, 0.5f, 0.5f, 1}, 3.0f / 255));
  group->alpha = 0;
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 480}), kBlack));
  group->alpha = 1;
  // A quarter turn stands the bar up.
  holder->transform().SetLocalEulerAngles({0, 0, 90});
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 300}), kWhite));
  EXPECT_TRUE(SameColor(Pixel({100, 480}), kBlack));
}

TEST_F(UiDrawTest, ParticlesDrawWhereTheyAre) {
  RectTransform* node = Box("Effect", {10, 10}, {0, 200});  // pivot at screen (270, 330)
  auto* fx = node->gameObject()->AddComponent<UIParticleSystem>();
  fx->speedMin = fx->speedMax = 0;
  fx->startSize = fx->endSize = 40;
  fx->startColor = fx->endColor = kRed;
  fx->lifetimeMin = fx->lifetimeMax = 5;
  fx->burstCount = 1;
  fx->Play();
  Draw();
  EXPECT_TRUE(SameColor(Pixel({270, 330}), kRed));
  EXPECT_TRUE(SameColor(Pixel({270, 370}), kBlack));
}

// Extent of the lit pixels along one screen row or column, within [from, to).
struct Extent {
  int first = -1, last = -1;
};
Extent Scan(SdlRenderer& r, bool row, int at, int from, int to) {
  Extent e;
  for (int i = from; i < to; ++i) {
    Color c = row ? r.ReadPixel(i, at) : r.ReadPixel(at, i);
    if (c.r + c.g + c.b > 1.5f) {
      if (e.first < 0) e.first = i;
      e.last = i;
    }
  }
  return e;
}

TEST_F(UiDrawTest, TextLinesUpAtItsAlignment) {
  // A 600×400 rectangle: screen x 45–495, y 330–630; a solid block glyph makes the ink easy to find.
  RectTransform* rt = Box("Label", {600, 400});
  Text* text = rt->gameObject()->AddComponent<Text>();
  text->text = "\xE2\x96\x88\xE2\x96\x88";
  text->fontSize = 60;
  struct Case {
    TextAnchor anchor;
    bool row;  // scan a row (horizontal placement) or a column (vertical placement)
    int at;
    int expectFirst, expectLast;  // -1: no claim
  };
  const Case cases[] = {
      {TextAnchor::MiddleLeft, true, 480, 45, -1},    {TextAnchor::MiddleRight, true, 480, -1, 495},
      {TextAnchor::UpperCenter, false, 270, 330, -1}, {TextAnchor::LowerCenter, false, 270, -1, 630},
      {TextAnchor::MiddleCenter, true, 480, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    text->alignment = c.anchor;
    Draw();
    Extent e = c.row ? Scan(*renderer, true, c.at, 45, 495) : Scan(*renderer, false, c.at, 330, 630);
    ASSERT_GE(e.first, 0);
    if (c.expectFirst >= 0) {
      EXPECT_NEAR(e.first, c.expectFirst, 12);
    }
    if (c.expectLast >= 0) {
      EXPECT_NEAR(e.last, c.expectLast, 12);
    }
    if (c.expectFirst < 0 && c.expectLast < 0) {
      EXPECT_NEAR((e.first + e.last) / 2.0, 270, 4);
    }
    // Whatever the alignment, the ink stays inside the rectangle.
    EXPECT_GE(e.first, c.row ? 45 : 330);
    EXPECT_LE(e.last, c.row ? 495 : 630);
  }
}

// A text on a panel popping in is drawn from a few sizes, scaled to the size it shows at each frame, and
// once the panel rests it shows at its own size what a text never scaled shows.
TEST_F(UiDrawTest, ATextPoppingInIsDrawnFromAFewSizesAndRestsAtItsOwn) {
  auto label = [this](const char* name) {
    RectTransform* panel = Box(name, {600, 400});
    RectTransform* rt = Box("Label", {600, 400}, {}, panel->gameObject());
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->text = "\xE2\x96\x88\xE2\x96\x88";
    text->fontSize = 60;
    return panel->gameObject();
  };
  SceneObject* popping = label("Popping");
  SceneObject* still = label("Still");
  still->SetActive(false);
  const int before = renderer->TextTextureCount();
  std::vector<std::pair<float, int>> widths;  // scale, width of the ink
  for (int frame = 0; frame <= 30; ++frame) {
    const float scale = 0.1f + 0.9f * static_cast<float>(frame) / 30;
    popping->transform().SetLocalScale({scale, scale, 1});
    Draw();
    Extent e = Scan(*renderer, true, 480, 0, 540);
    ASSERT_GE(e.first, 0) << "frame " << frame;
    EXPECT_NEAR((e.first + e.last) / 2.0, 270, 3) << "frame " << frame;
    widths.emplace_back(scale, e.last - e.first + 1);
  }
  EXPECT_LE(renderer->TextTextureCount() - before, 8) << "a few sizes, not one a frame";
  Draw();  // at rest: drawn at its own size
  const Extent rested = Scan(*renderer, true, 480, 0, 540);
  for (const auto& [scale, width] : widths)
    EXPECT_NEAR(width, scale * static_cast<float>(rested.last - rested.first + 1), 3) << "at scale " << scale;

  popping->SetActive(false);
  still->SetActive(true);
  Draw();
  const Extent reference = Scan(*renderer, true, 480, 0, 540);
  EXPECT_EQ(rested.first, reference.first);
  EXPECT_EQ(rested.last, reference.last);
}

// A panel reopened after its texts' drawings have gone pops in again, overshooting its size by a tenth
// (the ease every popup opens with): its text is drawn once, at the size it rests at, which serves the
// whole pop-in, the overshoot included. In the first frame, at a seventh of its size, the text is too
// small to read and waits for the next frame.
TEST_F(UiDrawTest, AReopenedPanelPoppingInDrawsItsTextOnceAtTheSizeItRestsAt) {
  RectTransform* panel = Box("Panel", {600, 400});
  RectTransform* rt = Box("Label", {600, 400}, {}, panel->gameObject());
  Text* text = rt->gameObject()->AddComponent<Text>();
  text->text = "Level Failed";
  text->fontSize = 60;
  Draw();
  Draw();
  const size_t atRest = renderer->TextTexturePixels();
  ASSERT_GT(atRest, 0u);
  panel->gameObject()->SetActive(false);
  renderer->SetTextCacheLifetime(0);
  Draw();
  renderer->SetTextCacheLifetime(60);
  ASSERT_EQ(renderer->TextTexturePixels(), 0u) << "the drawings have gone";

  panel->gameObject()->SetActive(true);
  for (int frame = 1; frame <= 30; ++frame) {
    const float t = static_cast<float>(frame) / 30 - 1;
    const float scale = 1 + 2.70158f * t * t * t + 1.70158f * t * t;  // eased out past 1 and back
    panel->transform().SetLocalScale({scale, scale, 1});
    Draw();
    if (frame == 1) {
      EXPECT_EQ(renderer->TextTextureCount(), 0) << "at " << scale << " of its size";
      continue;
    }
    ASSERT_EQ(renderer->TextTextureCount(), 1) << "frame " << frame;
    EXPECT_EQ(renderer->TextTexturePixels(), atRest) << "frame " << frame;
  }
  Draw();
  EXPECT_EQ(renderer->TextTexturePixels(), atRest);
  // Its drawing made, the text shows at any size, however small.
  panel->transform().SetLocalScale({0.1f, 0.1f, 1});
  Draw();
  EXPECT_GE(Scan(*renderer, true, 480, 0, 540).first, 0) << "drawn at a tenth of its size";
}

TEST_F(UiDrawTest, BestFitPicksTheLargestSizeThatFits) {
  RectTransform* rt = Box("Label", {300, 100});
  Text* text = rt->gameObject()->AddComponent<Text>();
  text->bestFit = true;
  text->minSize = 10;
  text->maxSize = 60;
  const float ppu = 0.75f;  // pixels per canvas unit on this screen
  auto fits = [&](float size, bool wrapped, Vec2 box) {
    TextStyle s;
    s.pixelSize = size * ppu;
    s.wrapWidth = wrapped ? box.x * ppu : 0;
    Vec2 m = renderer->MeasureText(text->text, s);
    return m.x <= box.x * ppu + 0.5f && m.y <= box.y * ppu + 0.5f;
  };
  struct Case {
    const char* text;
    Vec2 box;
    bool wrap;
    bool shrinks;
  };
  const Case cases[] = {
      {"OK", {300, 100}, false, false},
      {"A rather long label that will not fit", {300, 100}, false, true},
      {"A rather long label that will not fit", {300, 100}, true, true},
      {"Short", {300, 30}, false, true},  // too low for the largest size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->text = c.text;
    text->wrap = c.wrap;
    rt->sizeDelta = c.box;
    Draw();
    float size = text->ResolvedFontSize();
    EXPECT_EQ(size, text->BestFitSize(*renderer));
    EXPECT_EQ(size < text->maxSize, c.shrinks);
    EXPECT_TRUE(fits(size, c.wrap, c.box));
    if (size < text->maxSize) {
      EXPECT_FALSE(fits(size + 1, c.wrap, c.box));
    }
  }
  // An outline widens the block on both sides; a wrapped, outlined label still fits at its largest size
  // when there is room, the outline included.
  text->text = "PLAY";
  text->wrap = true;
  text->outlineWidth = 3;
  rt->sizeDelta = {340, 110};
  Draw();
  EXPECT_EQ(text->ResolvedFontSize(), text->maxSize);
  Vec2 block = text->PreferredSize(*renderer);
  EXPECT_LE(block.x, 340.5f);
  EXPECT_LE(block.y, 110.5f);
  text->outlineWidth = 0;

  // Wrapping lets a long text into a tall box at a larger size than one line would.
  text->text = "one two three four five six seven";
  rt->sizeDelta = {300, 400};
  text->wrap = false;
  float oneLine = text->BestFitSize(*renderer);
  text->wrap = true;
  EXPECT_GT(text->BestFitSize(*renderer), oneLine + 10);
}

}  // namespace

// The sunburst drawn as coloured triangles shows what the rays picture shows: the same rays in the same
// places, the same light along them and the same dark between them, upright and turned.
TEST_F(UiDrawTest, RaysLookLikeTheRaysPicture) {
  // Two 340x340 boxes (255 px on screen), the picture on the left and the triangles on the right.
  RectTransform* left = Box("Picture", {340, 340}, {-175, 0});
  left->gameObject()->AddComponent<Image>()->SetSprite("sprites/ui/common/rays");
  RectTransform* right = Box("Triangles", {340, 340}, {175, 0});
  right->gameObject()->AddComponent<RaysGraphic>();
  const float period = 360.0f / 14;
  for (float turn : {0.0f, 40.0f}) {
    left->gameObject()->transform().SetLocalEulerAngles({0, 0, turn});
    right->gameObject()->transform().SetLocalEulerAngles({0, 0, turn});
    Draw();
    for (float along : {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f})
      for (float across : {0.0f, 0.2f, 0.5f}) {
        // Polar probes in screen pixels from each centre (y down, angles counter-clockwise); the centre pixel
        // where every ray narrows to a point under a pixel wide, is left out.
        float a = (turn + across * period) * Mathf::Deg2Rad;
        Vec2 offset = Vec2{std::cos(a), -std::sin(a)} * (along * 127.5f);
        Color picture = Pixel(CenterOf(left) + offset), triangles = Pixel(CenterOf(right) + offset);
        EXPECT_TRUE(SameColor(triangles, picture, 0.08f))
            << "turn " << turn << ", " << along << " of the radius, " << across << " of the way to the next ray";
      }
    // The probes see rays and the gaps between them: on a ray it is bright, halfway to the next one it is dark.
    Vec2 outOnRay = Vec2{std::cos(turn * Mathf::Deg2Rad), -std::sin(turn * Mathf::Deg2Rad)} * (0.7f * 127.5f);
    float gapAngle = (turn + period / 2) * Mathf::Deg2Rad;
    Vec2 outInGap = Vec2{std::cos(gapAngle), -std::sin(gapAngle)} * (0.7f * 127.5f);
    EXPECT_GT(Pixel(CenterOf(right) + outOnRay).r, 0.2f);
    EXPECT_LT(Pixel(CenterOf(right) + outInGap).r, 0.05f);
  }
}

TEST_F(UiDrawTest, PaintedRaysMatchTheirTriangles) {
  // The same fan painted as a picture (top) and drawn as triangles (bottom), 300x300 boxes (225 px on
  // screen), while it turns, with and without its glow and hole, faded, and cut by the screen's left edge.
  struct Case {
    const char* name;
    bool glow;
    float hole, alpha, x;
  };
  const Case cases[] = {{"glow", true, 0, 0.85f, 0},
                        {"hole, no glow", false, 0.58f, 0.7f, 0},
                        {"cut by the screen's edge", true, 0, 1, -360}};
  for (const Case& c : cases) {
    RectTransform* boxes[2] = {Box("Painted", {300, 300}, {c.x, 220}), Box("Triangles", {300, 300}, {c.x, -220})};
    RaysGraphic* fans[2];
    for (int i = 0; i < 2; ++i) {
      fans[i] = boxes[i]->gameObject()->AddComponent<RaysGraphic>();
      fans[i]->glow = c.glow;
      fans[i]->hole = c.hole;
      fans[i]->color.a = c.alpha;
    }
    fans[1]->paintAsPicture = false;
    const float period = 360.0f / 14;
    for (float turn : {0.0f, 0.4f, 13.0f, 40.0f}) {
      for (RectTransform* box : boxes) box->gameObject()->transform().SetLocalEulerAngles({0, 0, turn});
      Draw();
      int lit = 0;
      for (float along : {0.25f, 0.45f, 0.6f, 0.8f, 0.95f})
        for (float across : {0.0f, 0.15f, 0.45f, 0.5f, 0.85f}) {
          // Away from the rays' edges, which the triangles place to within about a pixel.
          const float a = (turn + across * period) * Mathf::Deg2Rad;
          const Vec2 offset = Vec2{std::cos(a), -std::sin(a)} * (along * 112.5f);
          const Vec2 painted = CenterOf(boxes[0]) + offset, triangles = CenterOf(boxes[1]) + offset;
          if (painted.x < 1) continue;
          const Color p = Pixel(painted);
          EXPECT_TRUE(SameColor(p, Pixel(triangles), 6.0f / 255))
              << c.name << ", turn " << turn << ", " << along << " of the radius, " << across << " to the next ray";
          if (p.r > 0.1f) ++lit;
        }
      EXPECT_GT(lit, 5) << c.name << ", turn " << turn;  // the probes see the light, not two empty boxes
    }
    for (RectTransform* box : boxes) SceneObject::DestroyImmediate(box->gameObject());
  }
}
