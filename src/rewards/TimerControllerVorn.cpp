// The countdown text.
#include "rewards/TimerControllerVorn.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "util/Extension.h"

namespace {
// Time texts never show a negative count.
int64_t NonNegative(int32_t t) { return t < 0 ? 0 : t; }
}  // namespace

// Reads the layout only. When the field cannot be read, or its number lies outside 0 to 2, the
// layout set before stays.
void TimerControllerVorn::ReadFields(const Fields& f) {
  Component::ReadFields(f);
  // A template's component record already uses "type" for the component's name, so the layout is authored
  // as "timerType"; a numeric "type" (a record built in code) is read too.
  const bool numericType = !f.Has("timerType") && f.IsNumber("type");
  const char* key = numericType ? "type" : "timerType";
  int32_t raw = static_cast<int32_t>(type);
  if (!f.Read(key, raw)) return;
  if (raw < 0 || raw > 2) {
    f.Mistyped(key, "a layout from 0 to 2");
    return;
  }
  type = static_cast<TimerType>(raw);
}

void TimerControllerVorn::Awake() { countDownText = gameObject()->GetComponent<Text>(); }

// The routine normally runs on another object but uses this timer's members, so it has to stop
// before the timer goes.
void TimerControllerVorn::OnDestroy() { StopCountDown(true); }

void TimerControllerVorn::CountDown(int32_t second, std::function<void()> finish) {
  currentSecond = second;
  // The old routine has to stop first, because both would count the same currentSecond down.
  StopCountDown(true);
  host = DynamicDataManagerVorn::Ins();
  if (!host) {
    Console::LogError("TimerControllerVorn: no progress store; the countdown runs on the timer itself");
    host = this;
  }
  // Raised before the routine starts, since the routine copies the number as its own mark.
  ++generation;
  ieCountDown = host->StartCoroutine(CountDownRoutine(std::move(finish)));
}

void TimerControllerVorn::StopCountDown(bool completely) {
  // A pause leaves the routine alive: it ends its current one-second wait and then holds until
  // isStop is cleared.
  if (!completely) {
    isStop = true;
    return;
  }
  // The host may be gone already (its routines went with it); only a live one is asked to stop.
  if (ieCountDown && host && (host == this || host == DynamicDataManagerVorn::Ins())) host->StopCoroutine(ieCountDown);
  ieCountDown = {};
  host = nullptr;
}

Routine TimerControllerVorn::CountDownRoutine(std::function<void()> finish) {
  const uint32_t mine = generation;
  // Starting from 3, the text shows 3, 2 and 1, a second each, and finish runs a second after the
  // 1 appears; zero itself is not shown. A start of zero or less shows nothing and goes straight
  // to finish.
  while (currentSecond > 0) {
    Show(GetCountDownFormat(currentSecond, type));
    --currentSecond;
    co_await WaitForSeconds(1);
    // Tested after every wait, the last one included, so a pause in the final second holds finish
    // back too.
    WaitUntil running([this] { return !isStop; });
    co_await running;
  }
  // Only the current routine clears the handle, as a replaced one would wipe its successor's. This
  // happens before finish, so that finish can start a new countdown on the same timer.
  if (mine == generation) {
    ieCountDown = {};
    host = nullptr;
  }
  if (finish) finish();
}

void TimerControllerVorn::Show(const std::string& value) {
  if (countDownText) countDownText->text = value;
}

std::string TimerControllerVorn::GetCountDownFormat(int32_t second, TimerType type) {
  switch (type) {
    case TimerType::hour:
      return GetHourFormat(second);
    case TimerType::minute:
      return GetMinuteFormat(second);
    case TimerType::second:
      break;
  }
  // The second layout is the plain number: 5 gives "5", where GetSecondFormat gives "05".
  return std::to_string(second);
}

std::string TimerControllerVorn::GetHourFormat(int32_t t) {
  // For 3725 seconds: 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 3725 % 60 is 5, which
  // gives "01:02:05".
  const int64_t s = NonNegative(t);
  return Extension::To2DigitNumber(s / 3600) + ":" + Extension::To2DigitNumber(s % 3600 / 60) + ":" +
         Extension::To2DigitNumber(s % 60);
}

std::string TimerControllerVorn::GetMinuteFormat(int32_t t) {
  // Hours are not split off: 3725 seconds give "62:05".
  const int64_t s = NonNegative(t);
  return Extension::To2DigitNumber(s / 60) + ":" + Extension::To2DigitNumber(s % 60);
}

std::string TimerControllerVorn::GetSecondFormat(int32_t t) { return Extension::To2DigitNumber(NonNegative(t)); }
