// The win screen's behaviour; its layout, wheel and sounds live in ui/WinUI.
#include "ui/WinUIControllerVorn.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "ads/AdsController.h"
#include "battle/BattleRules.h"
#include "battle/GameControllerVorn.h"
#include "core/AudioManager.h"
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
#include "services/GameAnalytics.h"
#include "ui/CanvasManager.h"
#include "ui/CoinBarControllerVorn.h"
#include "ui/GetCoinBar.h"
#include "ui/TransitionGUI7.h"
#include "ui/UIConfigVorn.h"

namespace {
void PlaySound(const std::string& clip) {
  if (clip.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}
}  // namespace

std::string WinUIControllerVorn::SectorLabel(int32_t step) { return "x" + std::to_string(step); }

std::function<void()> WinUIControllerVorn::Guarded(std::function<void()> step) {
  if (!alive) alive = std::make_shared<char>(0);
  std::weak_ptr<char> life = alive;
  const uint64_t opening = session;
  return [this, life, opening, step = std::move(step)] {
    if (life.expired() || opening != session) return;
    step();
  };
}

void WinUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  auto find = [this](const std::string& path) -> SceneObject* {
    SceneObject* node = path.empty() ? gameObject() : gameObject()->FindOrNull(path);
    if (!node) Console::LogError("Win screen: no node at \"" + path + "\"");
    return node;
  };
  auto button = [&](const std::string& path) -> Button* {
    SceneObject* node = find(path);
    Button* b = node ? node->GetComponent<Button>() : nullptr;
    if (node && !b) Console::LogError("Win screen: no button at \"" + path + "\"");
    return b;
  };
  HomeButton = button(homePath);
  ClaimButton = button(claimPath);
  NoThankButton = button(noThanksPath);
  listTextSpin.clear();
  for (const std::string& path : labelPaths) {
    SceneObject* node = find(path);
    listTextSpin.push_back(node ? node->GetComponent<Text>() : nullptr);
  }
  if (SceneObject* node = find(animPath)) {
    luckySpinAnimControllerVorn = node->GetComponent<LuckySpinAnimControllerVorn>();
    if (!luckySpinAnimControllerVorn)
      Console::LogError("Win screen: no wheel animation at \"" + animPath + "\"");
    else if (!luckySpinAnimControllerVorn->Spiner)
      luckySpinAnimControllerVorn->Spiner = spinerPath.empty() ? node : find(spinerPath);
  }
  auto need = [](const void* found, const char* what, const std::string& path) {
    if (!found) Console::LogError(std::string("Win screen: no ") + what + " at \"" + path + "\"");
  };
  if (SceneObject* node = find(coinBarPath))
    need(coinBar = node->GetComponent<CoinBarControllerVorn>(), "coin bar", coinBarPath);
  if (SceneObject* node = find(princessPath))
    need(princes = node->GetComponent<Image>(), "princess image", princessPath);
  if (SceneObject* node = find(effectPath))
    need(winEffect = node->GetComponent<UIParticleSystem>(), "win effect", effectPath);
}

void WinUIControllerVorn::Bind() {
  if (bound) return;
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
  ++session;
  spinning = false;
  noThanksTween.Kill();
  leaveTween.Kill();
}

void WinUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  EndOpening();
  leaving = false;
  Bind();

  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  GameAnalytics::LogGamePlayData(progress ? progress->CurLevel() : 0, GAMEPLAY_STATE::WIN);
  GameAnalytics::LogEventFirebase("win_level");

  GameControllerVorn* game = GameControllerVorn::Ins();
  if (princes) princes->gameObject()->SetActive(game && game->isSavePrinces);
  if (winEffect) winEffect->Play();
  StartDelayedNoThanks();

  PlaySound(BGwinAudio);
  if (!winAudio.empty())
    PlaySound(winAudio[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(winAudio.size())))]);

  WriteLabels();
  if (ClaimButton) ClaimButton->interactable = true;
  if (NoThankButton) NoThankButton->interactable = true;
}

// Real time throughout: the game's clock stops while an advert is up, the screen's timings do not.
void WinUIControllerVorn::StartDelayedNoThanks() {
  if (!NoThankButton) return;
  SceneObject* node = NoThankButton->gameObject();
  node->SetActive(false);
  noThanksTween = DOVirtualDelayedCall(kNoThanksDelay, Guarded([this, node] {
                                         node->SetActive(true);
                                         node->transform().SetLocalScale(Vec3(0, 0, 0));
                                         noThanksTween = DOScale(node, 1.0f, kNoThanksPopTime).SetUpdate(true);
                                       }),
                                       true)
                      .SetTarget(node->Id());
}

void WinUIControllerVorn::Close() {
  BaseUIMenu::Close();
  if (winEffect) winEffect->Stop();
  EndOpening();
}

void WinUIControllerVorn::CloseSelf() {
  CanvasManager* manager = CanvasManager::Ins();
  if (manager && !UIID.empty() && manager->IsShown(UIID))
    manager->CloseUI(this);
  else
    Close();
}

void WinUIControllerVorn::OnClaimButtonClick() {
  if (leaving || spinning) return;
  AdsController* ads = AdsController::Ins();
  if (!ads) return;  // no advert system: nothing pays for the spin
  ads->ShowRewardedVideo(
      [spin = Guarded([this] { StartSpin(); })](bool gotRewarded) {
        if (gotRewarded) spin();
      },
      kAdvertPosition, kRewardedPositionName);
}

