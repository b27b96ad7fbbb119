// Pointer input: the top-most control takes the press, canvas groups and interactability decide what
// answers, a press that leaves its button is no click, and the world can ask whether the pointer is over
// the UI.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTestSupport.h"

namespace {

using UiTest::Fixture;

// Feeds pointer gestures through the engine's input state and checks which control answers. Set-up
// stacks two buttons of equal size on one canvas, each with its own click counter, so a tap at
// their shared centre shows which of them took it. Every gesture helper queues one event and runs
// one engine tick, so results can be read straight after the call. A test that destroys the
// fixture's canvas also clears canvasNode, because the helpers create a new canvas only when that
// pointer is null.
class UiPointerTest : public Fixture {
 public:
  // Two buttons on the same spot of a canvas, Back drawn first and Front over it.
  struct Screen2 {
    SceneObject* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    int backClicks = 0, frontClicks = 0;
    std::vector<SceneObject*> extras;  // more canvases a case adds
  };
  // The click handlers keep pointers to the counters inside s, so s must stay in place for as long
  // as its buttons can be clicked.
  void Build(Screen2& s, SceneObject* canvas) {
    s.canvas = canvas;
    s.back = MakeButton("Back", {300, 200}, {0, 0}, &s.backClicks, canvas);
    s.front = MakeButton("Front", {300, 200}, {0, 0}, &s.frontClicks, canvas);
  }

