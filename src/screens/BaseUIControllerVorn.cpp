#include "screens/BaseUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "screens/ScaleUpAnimationController.h"

ScaleUpAnimationController* BaseUIControllerVorn::scaleAnimation() const {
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
  looked = true;
}

void BaseUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  if (ScaleUpAnimationController* pop = scaleAnimation()) pop->ScaleUp();
}

void BaseUIControllerVorn::ReadFields(const nlohmann::json& fields) {
  BaseUIMenu::ReadFields(fields);
  if (auto it = fields.find("scaleAnimation"); it != fields.end() && it->is_string()) {
    scaleAnimationPath = it->get<std::string>();
    scaleAnimationAuthored = true;
    looked = false;
  }
}
