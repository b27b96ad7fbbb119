// The lose screen: for five seconds it offers to skip the failed level for a rewarded advert, then (or as
// soon as the player declines) it offers a replay; home is always there.
#pragma once

#include <string>

#include "platform/tween/TweenRef.h"
#include "ui/LevelEndUIMenu.h"

class Image;
class Text;

class LoseUIControllerVorn : public LevelEndUIMenu {
 public:
  LoseUIControllerVorn() : LevelEndUIMenu("Lose screen") {}

  // Seconds of the skip offer, and before No thanks appears.
  static constexpr float kCountDownTime = 5.0f;
  static constexpr float kNoThanksDelay = 1.0f;

  // ---- authored (found once from the node paths of the template) ----
  Button* SkipLevelButton = nullptr;
  Button* ReplayButton = nullptr;
  Image* CountDownBar = nullptr;
  Text* LevelText = nullptr;
  // Why the level was lost ("The troll had 21"); optional on the template.
  Text* ReasonText = nullptr;
  // Shown when the level ended without a figure to name.
  static inline const char* const kDefaultReason = "Your power ran out";
  std::string LoseAudio;
  // The running skip-offer timer, kept so that it can be stopped.
  TweenRef countDownTween;

  void Init(const UIParams& initParams) override;
  // Hides the screen and stops the timer without its end step.
  void Close() override;
  // Skip the level for a rewarded advert.
  void OnSkipLevelButtonClick();
  // Decline the skip: the replay is offered at once.
  void OnNoThankButtonClick();
  void OnReplayButtonClick();

  // Fields: UILayer; node paths HomeButton, SkipLevelButton, NoThankButton, ReplayButton, CountDownBar,
  // LevelText; LoseAudio (clip name).
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void Bind();
  void OfferReplay();
  void OfferReplayInPlaceOfSkip();
  // Ends the present opening: the timers stop without their end steps.
  void EndOpening();

  std::string skipPath = "SkipLevelButton", replayPath = "ReplayButton", barPath = "CountDownBar",
              levelPath = "LevelText", reasonPath = "ReasonText";
  bool looked = false;
  bool bound = false;
};
