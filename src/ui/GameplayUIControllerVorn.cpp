#include "ui/GameplayUIControllerVorn.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/TransitionGUI7.h"
#include "screens/UIConfigVorn.h"
#include "services/GameAnalytics.h"
#include "ui/GamePlayIconControllerVorn.h"

namespace {
// Only the first three tracks take part in the draw, whatever the list holds.
constexpr int kMusicChoices = 3;

int CurrentLevel() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return progress ? progress->CurLevel() : 1;
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------------------------

void GameplayUIControllerVorn::ReadFields(const Fields& fields) {
  BaseUIMenu::ReadFields(fields);
  fields.Read("HomeButton", paths.home);
  fields.Read("SkipButton", paths.skip);
  fields.Read("ReplayButton", paths.replay);
  fields.Read("X2PowerButton", paths.x2);
  fields.Read("LevelText", paths.levelText);
  fields.Read("LevelMissionText", paths.missionText);
  fields.Read("jumpLevelButton", paths.jumpButton);
  fields.Read("levelInputNew", paths.jumpInput);
  fields.Read("tutorial", paths.tutorial);
  fields.Read("tutorialHand", paths.hand);
  fields.Read("towerRoad", paths.road);
  fields.Read("missionPanel", paths.missionPanel);
  fields.Read("tutorialHandTravel", tutorialHandTravel);
  fields.Read("tutorialHandSeconds", tutorialHandSeconds);
  paths.towers = fields.Strings("towers", paths.towers);
  fields.Read("towerSpacing", towerSpacing);
  fields.Read("towerStripWidth", towerStripWidth);
  listAudioGamePlay = fields.Strings("listAudioGamePlay", listAudioGamePlay);
  fields.Read("powerUp", powerUp);
  looked = false;
}

void GameplayUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Gameplay screen");
  HomeButton = widgets.Get<Button>(paths.home);
  SkipButton = widgets.Get<Button>(paths.skip);
  ReplayButton = widgets.Get<Button>(paths.replay);
  X2PowerButton = widgets.Get<Button>(paths.x2);
  jumpLevelButton = widgets.Get<Button>(paths.jumpButton);
  LevelText = widgets.Get<Text>(paths.levelText);
  LevelMissionText = widgets.Get<Text>(paths.missionText);
  levelInputNew = widgets.Get<InputField>(paths.jumpInput, "level input");
  tutorial = widgets.Node(paths.tutorial);
  if (!paths.hand.empty()) {
    tutorialHand = widgets.Get<RectTransform>(paths.hand);
    if (tutorialHand) handStart = tutorialHand->anchoredPosition();
  }
  // The road is decoration: a template without one simply shows none.
  towerRoad = widgets.Optional<RectTransform>(paths.road);
  if (!paths.missionPanel.empty()) missionPanel = widgets.Get<CanvasGroup>(paths.missionPanel, "canvas group");
  towers.clear();
  for (const std::string& path : paths.towers)
    if (auto* icon = widgets.Get<GamePlayIconControllerVorn>(path, "tower icon")) towers.push_back(icon);
  pulses.assign(towers.size(), TweenRef{});
}

void GameplayUIControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (HomeButton) HomeButton->onClick.Add([this] { OnHomeButtonClick(); });
  if (SkipButton) SkipButton->onClick.Add([this] { OnSkipButtonClick(); });
  if (ReplayButton) ReplayButton->onClick.Add([this] { OnReplayButtonClick(); });
  if (X2PowerButton) X2PowerButton->onClick.Add([this] { OnX2PowerButtonClick(); });
  if (jumpLevelButton) jumpLevelButton->onClick.Add([this] { OnJumpLevelButtonClick(); });
}

