// The win screen's behaviour; its layout, wheel and sounds live in ui/WinUI.
#include "ui/WinUIControllerVorn.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>
#include <utility>

#include "battle/BattleRules.h"
#include "battle/GameControllerVorn.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleSystem.h"
#include "progress/DynamicDataManagerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "screens/CoinBarControllerVorn.h"
#include "screens/GetCoinBar.h"
#include "screens/ScreenWidgets.h"
#include "screens/TransitionGUI7.h"
#include "services/GameAnalytics.h"

namespace {
void PlaySound(const std::string& clip) {
  // An empty clip name means that no sound was authored, so it is skipped quietly.
  if (clip.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}
}  // namespace

std::string WinUIControllerVorn::SectorLabel(int32_t step) { return "x" + std::to_string(step); }

std::string WinUIControllerVorn::PrizeLabel(int32_t coins, int32_t tapes) {
  std::string label;
  // A part that is zero is left out along with its space: 0 coins and 2 tapes give "+2 tapes".
  if (coins > 0) label = "+" + std::to_string(coins);
  if (tapes > 0) {
    if (!label.empty()) label += " ";
    label += "+" + std::to_string(tapes) + (tapes == 1 ? " tape" : " tapes");
  }
  return label;
}

std::string WinUIControllerVorn::SpinOfferLabel() const {
  if (listRewardStep.empty()) return "";
  const auto [low, high] = std::minmax_element(listRewardStep.begin(), listRewardStep.end());
  // When all sectors are equal the range shrinks to one label: steps {3, 3} give "Spin: x3 of 100
  // coins".
  const std::string range = *low == *high ? SectorLabel(*low) : SectorLabel(*low) + " to " + SectorLabel(*high);
  return "Spin: " + range + " of " + std::to_string(kCoinsPerStep) + " coins";
}

std::string WinUIControllerVorn::SpinResultLabel(int32_t step) {
  return SectorLabel(step) + " \u2192 +" + std::to_string(step * kCoinsPerStep);
}

void WinUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets = Widgets();
  FindSharedWidgets(widgets);
  ClaimButton = widgets.Get<Button>(claimPath);
  listTextSpin.clear();
  // A label that was not found still takes its place in the list, so that index i keeps meaning
  // sector i. WriteLabels skips the null.
  for (const std::string& path : labelPaths) listTextSpin.push_back(widgets.Get<Text>(path));
  luckySpinAnimControllerVorn = widgets.Get<LuckySpinAnimControllerVorn>(animPath, "wheel animation");
  // A node already set on the animation wins. Otherwise the authored path is used, or the
  // animation's own node when that path is empty.
  if (luckySpinAnimControllerVorn && !luckySpinAnimControllerVorn->Spiner)
    luckySpinAnimControllerVorn->Spiner =
        spinerPath.empty() ? luckySpinAnimControllerVorn->gameObject() : widgets.Node(spinerPath);
  coinBar = widgets.Get<CoinBarControllerVorn>(coinBarPath, "coin bar");
  princes = widgets.Get<Image>(princessPath, "princess image");
  winEffect = widgets.Get<UIParticleSystem>(effectPath, "win effect");
  rewardText = widgets.Optional<Text>(rewardPath);
  spinText = widgets.Optional<Text>(spinTextPath);
}

void WinUIControllerVorn::Bind() {
  if (bound) return;
  // Start and Init both call Bind. Adding the handlers twice would run each of them twice per tap.
  bound = true;
  Lookup();
  if (HomeButton) HomeButton->onClick.Add([this] { OnHomeButtonClick(); });
  if (ClaimButton) ClaimButton->onClick.Add([this] { OnClaimButtonClick(); });
  if (NoThankButton) NoThankButton->onClick.Add([this] { OnNoThankButtonClick(); });
}

void WinUIControllerVorn::WriteLabels() {
  if (listTextSpin.size() != listRewardStep.size())
    Console::LogError("Win screen: " + std::to_string(listTextSpin.size()) + " sector labels for " +
                      std::to_string(listRewardStep.size()) + " sectors");
  // Stops at the shorter list, so a mismatch is logged but the sectors that do pair up still get
  // their labels.
  for (size_t i = 0; i < listTextSpin.size() && i < listRewardStep.size(); ++i)
    if (listTextSpin[i]) listTextSpin[i]->text = SectorLabel(listRewardStep[i]);
}

