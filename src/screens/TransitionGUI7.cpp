/*
 * Drives the curtain through fade-in, wait, optional hold and fade-out. `curtainColor.a` is the
 * animated value, and ShowAlpha copies it to the image at each step. `seq` holds the current
 * stage; when the wait ends with work still pending, `holding` takes over and Update polls until
 * the work is done. Both routes end in FadeOut, which hides the curtain before it reports the
 * finish.
 */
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
  // The alpha belongs to the animation, so the authored colour changes only red, green and blue.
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
  // The tweens' callbacks capture `this`, so they must be gone before the object is.
  seq.Kill();
  holding = false;
  ready = {};
  finished = {};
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

void TransitionGUI7::ShowTransition(std::function<void()> stepFinish, std::function<void()> finish,
                                    std::function<bool()> readyToOpen) {
  SetCurtainActive(true);
  // A restart in mid-fade begins again from a clear curtain, not from the alpha reached so far.
  curtainColor.a = 0;
  ShowAlpha();
  seq.Kill();
  holding = false;
  ready = std::move(readyToOpen);
  finished = std::move(finish);
  TweenManager& tweens = engine().tweens();
  TweenRef fadeIn = tweens
                        .To([this] { return curtainColor.a; },
                            [this](float a) {
                              curtainColor.a = a;
                              ShowAlpha();
                            },
                            1.0f, timeShow)
                        .SetEase(Ease::InOutSine);
  if (stepFinish) fadeIn.OnComplete(std::move(stepFinish));
  seq = tweens.Sequence();
  // With the default times the wait ends at 0.35 + 0.25 = 0.6 seconds, and an unheld transition
  // finishes its fade-out at 0.95.
  seq.Insert(0, fadeIn).AppendInterval(timeWait).OnComplete([this] {
    if (ready && !ready()) {
      holding = true;  // Update opens it once the work behind it is done
      return;
    }
    FadeOut();
  });
}

void TransitionGUI7::Update() {
  // An empty `ready` counts as done, so a hold cannot last for want of a predicate.
  if (holding && (!ready || ready())) {
    holding = false;
    FadeOut();
  }
}

void TransitionGUI7::FadeOut() {
  // The predicate has served its purpose; dropping it releases what it captured.
  ready = {};
  TweenManager& tweens = engine().tweens();
  seq = tweens
            .To([this] { return curtainColor.a; },
                [this](float a) {
                  curtainColor.a = a;
                  ShowAlpha();
                },
                0.0f, timeShow)
            .SetEase(Ease::InOutSine)
            .OnComplete([this] {
              // Hidden before the callback runs, so a transition started from there can show the
              // curtain again without this step undoing it.
              SetCurtainActive(false);
              // The callback may start the next transition: it is taken out first.
              std::function<void()> done = std::move(finished);
              // A moved-from std::function has an unspecified value, so it is emptied explicitly.
              finished = nullptr;
              if (done) done();
            });
}
