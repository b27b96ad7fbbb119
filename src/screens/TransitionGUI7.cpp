#include "screens/TransitionGUI7.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void TransitionGUI7::ReadFields(const Fields& fields) {
  timeShow = fields.Float("timeShow", timeShow);
  timeWait = fields.Float("timeWait", timeWait);
  float alpha = curtainColor.a;
  curtainColor = fields.ColorValue("curtainColor", curtainColor);
  curtainColor.a = alpha;
}

void TransitionGUI7::Awake() {
  SceneObject* self = gameObject();
  if (auto* canvas = self->GetComponent<Canvas>())
    canvas->sortingOrder = std::max(canvas->sortingOrder, kSortingOrder);
  else
    self->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  SceneObject* node = self->FindOrNull("Curtain");
  if (!node) node = SceneObject::Create("Curtain", self);
  auto* rect = node->GetComponent<RectTransform>();
  if (!rect) rect = node->AddComponent<RectTransform>();
  rect->Stretch();
  auto* image = node->GetComponent<Image>();
  if (!image) image = node->AddComponent<Image>();
  // Input during a transition is the game's business (it is not interactable then); the curtain only hides.
  image->raycastTarget = false;
  curtain.Set(image);
  ShowAlpha();
  SetCurtainActive(false);
}

void TransitionGUI7::OnDestroy() {
  seq.Kill();
  Singleton<TransitionGUI7>::OnDestroy();
}

bool TransitionGUI7::IsCurtainActive() const {
  Image* image = curtain.Get();
  return image && image->gameObject()->activeSelf();
}

void TransitionGUI7::SetCurtainActive(bool active) {
  if (Image* image = curtain.Get()) image->gameObject()->SetActive(active);
}

void TransitionGUI7::ShowAlpha() {
  if (Image* image = curtain.Get()) image->color = curtainColor;
}

void TransitionGUI7::ShowTransition(std::function<void()> stepFinish, std::function<void()> finish) {
  SetCurtainActive(true);
  curtainColor.a = 0;
  ShowAlpha();
  seq.Kill();
  TweenManager& tweens = engine().tweens();
  auto getAlpha = [this] { return curtainColor.a; };
  auto setAlpha = [this](float a) {
    curtainColor.a = a;
    ShowAlpha();
  };
  TweenRef fadeIn = tweens.To(getAlpha, setAlpha, 1.0f, timeShow).SetEase(Ease::InOutSine);
  if (stepFinish) fadeIn.OnComplete(std::move(stepFinish));
  TweenRef fadeOut = tweens.To(getAlpha, setAlpha, 0.0f, timeShow).SetEase(Ease::InOutSine).OnComplete([this] {
    SetCurtainActive(false);
  });
  seq = tweens.Sequence();
  seq.Insert(0, fadeIn).Insert(timeShow + timeWait, fadeOut);
  if (finish) seq.OnComplete(std::move(finish));
}
