// The prize wheel's turn.
#include "rewards/LuckySpinAnimControllerVorn.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

void LuckySpinAnimControllerVorn::ReadFields(const nlohmann::json& f) {
  delta = f.value("delta", delta);
  spinTime = f.value("spinTime", spinTime);
  spinTime2 = f.value("spinTime2", spinTime2);
  round = f.value("round", round);
  additionAngle = f.value("additionAngle", additionAngle);
  itemcount = f.value("itemcount", itemcount);
  if (auto it = f.find("Spiner"); it != f.end() && it->is_string()) {
    spinerPath = it->get<std::string>();
    spinerAuthored = true;
  }
}

void LuckySpinAnimControllerVorn::Awake() {
  if (Spiner || !spinerAuthored) return;
  Spiner = spinerPath.empty() ? gameObject() : gameObject()->FindOrNull(spinerPath);
  if (!Spiner) Console::LogError("LuckySpinAnim: no wheel at \"" + spinerPath + "\"");
}

int32_t LuckySpinAnimControllerVorn::SectorAngle() const {
  if (itemcount <= 0) {
    Console::LogError("LuckySpinAnim: itemcount must be positive");
    return 0;
  }
  return 360 / itemcount;
}

float LuckySpinAnimControllerVorn::NextTurn(int32_t rewardIndex) {
  const float target = static_cast<float>(SectorAngle() * rewardIndex);
  float z = round * 360.0f + additionAngle + currentAngle - target;
  if (timeSpin == 0) z += delta;
  currentAngle = target;
  ++timeSpin;
  return z;
}

void LuckySpinAnimControllerVorn::PlaySpinAnim(int32_t rewardIndex, std::function<void()> finish) {
  const float z = NextTurn(rewardIndex);
  if (!Spiner) {
    // Nothing to turn: the result still arrives, so the screen is never left spinning.
    Console::LogError("LuckySpinAnim: no wheel to turn");
    if (finish) finish();
    return;
  }
  SceneObject* wheel = Spiner;
  const float back = -additionAngle;
  const float backTime = spinTime2;
  DOLocalRotate(wheel, Vec3(0, 0, z), spinTime)
      .SetRelative()
      .SetEase(ease)
      .OnComplete([wheel, back, backTime, finish = std::move(finish)] {
        DOLocalRotate(wheel, Vec3(0, 0, back), backTime).SetRelative().SetEase(Ease::OutBounce).OnComplete([finish] {
          if (finish) finish();
        });
      });
}
