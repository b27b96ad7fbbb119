// The lose screen's behaviour; its layout and sound live in ui/LoseUI.
#include "ui/LoseUIControllerVorn.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "ads/AdsController.h"
#include "battle/GameControllerVorn.h"
#include "core/AudioManager.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/DynamicDataManagerVorn.h"
#include "services/GameAnalytics.h"
#include "ui/CanvasManager.h"
#include "ui/UIConfigVorn.h"

namespace {
void SetShown(Button* button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
}  // namespace

std::function<void()> LoseUIControllerVorn::Guarded(std::function<void()> step) {
  if (!alive) alive = std::make_shared<char>(0);
  std::weak_ptr<char> life = alive;
  const uint64_t opening = session;
  return [this, life, opening, step = std::move(step)] {
    if (life.expired() || opening != session) return;
    step();
  };
}

void LoseUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  auto find = [this](const std::string& path) -> SceneObject* {
    SceneObject* node = path.empty() ? gameObject() : gameObject()->FindOrNull(path);
    if (!node) Console::LogError("Lose screen: no node at \"" + path + "\"");
    return node;
  };
  auto button = [&](const std::string& path) -> Button* {
    SceneObject* node = find(path);
    Button* b = node ? node->GetComponent<Button>() : nullptr;
    if (node && !b) Console::LogError("Lose screen: no button at \"" + path + "\"");
    return b;
  };
  HomeButton = button(homePath);
  SkipLevelButton = button(skipPath);
  NoThankButton = button(noThanksPath);
  ReplayButton = button(replayPath);
  SceneObject* bar = find(barPath);
  CountDownBar = bar ? bar->GetComponent<Image>() : nullptr;
  if (bar && !CountDownBar) Console::LogError("Lose screen: no image at \"" + barPath + "\"");
  SceneObject* level = find(levelPath);
  LevelText = level ? level->GetComponent<Text>() : nullptr;
  if (level && !LevelText) Console::LogError("Lose screen: no text at \"" + levelPath + "\"");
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
  countDownTween.Kill();
  noThanksTween.Kill();
  ++session;
  leaving = false;
  Bind();

  SetShown(SkipLevelButton, true);
  SetShown(NoThankButton, true);
  SetShown(ReplayButton, false);

  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const int32_t level = progress ? progress->CurLevel() : 0;
  if (LevelText) LevelText->text = "Level " + std::to_string(level);
  if (!LoseAudio.empty())
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(LoseAudio);
  GameAnalytics::LogGamePlayData(level, GAMEPLAY_STATE::LOSE);
  GameAnalytics::LogEventFirebase("lose_level");

  if (NoThankButton) {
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

  if (CountDownBar) {
    CountDownBar->SetFillAmount(1);
    countDownTween =
        DOFillAmount(CountDownBar, 0, kCountDownTime).SetEase(Ease::Linear).SetUpdate(true).OnComplete(Guarded([this] {
          OfferReplay();
        }));
  } else {
    // Without a bar the offer still ends on time.
    countDownTween =
        DOVirtualDelayedCall(kCountDownTime, Guarded([this] { OfferReplay(); }), true).SetTarget(gameObject()->Id());
  }
}

void LoseUIControllerVorn::OfferReplay() {
  noThanksTween.Kill();
  SetShown(SkipLevelButton, false);
  SetShown(NoThankButton, false);
  SetShown(ReplayButton, true);
}

void LoseUIControllerVorn::Close() {
  BaseUIMenu::Close();
  countDownTween.Kill();
  noThanksTween.Kill();
  ++session;
}

void LoseUIControllerVorn::CloseSelf() {
  CanvasManager* manager = CanvasManager::Ins();
  if (manager && !UIID.empty() && manager->IsShown(UIID))
    manager->CloseUI(this);
  else
    Close();
}

// The reward still skips the level when the offer ran out while the advert was up.
void LoseUIControllerVorn::OnSkipLevelButtonClick() {
  if (leaving) return;
  AdsController* ads = AdsController::Ins();
  if (!ads) return;  // no advert system: nothing pays for the skip
  auto skip = Guarded([this] {
    if (leaving) return;
    leaving = true;
    if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
      progress->SetCurLevel(progress->CurLevel() + 1);
    auto close = Guarded([this] { CloseSelf(); });
    if (GameControllerVorn* game = GameControllerVorn::Ins())
      game->LoadNewLevel(std::move(close));
    else
      close();
  });
  ads->ShowRewardedVideo(
      [skip = std::move(skip)](bool gotRewarded) {
        if (gotRewarded) skip();
      },
      kAdvertPosition, kRewardedPositionName);
}

void LoseUIControllerVorn::OnNoThankButtonClick() {
  if (leaving) return;
  countDownTween.Kill();
  OfferReplay();
}

void LoseUIControllerVorn::OnReplayButtonClick() {
  if (leaving) return;
  auto replay = Guarded([this] {
    if (leaving) return;
    leaving = true;
    auto close = Guarded([this] { CloseSelf(); });
    if (GameControllerVorn* game = GameControllerVorn::Ins())
      game->LoadNewLevel(std::move(close));
    else
      close();
  });
  if (AdsController* ads = AdsController::Ins())
    ads->ShowInterstitial(std::move(replay), kAdvertPosition);
  else
    replay();
}

void LoseUIControllerVorn::OnHomeButtonClick() {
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

void LoseUIControllerVorn::ReadFields(const nlohmann::json& fields) {
  BaseUIMenu::ReadFields(fields);
  homePath = fields.value("HomeButton", homePath);
  skipPath = fields.value("SkipLevelButton", skipPath);
  noThanksPath = fields.value("NoThankButton", noThanksPath);
  replayPath = fields.value("ReplayButton", replayPath);
  barPath = fields.value("CountDownBar", barPath);
  levelPath = fields.value("LevelText", levelPath);
  LoseAudio = fields.value("LoseAudio", LoseAudio);
  looked = false;
}
