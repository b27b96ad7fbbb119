// Tweens of widgets: fades, colours, fills and anchored moves reach their ends, and die quietly with the
// widget's node or leave a node whose widget was removed alone.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/base/Console.h"
#include "platform/tween/TweenManager.h"

namespace {

using UiTest::Fixture;

class UiTweensTest : public Fixture {};

TEST_F(UiTweensTest, WidgetTweensReachTheirEnds) {
  RectTransform* rt = Box("Widget", {100, 100});
  Image* image = rt->gameObject()->AddComponent<Image>();
  image->type = Image::Type::Filled;
  image->SetFillAmount(0);
  Text* label = Box("Label", {100, 40})->gameObject()->AddComponent<Text>();
  CanvasGroup* group = rt->gameObject()->AddComponent<CanvasGroup>();

  DOFade(image, 0.2f, 1).SetEase(Ease::Linear);
  DOFillAmount(image, 1, 1).SetEase(Ease::Linear);
  DOColor(label, Color{1, 0, 0, 0.5f}, 1).SetEase(Ease::Linear);
  DOFade(group, 0, 1).SetEase(Ease::Linear);
  DOAnchorPos(rt, {100, -50}, 1).SetEase(Ease::Linear);
  engine.RunFrames(30);
  EXPECT_NEAR(image->alpha(), 0.6f, 1e-4f);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
  EXPECT_NEAR(label->color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3f);
  engine.RunFrames(30);
  EXPECT_NEAR(image->alpha(), 0.2f, 1e-4f);
  EXPECT_NEAR(image->fillAmount(), 1, 1e-4f);
  EXPECT_EQ(label->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_NEAR(group->alpha, 0, 1e-4f);
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, -50}));
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(UiTweensTest, TweensDieWithTheirWidgetsNode) {
  RectTransform* rt = Box("Widget", {100, 100});
  Image* image = rt->gameObject()->AddComponent<Image>();
  bool completed = false;
  TweenRef fade = DOFade(image, 0, 1).OnComplete([&] { completed = true; });
  TweenRef move = DOAnchorPos(rt, {300, 0}, 1);
  engine.RunFrames(10);
  SceneObject::Destroy(rt->gameObject());
  engine.RunFrames(60);
  EXPECT_FALSE(fade.IsValid());
  EXPECT_FALSE(move.IsValid());
  EXPECT_FALSE(completed);

  // A widget removed from a node that lives on: its tween runs out touching nothing, not even a new widget
  // of the node (which may well sit where the old one was in memory).
  RectTransform* other = Box("Other", {100, 100});
  Image* gone = other->gameObject()->AddComponent<Image>();
  TweenRef orphan = DOFade(gone, 0, 0.5f).SetEase(Ease::Linear);
  gone->DestroySelf();
  engine.Tick(UiTest::kDt);
  Image* fresh = other->gameObject()->AddComponent<Image>();
  engine.RunFrames(10);
  EXPECT_TRUE(orphan.IsValid());
  EXPECT_EQ(fresh->alpha(), 1);
  engine.RunFrames(30);
  EXPECT_FALSE(orphan.IsValid());
  EXPECT_EQ(fresh->alpha(), 1);
}

TEST_F(UiTweensTest, NoWidgetNoTween) {
  Console::Capture capture;
  EXPECT_FALSE(DOFade(static_cast<Image*>(nullptr), 0, 1).IsValid());
  EXPECT_FALSE(DOAnchorPos(nullptr, {1, 1}, 1).IsValid());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "DOFade on no widget"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "DOAnchorPos on no widget"));
}

}  // namespace
