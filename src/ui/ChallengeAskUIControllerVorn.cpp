// The challenge offer's behaviour; its layout lives in ui/ChallengeAskPopup.
#include "ui/ChallengeAskUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "battle/GameControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

// Offers a hard level for a coin fee and settles the answer. ReadFields stores node paths and the
// fee, Bind resolves the widgets and attaches the handlers, and Init fills the labels and picks
// the group to show. The fee test is made twice, once in Init for display and again at the tap for
// payment.
void ChallengeAskUIControllerVorn::ReadFields(const Fields& fields) {
  LevelOfferPopup::ReadFields(fields);
  skipPath = fields.String("skipButton", skipPath);
  playPath = fields.String("playButton", playPath);
  popupPath = fields.String("Popup", popupPath);
  coinGroupPath = fields.String("coinGroup", coinGroupPath);
  videoGroupPath = fields.String("videoGroup", videoGroupPath);
  coinTextPath = fields.String("coinText", coinTextPath);
  vhsTextPath = fields.String("vHSText", vhsTextPath);
  feeTextPath = fields.String("feeText", feeTextPath);
  coinToPlay = fields.Int("coinToPlay", coinToPlay);
  // A negative fee would pay the player for accepting.
  if (coinToPlay < 0) {
    Console::LogError("Challenge offer: coinToPlay " + std::to_string(coinToPlay) + " is below 0; 0 is used");
    coinToPlay = 0;
  }
  looked = false;
}

void ChallengeAskUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets = Widgets();
  skipButton = widgets.Get<Button>(skipPath);
  playButton = widgets.Get<Button>(playPath);
  Popup = widgets.Node(popupPath);
  coinGroup = widgets.Node(coinGroupPath);
  videoGroup = widgets.Node(videoGroupPath);
  coinText = widgets.Get<Text>(coinTextPath);
  vHSText = widgets.Get<Text>(vhsTextPath);
  feeText = widgets.Optional<Text>(feeTextPath);
}

// Init and Start both call this, so the flag keeps the handlers from being added twice. The lookup
// comes first because the handlers attach to the buttons it finds.
void ChallengeAskUIControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (skipButton) skipButton->onClick.Add([this] { OnSkipButtonClick(); });
  if (playButton) playButton->onClick.Add([this] { OnPlayButtonClick(); });
}

void ChallengeAskUIControllerVorn::Start() { Bind(); }

void ChallengeAskUIControllerVorn::Init(const UIParams& initParams) {
  LevelOfferPopup::Init(initParams);
  // Has to come before the labels and groups are filled: their pointers stay null until the lookup
  // has run.
  Bind();
  BeginOpening();
  PopIn(Popup);

  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const int32_t level = progress ? progress->CurLevel() : 1;
  // The prize is the controller's own, so the labels are what a win pays.
  GameControllerVorn::HardPrize prize;
  // Without a controller the labels show the default values of HardPrize.
  if (const GameControllerVorn* game = GameControllerVorn::Ins()) prize = game->HardLevelPrize(level);
  if (coinText) coinText->text = std::to_string(prize.coins);
  if (vHSText) vHSText->text = std::to_string(prize.tapes);
  if (feeText) feeText->text = std::to_string(coinToPlay);

  // With a fee of 100, a balance of 100 shows the coin group and 99 shows the video group. Missing
  // progress data counts as unable to pay.
  const bool canPay = progress && progress->NumCoin() >= coinToPlay;
  if (coinGroup) coinGroup->SetActive(canPay);
  if (videoGroup) videoGroup->SetActive(!canPay);
}

void ChallengeAskUIControllerVorn::OnPlayButtonClick() {
  // A refused answer ends here, before the challenge is accepted or any coins are taken.
  if (!Answer()) return;
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->AcceptChallenge();
  CloseSelf();
  // Short of the fee the level is played for free: the balance never goes below 0.
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The balance is read again here, since Init's result is not kept. With a fee of 100, a balance
  // of 250 becomes 150, while 60 stays 60.
  if (progress && progress->NumCoin() >= coinToPlay) progress->SetNumCoin(progress->NumCoin() - coinToPlay);
}

void ChallengeAskUIControllerVorn::OnSkipButtonClick() {
  if (!Answer()) return;
  SkipToNextLevel();
}
