// The up-and-down bob, as one yoyo tween.
#include "battle/presentation/UpDownAnimationController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

void UpDownAnimationController::Start() {
  Vec3 p = transform().localPosition();
  // Starting at the top lets one yoyo tween cover the whole swing: from a height of 2 with the
  // defaults it runs between 2.1 and 1.9, one second each way.
  transform().SetLocalPosition({p.x, p.y + distance, p.z});
  loop = DOLocalMoveY(gameObject(), p.y - distance, timeDo).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void UpDownAnimationController::OnDestroy() { loop.Kill(); }

void UpDownAnimationController::ReadFields(const Fields& f) {
  distance = f.Float("distance", distance);
  timeDo = f.Float("timeDo", timeDo);
}
