// The lose screen's behaviour; its layout and sound live in ui/LoseUI.
#include "ui/LoseUIControllerVorn.h"

#include "battle/GameControllerVorn.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "services/GameAnalytics.h"

namespace {
void SetShown(Button* button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
}  // namespace

void LoseUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets = Widgets();
  FindSharedWidgets(widgets);
  SkipLevelButton = widgets.Get<Button>(skipPath);
  ReplayButton = widgets.Get<Button>(replayPath);
  CountDownBar = widgets.Get<Image>(barPath);
  LevelText = widgets.Get<Text>(levelPath);
  ReasonText = widgets.Optional<Text>(reasonPath);
}

void LoseUIControllerVorn::EndOpening() {
  countDownTween.Kill();
  NextOpening();
}

void LoseUIControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (HomeButton) HomeButton->onClick.Add([this] { OnHomeButtonClick(); });
  if (SkipLevelButton) SkipLevelButton->onClick.Add([this] { OnSkipLevelButtonClick(); });
  if (NoThankButton) NoThankButton->onClick.Add([this] { OnNoThankButtonClick(); });
  if (ReplayButton) ReplayButton->onClick.Add([this] { OnReplayButtonClick(); });
}

void LoseUIControllerVorn::Start() { Bind(); }

// Real time throughout: the game's clock stops while an advert is up, and the offer keeps running then.
void LoseUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  // A reopening starts a fresh offer: the old timer dies without its end step.
  EndOpening();
  leaving = false;
  Bind();

  SetShown(SkipLevelButton, true);
  SetShown(NoThankButton, true);
  SetShown(ReplayButton, false);

  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const int32_t level = progress ? progress->CurLevel() : 0;
  if (LevelText) LevelText->text = "Level " + std::to_string(level);
  if (ReasonText) {
    const GameControllerVorn* game = GameControllerVorn::Ins();
    ReasonText->text = game && !game->LoseReason().empty() ? game->LoseReason() : std::string(kDefaultReason);
  }
  if (!LoseAudio.empty())
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(LoseAudio);
  GameAnalytics::LogGamePlayData(level, GAMEPLAY_STATE::LOSE);
  GameAnalytics::LogEventFirebase("lose_level");

  PopInNoThanksAfter(kNoThanksDelay);

  if (CountDownBar) {
    CountDownBar->SetFillAmount(1);
    countDownTween =
        DOFillAmount(CountDownBar, 0, kCountDownTime).SetEase(Ease::Linear).SetUpdate(true).OnComplete(Guarded([this] {
          OfferReplayInPlaceOfSkip();
        }));
  } else {
    // Without a bar the offer still ends on time.
    countDownTween = DOVirtualDelayedCall(kCountDownTime, Guarded([this] { OfferReplayInPlaceOfSkip(); }), true)
                         .SetTarget(gameObject()->Id());
  }
}

// Replay comes up where Skip stood: a finger reaching for Skip as the offer runs out must not replay.
void LoseUIControllerVorn::OfferReplayInPlaceOfSkip() {
  OfferReplay();
  if (CanvasManager* manager = CanvasManager::Ins()) manager->ScreensChanged();
}

void LoseUIControllerVorn::OfferReplay() {
  noThanksTween.Kill();
  SetShown(SkipLevelButton, false);
  SetShown(NoThankButton, false);
  SetShown(ReplayButton, true);
}

void LoseUIControllerVorn::Close() {
  BaseUIMenu::Close();
  EndOpening();
}

// The reward still skips the level when the offer ran out while the advert was up.
void LoseUIControllerVorn::OnSkipLevelButtonClick() {
  if (leaving) return;
  AfterRewarded(Exit([this] {
    if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
      progress->SetCurLevel(progress->CurLevel() < INT32_MAX ? progress->CurLevel() + 1 : INT32_MAX);
    LoadLevelAndClose();
  }));
}

void LoseUIControllerVorn::OnNoThankButtonClick() {
  if (leaving) return;
  countDownTween.Kill();
  OfferReplay();
}

void LoseUIControllerVorn::OnReplayButtonClick() {
  if (leaving) return;
  AfterInterstitial(Exit([this] { LoadLevelAndClose(); }));
}

void LoseUIControllerVorn::ReadFields(const Fields& fields) {
  LevelEndUIMenu::ReadFields(fields);
  fields.Read("SkipLevelButton", skipPath);
  fields.Read("ReplayButton", replayPath);
  fields.Read("CountDownBar", barPath);
  fields.Read("LevelText", levelPath);
  fields.Read("ReasonText", reasonPath);
  fields.Read("LoseAudio", LoseAudio);
  looked = false;
}
