// The prize wheel's turn.
#include "rewards/LuckySpinAnimControllerVorn.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

// Works out how far the wheel must turn for a chosen sector and plays it as two chained tweens.
// NextTurn remembers the last sector's angle, so each turn starts from where the previous one
// ended and must be asked for exactly once per spin.
void LuckySpinAnimControllerVorn::ReadFields(const Fields& f) {
  f.Read("delta", delta);
  f.Read("spinTime", spinTime);
  f.Read("spinTime2", spinTime2);
  f.Read("round", round);
  f.Read("additionAngle", additionAngle);
  f.Read("itemcount", itemcount);
  if (f.Read("Spiner", spinerPath)) spinerAuthored = true;
}

void LuckySpinAnimControllerVorn::Awake() {
  // A wheel already assigned is kept, and one that was not authored stays null without an error
  // here.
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

// With the default values, a first spin to sector 3 has target 135 and turns 4320 + 14 + 0 - 135 +
// 5.9 = 4204.9 degrees. A second spin to sector 1 turns 4320 + 14 + 135 - 45 = 4424; adding the
// old angle cancels the previous result.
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
  // Copied to locals so the tween callbacks need nothing from this component.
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
