/*
 * Runs two tweens side by side, one for scale and one for alpha, between values remembered from
 * the authored object. Awake records those once, Play starts from them, and Hide puts them back,
 * whether reached by the fade's completion or by Stop.
 */
#include "battle/BattleEffect.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

namespace {
Color* ColorOf(Component* c) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) return &s->color;
  if (auto* s = dynamic_cast<ShapeRenderer*>(c)) return &s->color;
  if (auto* t = dynamic_cast<TextRenderer*>(c)) return &t->color;
  // Other drawables have no colour here, and Awake leaves them out of pictures.
  return nullptr;
}
}  // namespace

void BattleEffect::ReadFields(const Fields& fields) {
  duration = fields.Float("duration", duration);
  startScale = fields.Float("startScale", startScale);
  endScale = fields.Float("endScale", endScale);
  realTime = fields.Bool("realTime", realTime);
}

void BattleEffect::Awake() {
  // Play and Stop call Awake themselves; a second pass during a fade would record half-faded
  // colours and a swollen scale as the originals.
  if (collected) return;
  collected = true;
  baseScale = transform().localScale();
  std::vector<Drawable*> found;
  gameObject()->GetComponentsInChildren(found, true);
  for (Drawable* d : found)
    if (Color* c = ColorOf(d)) pictures.push_back({d, *c});
}

void BattleEffect::ApplyFade(float t) {
  for (Picture& p : pictures)
    if (Color* c = ColorOf(p.drawable)) {
      *c = p.original;
      // An authored alpha of 0.8 at t = 0.25 becomes 0.6, and t = 0 restores it.
      c->a = p.original.a * (1 - t);
    }
}

void BattleEffect::PlayAt(Vec3 world) {
  transform().SetPosition(world);
  Play();
}

void BattleEffect::Play() {
  SceneObject* obj = gameObject();
  obj->SetActive(true);
  Awake();
  TweenManager& tweens = engine().tweens();
  tweens.KillTarget(obj->Id());
  playing = true;
  ApplyFade(0);
  transform().SetLocalScale(baseScale * startScale);
  // A duration of zero or less still gets a short tween, so the effect ends through the same
  // OnComplete.
  float d = duration > 0 ? duration : 0.01f;
  DOScale(obj, baseScale * endScale, d).SetEase(Ease::OutQuad).SetUpdate(realTime);
  DOValue(0, 1, d, [this](float t) { ApplyFade(t); }).SetTarget(obj->Id()).SetUpdate(realTime).OnComplete([this] {
    Hide();
  });
}

void BattleEffect::Stop() {
  Awake();
  engine().tweens().KillTarget(gameObject()->Id());
  Hide();
}

void BattleEffect::Hide() {
  playing = false;
  ApplyFade(0);
  transform().SetLocalScale(baseScale);
  gameObject()->SetActive(false);
}
