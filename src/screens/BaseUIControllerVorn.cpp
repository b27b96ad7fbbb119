/*
 * Finds the pop-in component the first time it is asked for, keeps the answer, and plays it at
 * each Init once the base has done its part. Reading a new path drops the kept answer.
 */
#include "screens/BaseUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "screens/ScaleUpAnimationController.h"

ScaleUpAnimationController* BaseUIControllerVorn::scaleAnimation() const {
  // Without an authored path nothing is searched or logged, because a screen may have no pop-in.
  if (!looked && scaleAnimationAuthored) {
    looked = true;
    SceneObject* node = scaleAnimationPath.empty() ? gameObject() : gameObject()->FindOrNull(scaleAnimationPath);
    scaleAnimationCache = node ? node->GetComponent<ScaleUpAnimationController>() : nullptr;
    if (!scaleAnimationCache)
      Console::LogError("Screen " + gameObject()->name() + ": no pop-in at \"" + scaleAnimationPath + "\"");
  }
  return scaleAnimationCache;
}

void BaseUIControllerVorn::SetScaleAnimation(ScaleUpAnimationController* animation) {
  scaleAnimationCache = animation;
  // Marks the search as done, so the given component, even nullptr, is not replaced by the
  // authored one.
  looked = true;
}

void BaseUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  if (ScaleUpAnimationController* pop = scaleAnimation()) pop->ScaleUp();
}

void BaseUIControllerVorn::ReadFields(const Fields& fields) {
  BaseUIMenu::ReadFields(fields);
  if (fields.Read("scaleAnimation", scaleAnimationPath)) {
    scaleAnimationAuthored = true;
    looked = false;
  }
}