// The controller may be built after this screen (a screen opened on its own); Update keeps trying.
void GameplayUIControllerVorn::Subscribe() {
  if (!firstMoveSubscribed) {
    firstMoveId = PlayerControllerVorn::OnFirstMove().Add([this] {
      ShowTutorial(false);
      GameAnalytics::LogTutorialComplete();
    });
    firstMoveSubscribed = true;
  }
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (subscribedTo || !game) return;
  levelLoadedId = game->OnLevelLoaded.Add([this] { RefreshLevel(); });
  towerDoneId = game->OnCompleteTower.Add([this](int32_t k) { OnTowerDone(k); });
  tutorialId = game->OnCompleteTutorial.Add([this] { CheckTutorial(); });
  subscribedTo = game;
}

void GameplayUIControllerVorn::Unsubscribe() {
  if (firstMoveSubscribed) PlayerControllerVorn::OnFirstMove().Remove(firstMoveId);
  firstMoveSubscribed = false;
  // A controller destroyed first took its notifications with it.
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (subscribedTo && game == subscribedTo) {
    game->OnLevelLoaded.Remove(levelLoadedId);
    game->OnCompleteTower.Remove(towerDoneId);
    game->OnCompleteTutorial.Remove(tutorialId);
  }
  subscribedTo = nullptr;
}

void GameplayUIControllerVorn::Start() {
  Bind();
  Subscribe();
}

void GameplayUIControllerVorn::Update() {
  if (!subscribedTo) Subscribe();
}

void GameplayUIControllerVorn::OnDestroy() {
  // A destroyed screen takes no late advert or curtain answers.
  guard.NextOpening();
  Unsubscribe();
  handSlide.Kill();
  for (TweenRef& pulse : pulses) pulse.Kill();
}

// ---- opening and the level refresh ----------------------------------------------------------------------

void GameplayUIControllerVorn::Init(const UIParams& initParams) {
  Lookup();
  const int choices = std::min(kMusicChoices, static_cast<int>(listAudioGamePlay.size()));
  if (choices > 0) {
    const int index = Random::Global().Range(0, choices);
    if (AudioManager* audio = AudioManager::Ins()) audio->ChangeBGMusic(listAudioGamePlay[static_cast<size_t>(index)]);
  }
  BaseUIMenu::Init(initParams);
  if (CurrentLevel() != 1) ShowTutorial(false);
  RefreshLevel();
}

void GameplayUIControllerVorn::Close() { BaseUIMenu::Close(); }

void GameplayUIControllerVorn::RefreshLevel() {
  Lookup();
  const int level = CurrentLevel();
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (LevelText) LevelText->text = "Level " + std::to_string(level);
  if (LevelMissionText) LevelMissionText->text = game ? game->PlayTarget : std::string();
  // The goal stays up for the whole level, in the top bar where no tower reaches.
  if (missionPanel) missionPanel->alpha = 1;
  for (Component* tool : {static_cast<Component*>(jumpLevelButton), static_cast<Component*>(levelInputNew)})
    if (tool) tool->gameObject()->SetActive(State().showDeveloperTools);
  if (level == 1) {
    Console::Log("Curent level " + std::to_string(level));
    ShowTutorial(true);
    GameAnalytics::LogTutorialBegin();
  }
  if (SkipButton) SkipButton->gameObject()->SetActive(level > 1);
  SetupTowers(game ? game->TotalTowerCount() : 0);
}

void GameplayUIControllerVorn::SetupTowers(int towerCount) {
  Lookup();
  // A pulse of the level just left must neither finish on the new strip nor leave an icon enlarged.
  for (size_t i = 0; i < towers.size(); ++i) {
    pulses[i].Kill();
    towers[i]->transform().SetLocalScale({1, 1, 1});
    towers[i]->gameObject()->SetActive(false);
  }
  for (GamePlayIconControllerVorn* icon : towers) icon->Active(false);
  if (towers.empty()) return;
  const int last = static_cast<int>(towers.size()) - 1;
  if (towerCount > last)
    Console::LogError("Gameplay screen: " + std::to_string(towerCount) + " towers need " +
                      std::to_string(towerCount + 1) + " strip icons, the strip has " + std::to_string(last + 1));
  const int end = std::clamp(towerCount, 0, last);
  towers[0]->Active(true);
  towers[0]->TurnOn();
  if (end > 0) towers[static_cast<size_t>(end)]->Active(true);
  for (int i = 0; i <= end; ++i) towers[static_cast<size_t>(i)]->gameObject()->SetActive(true);
  LayOutStrip(end + 1);
}