void WinUIControllerVorn::Start() {
  Bind();
  WriteLabels();
}

void WinUIControllerVorn::EndOpening() {
  // The prize was paid for with an advert: leaving before the wheel stops must not lose it.
  CreditPrize();
  // Comes after CreditPrize, so the prize is paid while it still belongs to the opening that won
  // it.
  NextOpening();
  spinning = false;
  // Leaving by Home during the delay after a spin must not be followed by a second, delayed Leave.
  leaveTween.Kill();
}

void WinUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  // Settles whatever an earlier opening of this same instance left behind before any state is set
  // up for the new one.
  EndOpening();
  leaving = false;
  Bind();

  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  GameAnalytics::LogGamePlayData(progress ? progress->CurLevel() : 0, GAMEPLAY_STATE::WIN);
  GameAnalytics::LogEventFirebase("win_level");

  GameControllerVorn* game = GameControllerVorn::Ins();
  // Without a game controller the princess stays hidden, which matches Leave choosing the next
  // level in that case.
  if (princes) princes->gameObject()->SetActive(game && game->isSavePrinces);
  if (winEffect) winEffect->Play();
  PopInNoThanksAfter(kNoThanksDelay);

  PlaySound(BGwinAudio);
  // One clip is picked at random from the list at each opening.
  if (!winAudio.empty())
    PlaySound(winAudio[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(winAudio.size())))]);

  WriteLabels();
  if (rewardText) {
    const GameControllerVorn::HardPrize prize = game ? game->LastWinPrize() : GameControllerVorn::HardPrize{};
    rewardText->text = PrizeLabel(prize.coins, prize.tapes);
  }
  if (spinText) spinText->text = SpinOfferLabel();
  // StartSpin disables both buttons and nothing turns them back on after the spin, so a reused
  // screen has to do it here.
  if (ClaimButton) ClaimButton->interactable = true;
  if (NoThankButton) NoThankButton->interactable = true;
}

void WinUIControllerVorn::Close() {
  BaseUIMenu::Close();
  if (winEffect) winEffect->Stop();
  EndOpening();
}

void WinUIControllerVorn::OnClaimButtonClick() {
  if (leaving || spinning) return;
  AfterRewarded(Guarded([this] { StartSpin(); }));
}

void WinUIControllerVorn::StartSpin() {
  // Checked again because an advert lies between the tap and this call: the screen may have begun
  // to leave, or another tap may already have started the wheel.
  if (leaving || spinning) return;
  if (listRewardStep.empty()) {
    Console::LogError("Win screen: the wheel has no sectors");
    return;
  }
  PlaySound(spinAudio);
  if (NoThankButton) NoThankButton->interactable = false;
  if (ClaimButton) ClaimButton->interactable = false;
  spinning = true;
  // The result is used directly as an index, so it has to stay below the number of sectors: 0 to 7
  // for the default eight.
  lastIndex = Random::Global().Range(0, static_cast<int>(listRewardStep.size()));
  lastPrize = listRewardStep[static_cast<size_t>(lastIndex)] * kCoinsPerStep;
  // The prize is fixed before the wheel turns, and the animation only shows it. From here until
  // CreditPrize the coins are owed, so closing the screen midway still pays them.
  pendingPrize = lastPrize;
  auto finish = Guarded([this] { OnSpinFinished(); });
  if (luckySpinAnimControllerVorn) {
    luckySpinAnimControllerVorn->PlaySpinAnim(lastIndex, std::move(finish));
  } else {
    Console::LogError("Win screen: no wheel to spin");
    // With no wheel to animate, the spin finishes at once and the player still gets the prize.
    finish();
  }
}

void WinUIControllerVorn::CreditPrize() {
  if (pendingPrize == 0) return;
  const int32_t prize = pendingPrize;
  // Cleared before paying, so the later call from EndOpening finds 0 and the same prize is not
  // added twice.
  pendingPrize = 0;
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
    progress->AddNumCoin(prize);
  else
    Console::LogError("Win screen: no progress store to credit " + std::to_string(prize) + " coins to");
}

