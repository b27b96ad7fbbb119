// Press feedback of the game's buttons: held scale per kind, kept against anything that moves the scale
// during the frame, reset on release and when the screen goes away under the finger; a button that does
// not respond changes nothing.
#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"
#include "screens/ButtonScaleController.h"

namespace {
// The tests advance time by hand, one sixtieth of a second per frame.
constexpr float kDt = 1.0f / 60.0f;

class ButtonScaleControllerTest : public ::testing::Test {
 protected:
  // The components are registered before the canvas is created, and one frame runs before any
  // press so that a test starts from a settled scene.
  void SetUp() override {
    RegisterUiToolkitComponents();
    canvas = UiTemplates::CreateCanvas("Canvas");
    SceneObject* node = SceneObject::Create("Button", canvas);
    auto* rect = node->AddComponent<RectTransform>();
    rect->sizeDelta = {300, 120};
    node->AddComponent<Image>();
    button = node->AddComponent<ButtonScaleController>();
    button->onClick.Add([this] { ++clicks; });
    button->onPressing.Add([this] { ++pressings; });
    // The press point is given in canvas units and converted, because pointer events use screen
    // coordinates.
    centre = canvas->GetComponent<Canvas>()->CanvasToScreen().Apply({360, 640});
    engine.Tick(kDt);
  }
  void Down() {
    // Queued input takes effect in the next tick, so press and release each include one frame.
    engine.input().QueuePointerDown(centre);
    engine.Tick(kDt);
  }
  void Up() {
    engine.input().QueuePointerUp(centre);
    engine.Tick(kDt);
  }
  float Scale() const { return button->transform().localScale().x; }

  Engine engine;
  SceneObject* canvas = nullptr;
  ButtonScaleController* button = nullptr;
  Vec2 centre;
  int clicks = 0, pressings = 0;
};
}  // namespace

TEST_F(ButtonScaleControllerTest, HeldAtItsKindsScaleUntilReleasedThenClicks) {
  struct Case {
    ButtonScaleType type;
    float held;
  };
  for (Case c : {Case{ButtonScaleType::ZoomIn, 0.9f}, Case{ButtonScaleType::ZoomOut, 1.1f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    button->scaleType = c.type;
    clicks = pressings = 0;
    Down();
    EXPECT_FLOAT_EQ(Scale(), c.held);
    EXPECT_TRUE(button->isPressed());
    // Something else scaling the button during a frame does not show.
    button->transform().SetLocalScale({1.4f, 1.4f, 1.4f});
    // The 1.4 set above must be overwritten by the button during these frames, giving back 0.9 or
    // 1.1.
    for (int i = 0; i < 3; ++i) engine.Tick(kDt);
    EXPECT_FLOAT_EQ(Scale(), c.held);
    // One from the frame of the press and three from the loop.
    EXPECT_GE(pressings, 4) << "raised every frame while held";
    Up();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 1);
    // The release frame may itself count, so the baseline is taken after it.
    int after = pressings;
    engine.Tick(kDt);
    EXPECT_EQ(pressings, after) << "no longer raised once released";
  }
}

TEST_F(ButtonScaleControllerTest, ANonInteractableButtonIsNotPressed) {
  button->interactable = false;
  Down();
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(pressings, 0);
  Up();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonScaleControllerTest, AScreenHiddenUnderTheFingerReopensWithTheButtonAtRest) {
  Down();
  ASSERT_TRUE(button->isPressed());
  // No release is queued: the finger is still down, so the reset has to come from the screen being
  // hidden.
  canvas->SetActive(false);
  engine.Tick(kDt);
  canvas->SetActive(true);
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(button->isPressed());
}
