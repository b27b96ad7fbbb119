// What the win and lose screens share: the home button behind an interstitial, the No thanks button that
// pops in a moment after the screen opens, the one-way "leaving" latch that stops the buttons once an exit
// is under way, and the guard that keeps late advert answers and timers off a screen that moved on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"
#include "screens/OpeningGuard.h"

class Button;
class ScreenWidgets;

class LevelEndUIMenu : public BaseUIMenu {
 public:
  // Advert position of the rewarded videos and of the interstitials.
  static constexpr int32_t kAdvertPosition = 1;
  static inline const char* const kRewardedPositionName = "StartGame";
  // Seconds of No thanks' pop-in.
  static constexpr float kNoThanksPopTime = 0.5f;

  // ---- authored (found once from the node paths of the template) ----
  Button* HomeButton = nullptr;
  Button* NoThankButton = nullptr;

  // Home after an interstitial; ignored once an exit is under way.
  void OnHomeButtonClick();

  // Fields: node paths HomeButton, NoThankButton.
  void ReadFields(const Fields& fields) override;

 protected:
  // `screenName` starts the screen's log lines ("Win screen").
  explicit LevelEndUIMenu(const char* screenName) : screenName(screenName) {}

  // A delayed step (advert answer, wait, tween end) runs only while the opening that started it lasts.
  std::function<void()> Guarded(std::function<void()> step) const { return guard.Guard(std::move(step)); }
  // Ends the present opening (at every opening and closing): its delayed steps are dropped.
  void NextOpening();
  // The screen's widget finder, naming this screen in its log lines.
  ScreenWidgets Widgets() const;
  // Finds the shared buttons; the screen's own Lookup calls it.
  void FindSharedWidgets(const ScreenWidgets& widgets);
  // An exit step: guarded, and run only if no exit began meanwhile; it starts the exit ("leaving").
  std::function<void()> Exit(std::function<void()> step);
  // Runs `step` after an interstitial, or at once without an advert system.
  void AfterInterstitial(std::function<void()> step);
  // Runs `reward` after a rewarded advert watched to the end; without an advert system nothing pays.
  void AfterRewarded(std::function<void()> reward);
  // Loads the level the progress store names and closes this screen once the curtain hides it.
  void LoadLevelAndClose();
  // Hides No thanks and pops it in after `delay` seconds of real time.
  void PopInNoThanksAfter(float delay);
  // Closes through the manager when it holds this screen as open, so that its open list stays true.
  void CloseSelf();

  const char* screenName;
  // An exit (next level, replay, castle, home) is under way; the buttons do nothing more.
  bool leaving = false;
  TweenRef noThanksTween;

 private:
  std::string homePath = "HomeButton", noThanksPath = "NoThankButton";
  OpeningGuard guard;
};
