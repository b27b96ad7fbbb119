// What the three offers made over a level that lies ready underneath share (the bonus level, the challenge
// and the weapon offer): the pop-in of the panel, the one-way "leaving" latch that stops the buttons once
// an answer is under way, the guard that keeps late advert answers off a popup that moved on, skipping to
// the next level, going home, and closing when a level is built that the popup was not opened for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Event.h"
#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"
#include "screens/OpeningGuard.h"

class GameControllerVorn;
class ScreenWidgets;
class SceneObject;

class LevelOfferPopup : public BaseUIMenu {
 public:
  // Advert position of every request the offers make.
  static constexpr int32_t kAdvertPosition = 1;
  // Seconds of the panel's pop-in.
  static constexpr float kPopInSeconds = 0.5f;

  // Hides the popup; a pending advert answer or timer of this opening is dropped.
  void Close() override;

 protected:
  explicit LevelOfferPopup(const char* screenName) : screenName(screenName) {}

  // Every opening starts here: a fresh opening, the latch released, the level subscription made.
  void BeginOpening();
  // Grows `panel` from nothing to full size (real time: the clock stops while an advert is up).
  void PopIn(SceneObject* panel);
  // A delayed step runs only while the opening that started it lasts.
  std::function<void()> Guarded(std::function<void()> step) const { return guard.Guard(std::move(step)); }
  ScreenWidgets Widgets() const;
  // Asks for a rewarded advert; `reward` runs only when it was watched to the end, while this opening
  // lasts and no answer has been given meanwhile. A tap while an advert request is under way is ignored
  // (false), so a second tap neither asks twice nor reports twice.
  bool AskRewarded(const char* positionName, std::function<void()> reward);
  // Whether an advert request is under way (a second one would be dropped without an answer).
  static bool AdvertUnderWay();
  // Starts the answer: false when one is already under way.
  bool Answer();
  // Closes through the manager when it holds this popup as open, so that its open list stays true.
  void CloseSelf();
  // Closes, then the next level is stored and loaded.
  void SkipToNextLevel();
  // Leaves the level for the home screen as the gameplay screen's Home does: play stops, and behind the
  // curtain every offer and the gameplay screen close and the home screen opens.
  void LeaveToHome();

  void OnDestroy() override;

  const char* screenName;
  // An answer (play, skip, home, a weapon taken) is under way: the buttons do nothing more.
  bool leaving = false;
  TweenRef popTween;

 private:
  void Subscribe();
  void Unsubscribe();
  // A popup still up when another level has been built closes; the weapon offer opened by that very
  // build stays.
  void OnLevelBuilt();

  OpeningGuard guard;
  GameControllerVorn* subscribedTo = nullptr;
  Event<>::Id levelLoadedId = 0;
  int64_t openedFrame = -1;
};