// Icons stand on the road (bottom pivot), centred on the strip's node, evenly spaced.
void GameplayUIControllerVorn::LayOutStrip(int shownIcons) {
  const int gaps = std::max(shownIcons - 1, 0);
  float spacing = towerSpacing;
  if (gaps > 0 && spacing * static_cast<float>(gaps) > towerStripWidth)
    spacing = towerStripWidth / static_cast<float>(gaps);
  const float first = -spacing * static_cast<float>(gaps) / 2;
  for (int i = 0; i < shownIcons; ++i)
    if (auto* rect = towers[static_cast<size_t>(i)]->gameObject()->GetComponent<RectTransform>())
      rect->SetAnchoredPosition({first + spacing * static_cast<float>(i), rect->anchoredPosition().y});
  if (towerRoad) {
    towerRoad->gameObject()->SetActive(gaps > 0);
    towerRoad->sizeDelta.x = spacing * static_cast<float>(gaps);
  }
}

void GameplayUIControllerVorn::OnTowerDone(int towerIndex) {
  Console::LogDebug("DoneTower");
  Lookup();
  const int lit = towerIndex + 1;
  if (towerIndex < 0 || lit >= static_cast<int>(towers.size())) return;
  GamePlayIconControllerVorn* icon = towers[static_cast<size_t>(lit)];
  TweenRef& pulse = pulses[static_cast<size_t>(lit)];
  pulse.Kill();
  pulse = DOScale(icon->gameObject(), kPulseScale, kPulseUpSeconds).SetEase(Ease::InOutSine);
  pulse.OnComplete([this, towerIndex, lit] {
    // The hero's start (icon 0) stays lit for the whole level.
    if (towerIndex >= 1) towers[static_cast<size_t>(towerIndex)]->Pass();
    GamePlayIconControllerVorn* current = towers[static_cast<size_t>(lit)];
    current->TurnOn();
    pulses[static_cast<size_t>(lit)] = DOScale(current->gameObject(), 1.0f, kPulseDownSeconds).SetEase(Ease::InOutSine);
  });
}

void GameplayUIControllerVorn::CheckTutorial() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (CurrentLevel() == 1 && game && game->StepCompleteTower <= 0) ShowTutorial(false);
}

void GameplayUIControllerVorn::ShowTutorial(bool show) {
  Lookup();
  if (tutorial) tutorial->SetActive(show);
  if (!tutorialHand) return;
  // Started afresh at every showing, so a second refresh of the same level does not stack slides.
  handSlide.Kill();
  tutorialHand->SetAnchoredPosition(handStart);
  if (show && tutorialHandSeconds > 0)
    handSlide = DOAnchorPos(tutorialHand, handStart + tutorialHandTravel, tutorialHandSeconds)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Restart);
}

// ---- actions ----------------------------------------------------------------------------------------------

bool GameplayUIControllerVorn::LevelTakesInput() const {
  GameControllerVorn* game = GameControllerVorn::Ins();
  return game && game->Interactable();
}

