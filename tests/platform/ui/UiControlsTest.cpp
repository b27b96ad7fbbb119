// Sliders and input fields of the sample screen: the value follows the pointer along the track, values are
// cleaned up and reported once per change; digit fields take digits only, up to their limit, and report
// the end of an edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/base/Console.h"
#include "platform/scene/Template.h"

namespace {

using UiTest::Fixture;

class UiControlsTest : public Fixture {
 public:
  void SetUp() override {
    screen = UiTemplates::Instantiate("test/SampleScreen", CanvasNode());
    ASSERT_NE(screen, nullptr);
    slider = screen->Find("Panel/Volume")->GetComponent<Slider>();
    field = screen->Find("Panel/Code")->GetComponent<InputField>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(field, nullptr);
    slider->onValueChanged.Add([this](float v) { values.push_back(v); });
    field->onValueChanged.Add([this](const std::string& t) { edits.push_back(t); });
    field->onEndEdit.Add([this](const std::string& t) { ended.push_back(t); });
  }
  // Screen point at a fraction of the slider's track (canvas x 110–610, y 760).
  Vec2 Track(float t) { return Screen({110 + 500 * t, 760}); }
  void Type(const std::string& text) {
    engine.input().QueueTextInput(text);
    engine.Tick(UiTest::kDt);
  }
  void Key(const std::string& key) {
    engine.input().QueueKeyDown(key);
    engine.Tick(UiTest::kDt);
    engine.input().QueueKeyUp(key);
    engine.Tick(UiTest::kDt);
  }

  SceneObject* screen = nullptr;
  Slider* slider = nullptr;
  InputField* field = nullptr;
  std::vector<float> values;
  std::vector<std::string> edits, ended;
};

TEST_F(UiControlsTest, TheSliderFollowsThePointerAlongItsTrack) {
  EXPECT_EQ(slider->value(), 5);
  Down(Track(0.3f));
  EXPECT_EQ(slider->value(), 3);
  Move(Track(0.62f));
  EXPECT_EQ(slider->value(), 6);  // whole numbers round to the nearest
  Move(Track(1.4f));
  EXPECT_EQ(slider->value(), 10);
  Move(Track(-0.5f));
  EXPECT_EQ(slider->value(), 0);
  Up(Track(-0.5f));
  Move(Track(0.8f));  // no longer held: moving does nothing
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(values, (std::vector<float>{3, 6, 10, 0}));

  slider->direction = Slider::Direction::RightToLeft;
  Tap(Track(0.3f));
  EXPECT_EQ(slider->value(), 7);
  slider->interactable = false;
  Tap(Track(0.9f));
  EXPECT_EQ(slider->value(), 7);
}

TEST_F(UiControlsTest, SliderValuesAreCleanedAndShownByFillAndHandle) {
  struct Case {
    float set, expected;
  };
  for (Case c : {Case{3.4f, 3}, Case{3.6f, 4}, Case{-5, 0}, Case{12, 10}, Case{10, 10}}) {
    SCOPED_TRACE(c.set);
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected);
    EXPECT_NEAR(slider->fillRect()->anchorMax.x, c.expected / 10, 1e-5f);
    EXPECT_NEAR(slider->handleRect()->anchorMin.x, c.expected / 10, 1e-5f);
    EXPECT_NEAR(slider->handleRect()->anchorMax.x, c.expected / 10, 1e-5f);
  }
  EXPECT_EQ(values, (std::vector<float>{3, 4, 0, 10}));  // setting 10 again reports nothing

  slider->SetWholeNumbers(false);
  slider->SetRange(-1, 1);
  EXPECT_EQ(slider->value(), 1);
  slider->SetNormalizedValue(0.25f);
  EXPECT_NEAR(slider->value(), -0.5f, 1e-6f);
  slider->SetValueWithoutNotify(0.75f);
  EXPECT_NEAR(slider->fillRect()->anchorMax.x, 0.875f, 1e-6f);
  EXPECT_NEAR(values.back(), -0.5f, 1e-6f);
  // A filled image as the fill shows the value by its fill amount instead of its anchors.
  Image* fillImage = slider->fillRect()->gameObject()->GetComponent<Image>();
  fillImage->type = Image::Type::Filled;
  slider->SetValue(0);
  EXPECT_NEAR(fillImage->fillAmount(), 0.5f, 1e-6f);
  EXPECT_EQ(slider->fillRect()->anchorMax.x, 1);
}

