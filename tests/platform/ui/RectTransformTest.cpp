// Layout: anchors, offsets and pivots to rectangles in canvas units and screen pixels, on the 9:16 screen
// and on others; the node's Transform moving, scaling and turning widgets; canvas scaling.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/tween/TweenExtensions.h"

namespace {

using UiTest::Fixture;

void ExpectRect(const Rect& actual, const Rect& expected, float eps = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.w, expected.w, eps);
  EXPECT_NEAR(actual.h, expected.h, eps);
}

// Bounding box of a node's corners in canvas units (x, y: lower-left).
Rect CanvasBox(const RectTransform* rt) {
  Vec2 c[4];
  rt->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

class RectTransformTest : public Fixture {};

TEST_F(RectTransformTest, AnchorsOffsetsAndPivotPlaceTheRectangleOnTheGameScreen) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, sizeDelta, position, pivot;
    Rect canvas;  // lower-left corner and size, canvas units
    Rect screen;  // top-left corner and size, pixels at 0.75 per unit
  };
  const Case cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {0.5f, 0.5f},
       {260, 590, 200, 100},
       {195, 442.5f, 150, 75}},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {-40, -80},
       {0, 0},
       {0.5f, 0.5f},
       {20, 40, 680, 1200},
       {15, 30, 510, 900}},
      {"top-right corner, pivot in the corner",
       {1, 1},
       {1, 1},
       {100, 50},
       {-10, -10},
       {1, 1},
       {610, 1220, 100, 50},
       {457.5f, 7.5f, 75, 37.5f}},
      {"bottom strip, pivot at its foot",
       {0, 0},
       {1, 0},
       {0, 120},
       {0, 30},
       {0.5f, 0},
       {0, 30, 720, 120},
       {0, 847.5f, 540, 90}},
      {"left column, off-centre pivot",
       {0, 0},
       {0, 1},
       {200, -200},
       {50, 0},
       {0.25f, 0.5f},
       {0, 100, 200, 1080},
       {0, 75, 150, 810}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = Node(c.name, c.anchorMin, c.anchorMax, c.sizeDelta, c.position, c.pivot);
    ExpectRect(CanvasBox(rt), c.canvas);
    ExpectRect(rt->ScreenRect(), c.screen);
    // The local rectangle has the pivot at its origin.
    EXPECT_NEAR(rt->rect().x, -c.pivot.x * c.canvas.w, 0.01f);
    EXPECT_NEAR(rt->rect().w, c.canvas.w, 0.01f);
  }
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInsideTheirParentsRectangle) {
  RectTransform* panel = Box("Panel", {400, 400}, {100, 0});  // canvas (260, 440) – (660, 840)
  RectTransform* corner = Node("Corner", {0, 0}, {0, 0}, {50, 50}, {10, 10}, {0, 0}, panel->gameObject());
  RectTransform* fill = Node("Fill", {0, 0}, {0.5f, 1}, {0, -20}, {}, {0.5f, 0.5f}, panel->gameObject());
  ExpectRect(CanvasBox(corner), {270, 450, 50, 50});
  ExpectRect(CanvasBox(fill), {260, 450, 200, 380});
  // Moving the parent carries the children.
  panel->SetAnchoredPosition({-100, 0});
  ExpectRect(CanvasBox(corner), {70, 450, 50, 50});
}

