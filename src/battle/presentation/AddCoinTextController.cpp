// The chest's coin number with its coin picture.
#include "battle/presentation/AddCoinTextController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

void AddCoinTextController::Awake() {
  FloatingNumber::Awake();
  if (!coinImage && !coinPath.empty())
    if (SceneObject* o = gameObject()->Find(coinPath)) coinImage = o->GetComponent<SpriteRenderer>();
}

void AddCoinTextController::SetUp(Transform* anchor, int32_t value) {
  // Has to come before Rise, which passes its starting alpha to OnFade: over a label that is 0.25
  // at once, and a later reset to white would undo it.
  if (coinImage) coinImage->color = Color::White();
  Rise(anchor, SignedText(value), false);
}

void AddCoinTextController::OnFade(float alpha) {
  // The alpha already includes the veil: halfway through the fade over a label, 0.5 * 0.25 gives
  // 0.125.
  if (coinImage && !coinImage->IsDestroyed()) coinImage->color.a = alpha;
}

void AddCoinTextController::ReadFields(const Fields& f) {
  FloatingNumber::ReadFields(f);
  coinPath = f.String("coinImage", coinPath);
}