void GameplayUIControllerVorn::ShowRewarded(std::function<void()> reward, bool afterLoss) {
  AdsController* ads = AdsController::Ins();
  // Without an advert system there is nothing to watch, so nothing is earned.
  if (!ads) return;
  // The advert plays on over the level: its last goal may fall, or its hero, before the advert ends. A
  // reward for a won level is dropped (a skip would pass over the level after it unplayed, a replay would
  // start that one instead), and so is one for a lost level unless it was asked for (a skip or replay of
  // the lost level is what the advert paid for; a doubled power would count for nothing).
  ads->ShowRewardedVideo([] {},
                         [reward = guard.Guard(std::move(reward)), afterLoss](bool gotRewarded) {
                           GameControllerVorn* game = GameControllerVorn::Ins();
                           if (!gotRewarded || !game) return;
                           const bool playing = game->IsPlayingGame && game->Outcome() == LevelOutcome::None;
                           if (playing || (afterLoss && game->Outcome() == LevelOutcome::Lost)) reward();
                         },
                         kRewardedPosition, kRewardedPositionName);
}

void GameplayUIControllerVorn::OnHomeButtonClick() {
  if (!LevelTakesInput()) return;
  // The level is left at the tap: it must not end behind the advert that may come first (a death or a
  // kill still due would otherwise bring its end screen up with the home screen).
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->ExitGame();
  auto home = guard.Guard([this] { BackToHome(); });
  if (AdsController* ads = AdsController::Ins())
    ads->ShowInterstitial(home, kHomeInterstitialPosition);
  else
    home();
}

void GameplayUIControllerVorn::OnSkipButtonClick() {
  if (!LevelTakesInput()) return;
  GameAnalytics::LogEventFirebase("skip_level");
  GameAnalytics::LogGamePlayData(CurrentLevel(), GAMEPLAY_STATE::SKIP);
  ShowRewarded(
      [] {
        if (GameControllerVorn* game = GameControllerVorn::Ins()) game->NextLevel();
      },
      true);
}

void GameplayUIControllerVorn::OnReplayButtonClick() {
  if (!LevelTakesInput()) return;
  GameAnalytics::LogEventFirebase("replay_level");
  ShowRewarded(
      [] {
        if (GameControllerVorn* game = GameControllerVorn::Ins()) game->LoadNewLevel();
      },
      true);
}

void GameplayUIControllerVorn::OnX2PowerButtonClick() {
  if (!LevelTakesInput()) return;
  GameAnalytics::LogEventFirebase("use_x2Power");
  std::string sound = powerUp;
  ShowRewarded(
      [sound] {
        if (GameControllerVorn* game = GameControllerVorn::Ins()) game->X2Power();
        if (AudioManager* audio = AudioManager::Ins(); audio && !sound.empty()) audio->PlaySFX(sound);
      },
      false);
}

void GameplayUIControllerVorn::OnJumpLevelButtonClick() {
  Console::Log("Jump");
  if (!LevelTakesInput()) return;
  const std::string text = levelInputNew ? levelInputNew->text() : std::string();
  int level = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [stop, error] = std::from_chars(begin, end, level);
  if (text.empty() || error != std::errc() || stop != end) {
    Console::LogError("Jump level: \"" + text + "\" is not a whole number");
    return;
  }
  // Level numbers start at 1; a stored 0 or less would name no level of its own.
  if (level < 1) {
    Console::LogError("Jump level: no level " + text);
    return;
  }
  GameControllerVorn::Ins()->JumpLevel(level);
}

void GameplayUIControllerVorn::OnPrevButtonClick() {
  if (!LevelTakesInput()) return;
  GameControllerVorn::Ins()->PreviousLevel();
}

void GameplayUIControllerVorn::BackToHome() {
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->ExitGame();
  auto swap = guard.Guard([this] {
    // Closed through the manager when it holds the screen as open, so its open list stays true.
    CanvasManager* manager = CanvasManager::Ins();
    if (manager && !UIID.empty() && manager->IsShown(UIID))
      manager->CloseUI(this);
    else
      Close();
    if (manager) manager->OpenUI(UIConfigVorn::HomeMenu, {});
  });
  if (TransitionGUI7* curtain = TransitionGUI7::Instance())
    curtain->ShowTransition(swap, {});
  else
    swap();
}