TEST_F(RectTransformTest, OtherScreensScaleTheCanvasAndKeepAnchoredWidgetsAtTheirEdges) {
  // Widgets pinned to each corner, 10 units in, 100 units square, and one stretched with 20-unit insets.
  RectTransform* topRight = Node("TopRight", {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {1, 1});
  RectTransform* bottomLeft = Node("BottomLeft", {0, 0}, {0, 0}, {100, 100}, {10, 10}, {0, 0});
  RectTransform* inset = Node("Inset", {0, 0}, {1, 1}, {-40, -40});
  struct Case {
    Vec2 screen;
    float match;
    float scale;  // pixels per canvas unit
  };
  const Case cases[] = {
      {{540, 960}, 0.5f, 0.75f},      {{1080, 1920}, 0.5f, 1.5f},
      {{720, 960}, 0.5f, 0.8660254f},  // wider than 9:16: the geometric mean of 1 and 0.75
      {{720, 960}, 1.0f, 0.75f},       // matching the height alone
      {{720, 960}, 0.0f, 1.0f},        // matching the width alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    engine.SetScreenSize(c.screen);
    MainCanvas()->matchWidthOrHeight = c.match;
    EXPECT_NEAR(MainCanvas()->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(MainCanvas()->Size().x, c.screen.x / c.scale, 0.01f);
    float s = c.scale;
    ExpectRect(topRight->ScreenRect(), {c.screen.x - 110 * s, 10 * s, 100 * s, 100 * s});
    ExpectRect(bottomLeft->ScreenRect(), {10 * s, c.screen.y - 110 * s, 100 * s, 100 * s});
    ExpectRect(inset->ScreenRect(), {20 * s, 20 * s, c.screen.x - 40 * s, c.screen.y - 40 * s});
  }
}

TEST_F(RectTransformTest, TheTransformMovesScalesAndTurnsTheWidgetAboutItsPivot) {
  RectTransform* rt = Node("Widget", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {0, 0});  // from (360, 640)
  Transform& t = rt->transform();

  t.SetLocalPosition({40, -20, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{40, -20}));
  ExpectRect(CanvasBox(rt), {400, 620, 200, 100});

  t.SetLocalPosition({0, 0, 0});
  t.SetLocalScale({2, 0.5f, 1});
  ExpectRect(CanvasBox(rt), {360, 640, 400, 50});
  EXPECT_NEAR(rt->rect().w, 200, 1e-4f);  // the rectangle itself keeps its size; the scale maps it

  // A quarter turn counter-clockwise about the pivot: the width now runs up the screen.
  t.SetLocalScale({1, 1, 1});
  t.SetLocalEulerAngles({0, 0, 90});
  Vec2 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[1].x, 360, 1e-3f);  // lower-right corner of the unturned rectangle
  EXPECT_NEAR(c[1].y, 840, 1e-3f);
  EXPECT_NEAR(c[3].x, 260, 1e-3f);  // upper-left
  EXPECT_NEAR(c[3].y, 640, 1e-3f);
  EXPECT_TRUE(rt->ContainsScreenPoint(Screen({330, 700})));
  EXPECT_FALSE(rt->ContainsScreenPoint(Screen({450, 660})));  // inside the unturned rectangle only
}

TEST_F(RectTransformTest, TweensOfTheTransformAndOfTheAnchoredPositionMoveWidgets) {
  RectTransform* a = Box("A", {100, 100});
  RectTransform* b = Box("B", {100, 100});
  DOLocalMove(a->transform(), Vec3{100, 50, 0}, 1).SetEase(Ease::Linear);
  DOAnchorPos(b, {-200, 0}, 1).SetEase(Ease::Linear);
  DOScale(b->transform(), 2.0f, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  ExpectRect(CanvasBox(a), {360, 615, 100, 100});
  ExpectRect(CanvasBox(b), {185, 565, 150, 150});
  engine.RunFrames(30);
  ExpectRect(CanvasBox(a), {410, 640, 100, 100});
  ExpectRect(CanvasBox(b), {60, 540, 200, 200});
}

TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot;
  };
  const Case cases[] = {
      {"point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}},
      {"horizontal strip, corner pivot", {0, 0.25f}, {1, 0.25f}, {0, 1}},
  };
  const Vec2 offMin{15, -30}, offMax{-45, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = Node(c.name, c.anchorMin, c.anchorMax, {123, 45}, {7, 9}, c.pivot);
    rt->SetOffsetMin(offMin);
    rt->SetOffsetMax(offMax);
    EXPECT_NEAR(rt->offsetMin().x, offMin.x, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, offMax.y, 1e-3f);
    Rect box = CanvasBox(rt);
    EXPECT_NEAR(box.x, 720 * c.anchorMin.x + offMin.x, 1e-3f);
    EXPECT_NEAR(box.y, 1280 * c.anchorMin.y + offMin.y, 1e-3f);
    EXPECT_NEAR(box.x + box.w, 720 * c.anchorMax.x + offMax.x, 1e-3f);
    EXPECT_NEAR(box.y + box.h, 1280 * c.anchorMax.y + offMax.y, 1e-3f);
  }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndNativeSize) {
  RectTransform* strip = Node("Strip", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 80});
  strip->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(strip->rect().w, 500, 1e-3f);
  EXPECT_NEAR(strip->sizeDelta.x, 140, 1e-3f);  // the anchors span 360 of the 720 units

  // The native size comes from the PNG itself (no renderer here): two_tone is 40×20 pixels.
  RectTransform* pic = Node("Picture", {0.2f, 0.2f}, {0.8f, 0.6f}, {0, 0});
  auto* image = pic->gameObject()->AddComponent<Image>();
  image->SetSprite("sprites/test/two_tone");
  image->SetNativeSize();
  EXPECT_EQ(pic->anchorMax, pic->anchorMin);
  EXPECT_NEAR(pic->rect().w, 40, 1e-3f);
  EXPECT_NEAR(pic->rect().h, 20, 1e-3f);
  image->pixelsPerUnitMultiplier = 2;
  image->SetNativeSize();
  EXPECT_NEAR(pic->rect().w, 20, 1e-3f);
}

TEST_F(RectTransformTest, NodesWithoutARectTransformFillTheirParent) {
  RectTransform* panel = Box("Panel", {300, 200}, {0, 100});
  SceneObject* plain = SceneObject::Create("Group", panel->gameObject());
  RectTransform* inner = Node("Inner", {1, 1}, {1, 1}, {20, 20}, {}, {1, 1}, plain);
  ExpectRect(CanvasBox(inner), {490, 820, 20, 20});
}

}  // namespace
