// A light playing its "Light" animator state.
#include "battle/presentation/LightAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"

void LightAnimation::Start() {
  // An animator assigned beforehand wins over the path. A path that finds nothing does not fall
  // back to this object: the light then plays nothing.
  if (!lightAnimator) {
    SceneObject* o = animatorPath.empty() ? gameObject() : gameObject()->Find(animatorPath);
    lightAnimator = o ? o->GetComponent<Animator>() : nullptr;
  }
  if (lightAnimator) lightAnimator->Play("Light");
}

void LightAnimation::ReadFields(const Fields& f) { animatorPath = f.String("lightAnimator", animatorPath); }