void WinUIControllerVorn::StartSpin() {
  if (leaving || spinning) return;
  if (listRewardStep.empty()) {
    Console::LogError("Win screen: the wheel has no sectors");
    return;
  }
  PlaySound(spinAudio);
  if (NoThankButton) NoThankButton->interactable = false;
  if (ClaimButton) ClaimButton->interactable = false;
  spinning = true;
  lastIndex = Random::Global().Range(0, static_cast<int>(listRewardStep.size()));
  lastPrize = listRewardStep[static_cast<size_t>(lastIndex)] * kCoinsPerStep;
  pendingPrize = lastPrize;
  auto finish = Guarded([this] { OnSpinFinished(); });
  if (luckySpinAnimControllerVorn) {
    luckySpinAnimControllerVorn->PlaySpinAnim(lastIndex, std::move(finish));
  } else {
    Console::LogError("Win screen: no wheel to spin");
    finish();
  }
}

void WinUIControllerVorn::CreditPrize() {
  if (pendingPrize == 0) return;
  const int32_t prize = pendingPrize;
  pendingPrize = 0;
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
    progress->SetNumCoin(WrapAdd(progress->NumCoin(), prize));
  else
    Console::LogError("Win screen: no progress store to credit " + std::to_string(prize) + " coins to");
}

void WinUIControllerVorn::OnSpinFinished() {
  const int32_t prize = pendingPrize;
  CreditPrize();
  if (coinBar) {
    SceneObject* wheel = luckySpinAnimControllerVorn && luckySpinAnimControllerVorn->Spiner
                             ? luckySpinAnimControllerVorn->Spiner
                             : gameObject();
    coinBar->GetCoin(GetCoinBar::CanvasPointOf(wheel), prize);
  }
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
  leaving = true;
  auto covered = Guarded([this] {
    GameControllerVorn* game = GameControllerVorn::Ins();
    if (game) game->ResetCamera();
    CloseSelf();
    if (game) game->SelectBuildCastleGame();
  });
  if (TransitionGUI7* curtain = TransitionGUI7::Instance())
    curtain->ShowTransition(std::move(covered));
  else
    covered();
}

void WinUIControllerVorn::LeaveToNextLevel() {
  if (leaving) return;
  leaving = true;
  auto close = Guarded([this] { CloseSelf(); });
  if (GameControllerVorn* game = GameControllerVorn::Ins()) {
    game->LoadNewLevel(std::move(close));
  } else {
    Console::LogError("Win screen: no gameplay controller to load the next level");
    close();
  }
}

void WinUIControllerVorn::OnNoThankButtonClick() {
  if (leaving || spinning) return;
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game && game->isSavePrinces) {
    LeaveToCastle();
    return;
  }
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  AdsController* ads = AdsController::Ins();
  if (!ads || !progress || progress->CurLevel() < kFirstLevelWithInterstitial) {
    LeaveToNextLevel();
    return;
  }
  ads->ShowInterstitial(Guarded([this] { LeaveToNextLevel(); }), kAdvertPosition);
}

// Home stays open during a spin: the prize is credited when the screen closes.
void WinUIControllerVorn::OnHomeButtonClick() {
  if (leaving) return;
  auto home = Guarded([this] {
    if (leaving) return;
    leaving = true;
    CloseSelf();
    if (CanvasManager* manager = CanvasManager::Ins()) manager->OpenUI(UIConfigVorn::HomeMenu);
  });
  if (AdsController* ads = AdsController::Ins())
    ads->ShowInterstitial(std::move(home), kAdvertPosition);
  else
    home();
}

void WinUIControllerVorn::ReadFields(const nlohmann::json& fields) {
  BaseUIMenu::ReadFields(fields);
  homePath = fields.value("HomeButton", homePath);
  claimPath = fields.value("ClaimButton", claimPath);
  noThanksPath = fields.value("NoThankButton", noThanksPath);
  animPath = fields.value("luckySpinAnimControllerVorn", animPath);
  spinerPath = fields.value("Spiner", spinerPath);
  coinBarPath = fields.value("coinBar", coinBarPath);
  princessPath = fields.value("princes", princessPath);
  effectPath = fields.value("winEffect", effectPath);
  BGwinAudio = fields.value("BGwinAudio", BGwinAudio);
  spinAudio = fields.value("spinAudio", spinAudio);
  auto strings = [&](const char* key, std::vector<std::string>& out) {
    auto it = fields.find(key);
    if (it == fields.end()) return;
    out.clear();
    if (!it->is_array()) {
      Console::LogError(std::string("Win screen: ") + key + " must be a list of names");
      return;
    }
    for (const auto& v : *it)
      if (v.is_string()) out.push_back(v.get<std::string>());
  };
  strings("listTextSpin", labelPaths);
  strings("winAudio", winAudio);
  if (auto it = fields.find("listRewardStep"); it != fields.end()) {
    std::vector<int32_t> steps;
    if (it->is_array())
      for (const auto& v : *it)
        if (v.is_number_integer()) steps.push_back(v.get<int32_t>());
    if (steps.empty() || steps.size() != it->size())
      Console::LogError("Win screen: listRewardStep must be a non-empty list of whole numbers; keeping the default");
    else
      listRewardStep = std::move(steps);
  }
  looked = false;
}
