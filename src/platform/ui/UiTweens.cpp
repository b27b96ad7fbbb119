// UI tweens over the tween engine's accessor forms; every accessor re-finds its widget, so a step after the
// widget is gone does nothing.
#include "platform/ui/UiTweens.h"

#include <string>

#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRef.h"

namespace {

// Checks that a widget exists and has a node, then starts a tween on one of its properties. Fades,
// colours, fills and sizes capture a UiRef and give the engine a getter and a setter, and Bind
// ties the result to the node's Id. The anchored moves skip that path and use the engine's local
// moves on the node. A failed check logs the caller's name and yields an empty TweenRef.
template <typename T>
bool Usable(T* widget, const char* what) {
  if (widget && widget->gameObject()) return true;
  Console::LogError(std::string(what) + " on no widget; no tween");
  return false;
}

// Dereferences gameObject() without a check, so Usable must have passed for the same widget first.
template <typename T>
TweenRef Bind(TweenRef tween, T* widget) {
  return tween.SetTarget(widget->gameObject()->Id());
}

}  // namespace

TweenRef DOFade(Graphic* graphic, float endAlpha, float duration) {
  if (!Usable(graphic, "DOFade")) return {};
  UiRef<Graphic> ref(graphic);
  // The lambda arguments select the tween engine's accessor overload, so this is not a recursive
  // call.
  return Bind(DOFade(
                  [ref] {
                    Graphic* g = ref.Get();
                    // The getter must answer something when the widget is gone; the 0 reaches no
                    // widget, because the setter looks it up again and skips the write.
                    return g ? g->color.a : 0.0f;
                  },
                  [ref](float a) {
                    // Writes alpha alone, so a change made to red, green or blue during the fade
                    // survives.
                    if (Graphic* g = ref.Get()) g->color.a = a;
                  },
                  endAlpha, duration),
              graphic);
}
TweenRef DOFade(Image* image, float endAlpha, float duration) {
  // The cast selects the Graphic overload; without it the call would resolve to this function and
  // recurse forever. A null image stays null through the cast and is logged there.
  return DOFade(static_cast<Graphic*>(image), endAlpha, duration);
}
TweenRef DOFade(Text* text, float endAlpha, float duration) {
  return DOFade(static_cast<Graphic*>(text), endAlpha, duration);
}

TweenRef DOFade(CanvasGroup* group, float endAlpha, float duration) {
  if (!Usable(group, "DOFade")) return {};
  UiRef<CanvasGroup> ref(group);
  return Bind(DOFade(
                  [ref] {
                    CanvasGroup* g = ref.Get();
                    return g ? g->alpha : 0.0f;
                  },
                  [ref](float a) {
                    if (CanvasGroup* g = ref.Get()) g->alpha = a;
                  },
                  endAlpha, duration),
              group);
}

TweenRef DOColor(Graphic* graphic, Color endColor, float duration) {
  if (!Usable(graphic, "DOColor")) return {};
  UiRef<Graphic> ref(graphic);
  return Bind(DOColor(
                  [ref] {
                    Graphic* g = ref.Get();
                    return g ? g->color : Color::White();
                  },
                  [ref](Color c) {
                    // Replaces all four channels, so a DOFade running on the same graphic competes
                    // for alpha and the later write of a step wins.
                    if (Graphic* g = ref.Get()) g->color = c;
                  },
                  endColor, duration),
              graphic);
}
TweenRef DOColor(Image* image, Color endColor, float duration) {
  return DOColor(static_cast<Graphic*>(image), endColor, duration);
}
TweenRef DOColor(Text* text, Color endColor, float duration) {
  return DOColor(static_cast<Graphic*>(text), endColor, duration);
}

TweenRef DOFillAmount(Image* image, float endFill, float duration) {
  if (!Usable(image, "DOFillAmount")) return {};
  UiRef<Image> ref(image);
  return Bind(DOFillAmount(
                  [ref] {
                    Image* i = ref.Get();
                    return i ? i->fillAmount() : 0.0f;
                  },
                  [ref](float f) {
                    if (Image* i = ref.Get()) i->SetFillAmount(f);
                  },
                  endFill, duration),
              image);
}

TweenRef DOAnchorPos(RectTransform* rect, Vec2 endPosition, float duration) {
  if (!Usable(rect, "DOAnchorPos")) return {};
  // The anchored position is the transform's local x, y: the local move keeps z as it is.
  float z = rect->transform().localPosition().z;
  // Z is sampled once, when the tween is made: a widget at z 5 sent to (10, 20) gets the goal (10,
  // 20, 5).
  return DOLocalMove(rect->gameObject(), Vec3{endPosition.x, endPosition.y, z}, duration);
}

TweenRef DOAnchorPosX(RectTransform* rect, float endX, float duration) {
  if (!Usable(rect, "DOAnchorPosX")) return {};
  return DOLocalMoveX(rect->gameObject(), endX, duration);
}

TweenRef DOAnchorPosY(RectTransform* rect, float endY, float duration) {
  if (!Usable(rect, "DOAnchorPosY")) return {};
  return DOLocalMoveY(rect->gameObject(), endY, duration);
}

TweenRef DOSizeDelta(RectTransform* rect, Vec2 endSize, float duration) {
  if (!Usable(rect, "DOSizeDelta")) return {};
  // The size goes through the engine's own tween manager, so the node must belong to an engine;
  // without one the answer is an empty reference and nothing is logged.
  Engine* e = rect->gameObject()->engine();
  if (!e) return {};
  UiRef<RectTransform> ref(rect);
  return Bind(e->tweens().To(
                  [ref] {
                    RectTransform* r = ref.Get();
                    return r ? r->sizeDelta : Vec2{};
                  },
                  [ref](Vec2 s) {
                    if (RectTransform* r = ref.Get()) r->sizeDelta = s;
                  },
                  endSize, duration),
              rect);
}
