// The prize wheel's turn: many whole turns and an overshoot, then a bounce back, so that it comes to rest
// with the chosen sector under the pointer. Shared by the lucky spin and the win screen's multiplier wheel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

class SceneObject;

class LuckySpinAnimControllerVorn : public Component {
 public:
  // ---- authored ----
  SceneObject* Spiner = nullptr;  // the wheel; turned about its own z axis
  float delta = 5.9f;             // degrees added on the first spin only
  float spinTime = 10;            // seconds of the main turn
  float spinTime2 = 3;            // seconds of the bounce back
  float round = 12;               // whole turns per spin
  float additionAngle = 14;       // overshoot in degrees, turned back at the end
  int32_t itemcount = 8;          // sectors on the wheel
  Ease ease = Ease::OutCirc;

  // ---- state ----
  int32_t timeSpin = 0;    // spins made so far
  float currentAngle = 0;  // sector angle of the previous result

  // Fields: delta, spinTime, spinTime2, round, additionAngle, itemcount, and Spiner: the node path of the
  // wheel below this object ("": this object).
  void ReadFields(const Fields& fields) override;

  // Sector size in whole degrees.
  int32_t SectorAngle() const;
  // The main turn, in degrees, that brings sector rewardIndex to rest; records the spin.
  float NextTurn(int32_t rewardIndex);
  // Turns the wheel to rest on sector rewardIndex, then runs finish once.
  void PlaySpinAnim(int32_t rewardIndex, std::function<void()> finish);

 protected:
  void Awake() override;

 private:
  std::string spinerPath;
  bool spinerAuthored = false;
};