 protected:
  void SetUp() override {
    Build(main, CanvasNode());
    back = main.back;
    front = main.front;
    // Centre of the 720 by 1280 canvas; both buttons span 210 to 510 across and 540 to 740
    // vertically in canvas units. The point is stored in screen coordinates, so it stays usable
    // after this canvas is destroyed.
    spot = Screen({360, 640});
  }
  Screen2 main;
  Button* back = nullptr;
  Button* front = nullptr;
  Vec2 spot;
};

TEST_F(UiPointerTest, TheTopMostControlUnderThePointerGetsTheClick) {
  struct Case {
    const char* name;
    std::function<void(UiPointerTest&, Screen2&)> arrange;
    // Expected click counts. Two zeros mean that something took the press without either button
    // clicking.
    int back, front;
  };
  const Case cases[] = {
      {"later sibling is on top", [](UiPointerTest&, Screen2&) {}, 0, 1},
      {"moved to the front",
       [](UiPointerTest&, Screen2& s) { s.back->gameObject()->GetComponent<RectTransform>()->SetAsLastSibling(); }, 1,
       0},
      {"front group lets the pointer through",
       [](UiPointerTest&, Screen2& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       1, 0},
      {"front not interactable still blocks", [](UiPointerTest&, Screen2& s) { s.front->interactable = false; }, 0, 0},
      {"front's group not interactable still blocks",
       [](UiPointerTest&, Screen2& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0,
       0},
      {"front image no raycast target",
       [](UiPointerTest&, Screen2& s) { s.front->gameObject()->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
      {"front inactive", [](UiPointerTest&, Screen2& s) { s.front->gameObject()->SetActive(false); }, 1, 0},
      {"front button disabled, its image still catches", [](UiPointerTest&, Screen2& s) { s.front->SetEnabled(false); },
       0, 0},
      {"a higher canvas covers both",
       [](UiPointerTest&, Screen2& s) {
         SceneObject* top = UiTemplates::CreateCanvas("Overlay", 5);
         s.extras.push_back(top);
         // An Image without a Button is enough to take the press, so neither counter moves.
         auto* cover = SceneObject::Create("Cover", top);
         cover->AddComponent<RectTransform>()->Stretch();
         cover->AddComponent<Image>();
       },
       0, 0},
      {"a lower canvas stays beneath",
       [](UiPointerTest& t, Screen2& s) {
         SceneObject* under = UiTemplates::CreateCanvas("Under", -5);
         s.extras.push_back(under);
         t.MakeButton("UnderButton", {720, 1280}, {}, nullptr, under);
       },
       0, 1},
  };
  SceneObject::DestroyImmediate(CanvasNode());  // each case builds its own screen
  // The fixture's main, back and front now refer to destroyed objects, so the cases reach their
  // buttons through s.
  canvasNode = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen2 s;
    Build(s, UiTemplates::CreateCanvas("Case"));
    c.arrange(*this, s);
    Tap(spot);
    EXPECT_EQ(s.backClicks, c.back);
    EXPECT_EQ(s.frontClicks, c.front);
    // The canvas goes before s leaves scope, since its buttons write into s. The extra canvases
    // must go too, or the overlay of one case would cover the buttons of the next.
    SceneObject::DestroyImmediate(s.canvas);
    for (SceneObject* e : s.extras) SceneObject::DestroyImmediate(e);
  }
}

TEST_F(UiPointerTest, APressThatLeavesTheButtonBeforeReleaseDoesNotClick) {
  // 360 units above the buttons' centre, well past their half height of 100.
  Vec2 outside = Screen({360, 1000});
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // pointer goes down at the first point, moves through the rest, lifts at the last
    int clicks;
  };
  const Case cases[] = {
      {"down and up on it", {spot, spot}, 1},
      {"slides off and lifts outside", {spot, outside, outside}, 0},
      {"slides off and comes back before lifting", {spot, outside, spot}, 1},
      {"goes down outside and slides onto it", {outside, spot, spot}, 0},
      {"moves within the button", {spot, spot + Vec2{60, 30}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.frontClicks = 0;
    Down(c.path.front());
    // Visits only the points between first and last, so a two-point path has no separate move and
    // the release itself carries the new position.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) Move(c.path[i]);
    Up(c.path.back());
    EXPECT_EQ(main.frontClicks, c.clicks);
    EXPECT_EQ(main.backClicks, 0);
    EXPECT_FALSE(front->IsPressed());
  }
}

TEST_F(UiPointerTest, ThePressedLookFollowsThePointerInAndOutOfTheButton) {
  Down(spot);
  EXPECT_TRUE(front->IsPressed());
  EXPECT_EQ(front->CurrentState(), Selectable::State::Pressed);
  Move(Screen({360, 1000}));
  EXPECT_TRUE(front->IsPressed());
  // The press is still held by the button, but the pressed look needs the pointer over it as well.
  EXPECT_EQ(front->CurrentState(), Selectable::State::Normal);
  Move(spot);
  EXPECT_EQ(front->CurrentState(), Selectable::State::Pressed);
  Up(spot);
  EXPECT_NE(front->CurrentState(), Selectable::State::Pressed);
  front->interactable = false;
  EXPECT_EQ(front->CurrentState(), Selectable::State::Disabled);
}

TEST_F(UiPointerTest, ButtonTransitionsTintTheImageOrScaleTheNode) {
  // Without a fade the exact colour can be compared after the single tick of each gesture.
  front->fadeDuration = 0;
  Image* image = front->gameObject()->GetComponent<Image>();
  Down(spot);
  EXPECT_EQ(image->tint, front->pressedColor);
  Up(spot);
  EXPECT_EQ(image->tint, front->normalColor);
  front->interactable = false;
  // Changing the flag runs no tick by itself, unlike the gestures, so one is run before the tint
  // is read.
  engine.Tick(UiTest::kDt);
  EXPECT_EQ(image->tint, front->disabledColor);

  // Scale transitions shrink the node while pressed, on top of whatever the transform's scale is.
  back->transition = Selectable::Transition::Scale;
  back->fadeDuration = 0;
  back->pressedScale = 0.5f;
  // Front is not interactable by now but would still block the press, so Back has to be on top.
  back->gameObject()->GetComponent<RectTransform>()->SetAsLastSibling();
  back->transform().SetLocalScale({2, 2, 1});
  Down(spot);
  Rect pressed = back->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  // Width 300 times local scale 2 times pressed scale 0.5 gives 300 canvas units, and the canvas
  // draws at 0.75, so 225 on screen. Released, it is 450.
  EXPECT_NEAR(pressed.w, 300 * 0.75f, 0.01f);
  Up(spot);
  EXPECT_NEAR(back->gameObject()->GetComponent<RectTransform>()->ScreenRect().w, 600 * 0.75f, 0.01f);
  // The press effect must leave the transform's own scale untouched.
  EXPECT_EQ(back->transform().localScale(), (Vec3{2, 2, 1}));
}

TEST_F(UiPointerTest, TheWorldAsksWhetherThePointerIsOverAControl) {
  InputState& input = engine.input();
  RectTransform* label = Box("Label", {200, 100}, {0, 400});
  label->gameObject()->AddComponent<Text>()->raycastTarget = false;
  RectTransform* banner = Box("Banner", {200, 100}, {0, -400});
  // A plain image with no button counts as UI here, while the label above opted out as a raycast
  // target.
  banner->gameObject()->AddComponent<Image>();
  EXPECT_TRUE(input.IsPointerOverUI(spot));
  EXPECT_TRUE(input.IsPointerOverUI(CenterOf(banner)));
  EXPECT_FALSE(input.IsPointerOverUI(CenterOf(label)));
  EXPECT_FALSE(input.IsPointerOverUI(Screen({50, 50})));
  MainCanvas()->SetEnabled(false);
  EXPECT_FALSE(input.IsPointerOverUI(spot));
  MainCanvas()->SetEnabled(true);
  // With the last canvas gone the UI stops answering.
  SceneObject::DestroyImmediate(CanvasNode());
  canvasNode = nullptr;
  EXPECT_EQ(UiSystem::Find(engine), nullptr);
  EXPECT_FALSE(input.IsPointerOverUI(spot));
}

TEST_F(UiPointerTest, ALayerThatBlocksThePointerKeepsItFromTheControls) {
  bool covered = true;
  // The query captures the flag by reference, so flipping covered later takes effect without
  // setting the query again.
  engine.input().SetPointerBlockedQuery([&covered] { return covered; });
  Tap(spot);
  EXPECT_EQ(main.frontClicks, 0);
  // A press begun before the layer came up is let go without a click.
  covered = false;
  Down(spot);
  covered = true;
  Up(spot);
  EXPECT_EQ(main.frontClicks, 0);
  EXPECT_FALSE(front->IsPressed());
  covered = false;
  // Blocking leaves nothing behind: the next full tap clicks as usual.
  Tap(spot);
  EXPECT_EQ(main.frontClicks, 1);
}

TEST_F(UiPointerTest, AMaskClipsThePointerToItsRectangle) {
  RectTransform* window = Box("Window", {200, 200}, {0, 300});
  window->gameObject()->AddComponent<RectMask2D>();
  int clicks = 0;
  // A button larger than its window: only the part inside the window answers.
  MakeButton("Wide", {600, 100}, {}, &clicks, window->gameObject());
  Tap(Screen({360, 940}));
  // The button spans 60 to 660 across, so 600 lies on it, but the window ends at 460 and the tap
  // is clipped away.
  Tap(Screen({600, 940}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, AClickHandlerMayCloseTheWholeScreen) {
  // Runs after the counting handler that MakeButton added, while the click on this very canvas is
  // still being handled.
  front->onClick.Add([this] {
    SceneObject::Destroy(CanvasNode());
    canvasNode = nullptr;
  });
  Tap(spot);
  EXPECT_EQ(main.frontClicks, 1);
  EXPECT_EQ(UiSystem::Find(engine), nullptr);
  // And a click that opens a new canvas gets a working UI.
  SceneObject* next = UiTemplates::CreateCanvas("Next");
  int clicks = 0;
  MakeButton("Again", {100, 100}, {}, &clicks, next);
  Tap(spot);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
