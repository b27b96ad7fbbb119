// Rise, fade and return of the floating numbers.
#include "battle/presentation/FloatingNumber.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

std::string FloatingNumber::SignedText(int32_t value) {
  // "{0}{1}": the sign only for gains; a loss carries its own minus.
  return std::string(value > 0 ? "+" : "") + std::to_string(value);
}

void FloatingNumber::ResolveText() {
  if (textRenderer) return;
  if (!textPath.empty())
    if (SceneObject* o = gameObject()->Find(textPath)) textRenderer = o->GetComponent<TextRenderer>();
  if (!textRenderer) textRenderer = gameObject()->GetComponentInChildren<TextRenderer>(true);
  if (!textRenderer) Console::LogError(gameObject()->name() + ": floating number without a text");
}

namespace {
std::function<bool(const TextRenderer&)>& CoversLabel() {
  static std::function<bool(const TextRenderer&)> test;
  return test;
}
// Drawn this faint over a label, the label reads through the number; it goes faint at once (a label is
// never covered for a frame) and comes back gently once clear.
constexpr float kFaintAlpha = 0.25f;
constexpr float kUnveilSeconds = 0.2f;

bool Covering(const TextRenderer* t) {
  return t && t->gameObject()->activeInHierarchy() && !t->text.empty() && CoversLabel() && CoversLabel()(*t);
}
}  // namespace

void FloatingNumber::SetCoversLabel(std::function<bool(const TextRenderer&)> test) { CoversLabel() = std::move(test); }

void FloatingNumber::Awake() { ResolveText(); }

void FloatingNumber::ShowAlpha() {
  if (textRenderer) textRenderer->color.a = fadeAlpha * veil;
  OnFade(fadeAlpha * veil);
}

void FloatingNumber::Update() {
  if (!textRenderer || !motion.IsValid()) return;
  if (Covering(textRenderer))
    veil = kFaintAlpha;
  else
    veil = std::min(1.0f, veil + engine().time().deltaTime * (1 - kFaintAlpha) / kUnveilSeconds);
  ShowAlpha();
}

// Looked at again once everything has moved this frame (the hero's label is placed in his own update), so
// that no frame is drawn with a number over a label.
void FloatingNumber::LateUpdate() {
  if (!textRenderer || !motion.IsValid() || veil <= kFaintAlpha || !Covering(textRenderer)) return;
  veil = kFaintAlpha;
  ShowAlpha();
}

void FloatingNumber::Rise(Transform* anchor, const std::string& label, bool worldRise) {
  ResolveText();
  motion.Kill();
  SceneObject* self = gameObject();
  if (anchor) {
    transform().SetParent(anchor, false);
    transform().SetLocalPosition({0, 0, 0});
  }
  if (textRenderer) {
    textRenderer->SetEnabled(true);
    textRenderer->gameObject()->SetActive(true);
    textRenderer->text = label;
  }
  // Starting over a label, it starts faint.
  fadeAlpha = 1;
  veil = Covering(textRenderer) ? kFaintAlpha : 1;
  ShowAlpha();
  TweenManager& tweens = engine().tweens();
  TweenRef rise = worldRise ? DOMoveY(self, transform().position().y + distance, riseTime)
                            : DOLocalMoveY(self, transform().localPosition().y + distance, riseTime);
  rise.SetEase(Ease::OutQuad);
  TextRenderer* t = textRenderer;
  ObjectId textId = t ? t->gameObject()->Id() : ObjectId{};
  TweenRef fade = DOValue(1, 0, fadeTime, [this, t, textId](float a) {
    fadeAlpha = a;
    if (t && textId.Alive()) ShowAlpha();
  });
  fade.SetEase(Ease::Linear);
  motion = tweens.Sequence().Append(rise).Append(fade).SetTarget(self->Id()).OnComplete([this] { Recyle(); });
}

void FloatingNumber::Recyle() {
  motion.Kill();
  RecylableObjectController::Recyle();
}

void FloatingNumber::ReadFields(const Fields& f) {
  RecylableObjectController::ReadFields(f);
  textPath = f.String("text", textPath);
  distance = f.Float("distance", distance);
  riseTime = f.Float("riseTime", riseTime);
  fadeTime = f.Float("fadeTime", fadeTime);
  positiveColor = f.ColorValue("positiveColor", positiveColor);
  negativeColor = f.ColorValue("negativeColor", negativeColor);
}