void WinUIControllerVorn::OnSpinFinished() {
  // Copied first because CreditPrize sets pendingPrize to 0 and the coin flight below still needs
  // the amount.
  const int32_t prize = pendingPrize;
  CreditPrize();
  if (spinText && lastIndex >= 0) spinText->text = SpinResultLabel(listRewardStep[static_cast<size_t>(lastIndex)]);
  if (coinBar) {
    // The coins fly from the wheel, or from the screen's own node when there is no wheel.
    SceneObject* wheel = luckySpinAnimControllerVorn && luckySpinAnimControllerVorn->Spiner
                             ? luckySpinAnimControllerVorn->Spiner
                             : gameObject();
    coinBar->GetCoin(GetCoinBar::CanvasPointOf(wheel), prize);
  }
  // spinning stays true through this delay, so Claim and No thanks remain blocked until
  // EndOpening; that limits an opening to one spin.
  leaveTween = DOVirtualDelayedCall(kLeaveDelay, Guarded([this] { Leave(); }), true).SetTarget(gameObject()->Id());
}

void WinUIControllerVorn::Leave() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game && game->isSavePrinces)
    LeaveToCastle();
  else
    LeaveToNextLevel();
}

void WinUIControllerVorn::LeaveToCastle() {
  if (leaving) return;
  // Set before the curtain starts, so that a tap during the fade cannot start a second way out.
  leaving = true;
  auto covered = Guarded([this] {
    // Fetched again rather than captured, since this step may run some time after the tap.
    GameControllerVorn* game = GameControllerVorn::Ins();
    if (game) game->ResetCamera();
    CloseSelf();
    if (game) game->SelectBuildCastleGame();
  });
  // Without a curtain the same step simply runs at once.
  if (TransitionGUI7* curtain = TransitionGUI7::Instance())
    curtain->ShowTransition(std::move(covered));
  else
    covered();
}

void WinUIControllerVorn::LeaveToNextLevel() {
  if (leaving) return;
  leaving = true;
  LoadLevelAndClose();
}

void WinUIControllerVorn::OnNoThankButtonClick() {
  if (leaving || spinning) return;
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game && game->isSavePrinces) {
    LeaveToCastle();
    return;
  }
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // With kFirstLevelWithInterstitial at 4, a current level of 3 leaves directly and 4 goes through
  // the interstitial. Having no progress store counts as an early level.
  if (!progress || progress->CurLevel() < kFirstLevelWithInterstitial) {
    LeaveToNextLevel();
    return;
  }
  AfterInterstitial(Guarded([this] { LeaveToNextLevel(); }));
}

void WinUIControllerVorn::ReadFields(const Fields& fields) {
  LevelEndUIMenu::ReadFields(fields);
  fields.Read("ClaimButton", claimPath);
  fields.Read("luckySpinAnimControllerVorn", animPath);
  fields.Read("Spiner", spinerPath);
  fields.Read("coinBar", coinBarPath);
  fields.Read("princes", princessPath);
  fields.Read("winEffect", effectPath);
  fields.Read("rewardText", rewardPath);
  fields.Read("spinText", spinTextPath);
  fields.Read("BGwinAudio", BGwinAudio);
  fields.Read("spinAudio", spinAudio);
  fields.Read("listTextSpin", labelPaths);
  fields.Read("winAudio", winAudio);
  // A step is a multiplier of the prize: at least 1, and small enough that step × 100 coins fits. The
  // list is taken whole or not at all, so that the wheel's sectors keep their places.
  constexpr int64_t kMaxStep = INT32_MAX / kCoinsPerStep;
  // The default steps survive both an absent key and a rejected list. The upper limit is
  // 2147483647 / 100 = 21474836, whose prize of 2147483600 still fits in int32_t.
  if (std::vector<int32_t> steps; fields.Has("listRewardStep")) {
    const bool whole = fields.ReadWhole("listRewardStep", steps) && !steps.empty() &&
                       std::all_of(steps.begin(), steps.end(), [](int32_t s) { return s >= 1 && s <= kMaxStep; });
    if (whole)
      listRewardStep = std::move(steps);
    else
      fields.Mistyped("listRewardStep", "a non-empty list of whole numbers from 1 to " + std::to_string(kMaxStep));
  }
  // The node paths may have changed, so widgets found earlier no longer count as current.
  looked = false;
}
