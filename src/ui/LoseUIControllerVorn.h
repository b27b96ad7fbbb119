// The lose screen: for five seconds it offers to skip the failed level for a rewarded advert, then (or as
// soon as the player declines) it offers a replay; home is always there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/tween/TweenRef.h"
#include "ui/BaseUIMenu.h"

class Button;
class Image;
class Text;

class LoseUIControllerVorn : public BaseUIMenu {
 public:
  static constexpr int32_t kAdvertPosition = 1;
  static inline const char* const kRewardedPositionName = "StartGame";
  // Seconds of the skip offer, and before No thanks appears and of its pop-in.
  static constexpr float kCountDownTime = 5.0f;
  static constexpr float kNoThanksDelay = 1.0f;
  static constexpr float kNoThanksPopTime = 0.5f;

  // ---- authored (found once from the node paths of the template) ----
  Button* HomeButton = nullptr;
  Button* SkipLevelButton = nullptr;
  Button* NoThankButton = nullptr;
  Button* ReplayButton = nullptr;
  Image* CountDownBar = nullptr;
  Text* LevelText = nullptr;
  std::string LoseAudio;
  // The running skip-offer timer, kept so that it can be stopped.
  TweenRef countDownTween;

  void Init(const UIParams& initParams) override;
  // Hides the screen and stops the timer without its end step.
  void Close() override;
  void OnHomeButtonClick();
  // Skip the level for a rewarded advert.
  void OnSkipLevelButtonClick();
  // Decline the skip: the replay is offered at once.
  void OnNoThankButtonClick();
  void OnReplayButtonClick();

  // Fields: UILayer; node paths HomeButton, SkipLevelButton, NoThankButton, ReplayButton, CountDownBar,
  // LevelText; LoseAudio (clip name).
  void ReadFields(const nlohmann::json& fields) override;

 protected:
  void Start() override;

 private:
  std::function<void()> Guarded(std::function<void()> step);
  void Lookup();
  void Bind();
  void OfferReplay();
  void CloseSelf();

  std::string homePath = "HomeButton", skipPath = "SkipLevelButton", noThanksPath = "NoThankButton",
              replayPath = "ReplayButton", barPath = "CountDownBar", levelPath = "LevelText";
  bool looked = false;
  bool bound = false;
  uint64_t session = 0;
  bool leaving = false;
  TweenRef noThanksTween;
  std::shared_ptr<char> alive;
};