TEST_F(UiControlsTest, ADigitFieldTakesDigitsOnlyUpToItsLimit) {
  Text* shown = field->textComponent();
  Text* placeholder = field->placeholder();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->enabled());

  Tap(CenterOf(field->gameObject()->GetComponent<RectTransform>()));
  EXPECT_TRUE(field->isFocused());
  Type("12a3b");
  EXPECT_EQ(field->text(), "123");
  EXPECT_FALSE(placeholder->enabled());
  EXPECT_EQ(shown->text, "123|");  // the caret shows while editing
  Type("x-4.5 67");
  EXPECT_EQ(field->text(), "123456");  // the limit is six characters
  Type("8");
  EXPECT_EQ(field->text(), "123456");
  Key("backspace");
  EXPECT_EQ(field->text(), "12345");
  EXPECT_EQ(edits, (std::vector<std::string>{"123", "123456", "12345"}));
  Key("return");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(shown->text, "12345");
  EXPECT_EQ(ended, (std::vector<std::string>{"12345"}));

  // Unfocused, typing goes nowhere.
  Type("9");
  EXPECT_EQ(field->text(), "12345");
  // Text set by code is filtered the same way.
  field->SetText("4a2");
  EXPECT_EQ(field->text(), "42");
}

TEST_F(UiControlsTest, TappingElsewhereEndsTheEdit) {
  Tap(CenterOf(field->gameObject()->GetComponent<RectTransform>()));
  Type("7");
  Tap(Screen({20, 20}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"7"}));
  // Tapping the field again while it is focused does not end the edit.
  Tap(CenterOf(field->gameObject()->GetComponent<RectTransform>()));
  Tap(CenterOf(field->gameObject()->GetComponent<RectTransform>()));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(ended.size(), 1u);
  // Hiding the field drops the edit quietly: its screen is closing, and its listeners may be too.
  field->gameObject()->SetActive(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(UiSystem::Find(engine)->Selected(), nullptr);
}

TEST_F(UiControlsTest, AStandardFieldCountsCharactersNotBytes) {
  field->contentType = InputField::ContentType::Standard;
  field->SetCharacterLimit(4);
  field->ActivateInputField();
  Type("h\xC3\xA9l\xE2\x82\xAC\xF0\x9F\x98\x80");  // h é l € 😀
  EXPECT_EQ(field->text(), "h\xC3\xA9l\xE2\x82\xAC");
  Key("backspace");
  EXPECT_EQ(field->text(), "h\xC3\xA9l");
  Type("\n!");
  EXPECT_EQ(field->text(), "h\xC3\xA9l!");  // control characters are dropped
}

TEST_F(UiControlsTest, TheSampleScreenBuildsWithoutComplaint) {
  Template::ClearCache();
  Console::Capture capture;
  SceneObject* again = UiTemplates::Instantiate("test/SampleScreen", CanvasNode());
  ASSERT_NE(again, nullptr);
  for (const char* path : {"Title", "Panel/PlayButton/Label", "Panel/Volume/Fill Area/Fill", "Panel/Code/Placeholder",
                           "Panel/Progress", "Sparkles"})
    EXPECT_NE(again->FindOrNull(path), nullptr) << path;
  EXPECT_NEAR(again->Find("Panel/Progress")->GetComponent<Image>()->fillAmount(), 0.25f, 1e-6f);
  EXPECT_EQ(again->Find("Panel/PlayButton")->GetComponent<Button>()->transition, Selectable::Transition::Scale);
  for (const LogLine& line : capture.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_EQ(UiTemplates::Instantiate("test/NoSuchScreen", CanvasNode()), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "test/NoSuchScreen"));
}

}  // namespace
