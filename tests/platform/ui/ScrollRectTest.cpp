// Scroll views: drags move the content within its bounds, a press that becomes a drag does not click the
// button under it while a tap still does, flicks glide to a stop, and sliders inside keep their drags.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

using UiTest::Fixture;

class ScrollRectTest : public Fixture {
 public:
  // A 400×400 view (canvas 160–560 × 440–840) over a 1200-unit-tall list of ten buttons, top aligned.
  void SetUp() override {
    RectTransform* view = Box("View", {400, 400});
    view->gameObject()->AddComponent<Image>()->color = Color::Hex(0x202020);
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = Node("Content", {0, 1}, {1, 1}, {0, 1200}, {0, 0}, {0.5f, 1}, view->gameObject());
    scroll->SetContent(content);
    scroll->inertia = false;
    for (int i = 0; i < 10; ++i) rows[i] = MakeButton("Row", {300, 100}, {0, 0}, &clicks[i], content->gameObject());
    for (int i = 0; i < 10; ++i) {
      auto* rt = rows[i]->gameObject()->GetComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0.5f, 1};
      rt->SetAnchoredPosition({0, -60.0f - 120.0f * static_cast<float>(i)});
    }
    scroll->onValueChanged.Add([this](Vec2 p) { positions.push_back(p); });
  }
  // Drags from a canvas point by a canvas-unit offset in a few steps.
  void Drag(Vec2 from, Vec2 by, int steps = 5) {
    Down(Screen(from));
    for (int i = 1; i <= steps; ++i) Move(Screen(from + by * (static_cast<float>(i) / static_cast<float>(steps))));
    Up(Screen(from + by));
  }
  int TotalClicks() const {
    int n = 0;
    for (int c : clicks) n += c;
    return n;
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* rows[10] = {};
  int clicks[10] = {};
  std::vector<Vec2> positions;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithoutClickingWhatWasPressed) {
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);  // the top of the list shows
  Drag({360, 780}, {0, 100});                             // from the first row, upwards
  EXPECT_NEAR(content->anchoredPosition().y, 100, 0.5f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.875f, 1e-3f);
  EXPECT_EQ(TotalClicks(), 0);
  EXPECT_FALSE(rows[0]->IsPressed());
  EXPECT_FALSE(positions.empty());
  // Sideways drags do nothing to a vertical view.
  Drag({360, 640}, {150, 0});
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-4f);
  // A tap that wobbles less than the drag threshold is a click.
  Vec2 row1 = Screen({360, 780 + 100 - 120});
  Down(row1);
  Move(row1 + Vec2{4, 3});
  Up(row1 + Vec2{4, 3});
  EXPECT_EQ(clicks[1], 1);
  EXPECT_EQ(TotalClicks(), 1);
}

TEST_F(ScrollRectTest, ClampedContentStaysOverTheView) {
  Drag({360, 640}, {0, -300});  // pulling the top of the list down
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  Drag({360, 500}, {0, 330});
  Drag({360, 500}, {0, 330});
  Drag({360, 500}, {0, 330});  // 990 asked, 800 possible
  EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
  // Unrestricted content goes where it is dragged.
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  Drag({360, 640}, {0, -600});
  EXPECT_NEAR(content->anchoredPosition().y, -200, 0.5f);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndSlowsToAStop) {
  scroll->inertia = true;
  Down(Screen({360, 600}));
  for (int i = 1; i <= 6; ++i) Move(Screen({360, 600.0f + 20.0f * static_cast<float>(i)}));
  Up(Screen({360, 720}));
  float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  engine.RunFrames(10);
  float later = content->anchoredPosition().y;
  EXPECT_GT(later, released);
  float speed = scroll->velocity().y;
  engine.RunFrames(10);
  EXPECT_LT(scroll->velocity().y, speed);
  engine.RunFrames(600);
  EXPECT_EQ(scroll->velocity().y, 0);
  EXPECT_LE(content->anchoredPosition().y, 800 + 1e-3f);
  // A finger put down on a gliding list stops it where it is.
  scroll->SetNormalizedPosition({0, 1});
  Down(Screen({360, 600}));
  for (int i = 1; i <= 6; ++i) Move(Screen({360, 600.0f + 20.0f * static_cast<float>(i)}));
  Up(Screen({360, 720}));
  engine.RunFrames(3);
  ASSERT_GT(scroll->velocity().y, 0);
  Down(Screen({360, 600}));
  float held = content->anchoredPosition().y;
  engine.RunFrames(10);
  EXPECT_EQ(content->anchoredPosition().y, held);
  EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, SlidersInsideAViewKeepTheirDrags) {
  RectTransform* track = Node("Slider", {0.5f, 1}, {0.5f, 1}, {300, 40}, {0, -150}, {0.5f, 0.5f},
                              content->gameObject());  // canvas x 210–510, y 690, over the second row
  track->gameObject()->AddComponent<Image>();
  auto* slider = track->gameObject()->AddComponent<Slider>();
  Down(Screen({240, 690}));
  Move(Screen({300, 770}));
  Move(Screen({420, 770}));
  Up(Screen({420, 770}));
  EXPECT_NEAR(slider->value(), 0.7f, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-4f);
}

}  // namespace
