// A countdown text: shows the seconds left in the chosen layout, once a second, and runs a callback when
// it reaches zero. The countdown runs on the progress store's object, so it keeps going while its screen is
// hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

class Text;

enum class TimerType : int32_t { hour = 0, minute = 1, second = 2 };

class TimerControllerVorn : public Component {
 public:
  // ---- authored ----
  TimerType type = TimerType::minute;

  // ---- state ----
  Text* countDownText = nullptr;  // the text on the same object, found when the timer wakes
  bool isStop = false;            // paused
  int32_t currentSecond = 0;

  // Field: timerType (0–2: hour, minute, second).
  void ReadFields(const Fields& fields) override;

  // Counts down from `second`, replacing a countdown of this timer that is still running; finish runs at 0.
  void CountDown(int32_t second, std::function<void()> finish = {});
  // true: stop the countdown for good; false: pause it.
  void StopCountDown(bool completely);
  void ContinueCountDown() { isStop = false; }
  // Whether a countdown started here has not finished or been stopped.
  bool IsCountingDown() const { return static_cast<bool>(ieCountDown); }

  static std::string GetCountDownFormat(int32_t second, TimerType type);
  // "hh:mm:ss"; hours take more digits from 100 hours on.
  static std::string GetHourFormat(int32_t t);
  // "mm:ss"; minutes take more digits from 100 minutes on.
  static std::string GetMinuteFormat(int32_t t);
  // "ss".
  static std::string GetSecondFormat(int32_t t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine CountDownRoutine(std::function<void()> finish);
  void Show(const std::string& value);

  Component* host = nullptr;  // where the running countdown lives
  RoutineHandle ieCountDown;
  uint32_t generation = 0;  // tells a replaced countdown's routine it is no longer the current one
};
