// The bonus-level offer's behaviour; its layout lives in ui/BonusLevelAskPopup.
#include "ui/BonusLevelAskUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Button.h"
#include "screens/ScreenWidgets.h"
#include "services/GameAnalytics.h"

// Takes the offer from its authored node paths to one of three exits. ReadFields stores the paths,
// Bind resolves them through Lookup and attaches the click handlers, and Init opens the popup.
// Each exit passes through Answer() before it closes or leaves.
void BonusLevelAskUIControllerVorn::ReadFields(const Fields& fields) {
  LevelOfferPopup::ReadFields(fields);
  skipPath = fields.String("skipButton", skipPath);
  playPath = fields.String("playButton", playPath);
  backPath = fields.String("backButton", backPath);
  popupPath = fields.String("Popup", popupPath);
  looked = false;
}

void BonusLevelAskUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets = Widgets();
  skipButton = widgets.Get<Button>(skipPath);
  playButton = widgets.Get<Button>(playPath);
  backButton = widgets.Get<Button>(backPath);
  Popup = widgets.Node(popupPath);
}

// Reached from both Init and Start, whichever comes first; the flag keeps a tap from firing its
// handler twice. The paths must be read before this, since the widgets are not looked up again
// afterwards.
void BonusLevelAskUIControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (skipButton) skipButton->onClick.Add([this] { OnSkipButtonClick(); });
  if (playButton) playButton->onClick.Add([this] { OnPlayButtonClick(); });
  if (backButton) backButton->onClick.Add([this] { OnBackButtonClick(); });
}

void BonusLevelAskUIControllerVorn::Start() { Bind(); }

void BonusLevelAskUIControllerVorn::Init(const UIParams& initParams) {
  LevelOfferPopup::Init(initParams);
  Bind();
  BeginOpening();
  PopIn(Popup);
}

void BonusLevelAskUIControllerVorn::OnPlayButtonClick() {
  if (leaving || AdvertUnderWay()) return;
  GameAnalytics::LogEventFirebase("play_challenge_level");
  // Answer() is asked inside the reward callback, not at the tap, so an advert that earns nothing
  // leaves the offer unanswered.
  AskRewarded(kRewardedPositionName, [this] {
    if (Answer()) CloseSelf();
  });
}

void BonusLevelAskUIControllerVorn::OnSkipButtonClick() {
  if (Answer()) SkipToNextLevel();
}

void BonusLevelAskUIControllerVorn::OnBackButtonClick() {
  if (leaving || AdvertUnderWay()) return;
  // One guarded action serves both branches, so the player still gets home when there is no
  // AdsController.
  auto home = Guarded([this] {
    if (Answer()) LeaveToHome();
  });
  if (AdsController* ads = AdsController::Ins())
    ads->ShowInterstitial(home, kAdvertPosition);
  else
    home();
}
