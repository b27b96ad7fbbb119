// The heads-up screen shown over a level in play: the level number and its mission, the strip of tower
// icons marking the progress through the enemy towers, the first level's tutorial hint, and the player's
// actions (home behind an interstitial; skip, replay and double power behind rewarded adverts; a level
// jump for testing). It also picks each level's music.
//
// The strip: icon 0 stands for the hero's starting point and icon k + 1 for enemy tower k, so a level
// with N enemy towers shows icons 0..N; icon 0 is big and lit from the start, icon N (the last tower) big
// and waiting, the others small. Clearing tower k lights icon k + 1 and marks icon k passed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/GameContext.h"
#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"
#include "screens/OpeningGuard.h"

class Button;
class GameControllerVorn;
class GamePlayIconControllerVorn;
class InputField;
class RectTransform;
class SceneObject;
class Text;
class CanvasGroup;

class GameplayUIControllerVorn : public BaseUIMenu {
 public:
  // Advert positions of the actions.
  static constexpr int32_t kHomeInterstitialPosition = 1;
  static constexpr int32_t kRewardedPosition = 1;
  static inline const std::string kRewardedPositionName = "StartGame";
  // The tower-done pulse: up to this scale, then back.
  static constexpr float kPulseScale = 1.3f;
  static constexpr float kPulseUpSeconds = 0.2f;
  static constexpr float kPulseDownSeconds = 0.5f;

  // The fields every gameplay screen shares, one set per game context.
  struct SharedState {
    // The level-jump field is a testing aid: it shows only in developer runs (--dev).
    bool showDeveloperTools = false;
  };
  static SharedState& State() { return GameContext::Current().Get<SharedState>(); }

  // --- widgets, found once below the screen's node ---
  Button* HomeButton = nullptr;
  Button* SkipButton = nullptr;
  Button* ReplayButton = nullptr;
  Button* X2PowerButton = nullptr;
  Text* LevelText = nullptr;
  Text* LevelMissionText = nullptr;
  Button* jumpLevelButton = nullptr;
  InputField* levelInputNew = nullptr;
  SceneObject* tutorial = nullptr;
  std::vector<GamePlayIconControllerVorn*> towers;
  // The hint's hand, slid again and again by tutorialHandTravel from where the template puts it; may be
  // missing.
  RectTransform* tutorialHand = nullptr;
  Vec2 tutorialHandTravel{0, 0};
  float tutorialHandSeconds = 1.4f;
  // The panel behind the goal, faded after the first drop; may be missing.
  CanvasGroup* missionPanel = nullptr;
  // The road line drawn behind the shown icons; may be missing.
  RectTransform* towerRoad = nullptr;
  // Distance between neighbouring icon centres, shrunk when the strip would be wider than towerStripWidth.
  float towerSpacing = 110;
  float towerStripWidth = 600;

  // --- sounds (asset names) ---
  std::vector<std::string> listAudioGamePlay;
  std::string powerUp;

  // Picks the music, shows the screen and refreshes it for the current level; the parameters are unused.
  void Init(const UIParams& initParams) override;
  void Close() override;

  // The level text, the mission, the tutorial hint, the skip button and the strip, for the current level.
  void RefreshLevel();
  // Resets the strip for a level of `towerCount` enemy towers: icon 0 lit, the others waiting.
  void SetupTowers(int towerCount);
  // The pulse of the icon of tower `towerIndex` (0-based), lighting it and marking the one before passed.
  void OnTowerDone(int towerIndex);
  // Hides the hint at the first level once a tower is cleared before any was counted.
  void CheckTutorial();
  // Shows or hides the hint; the hand slides while it is shown.
  void ShowTutorial(bool show);

  // --- actions (each does nothing at all while the level is not interactable) ---
  void OnHomeButtonClick();
  void OnSkipButtonClick();
  void OnReplayButtonClick();
  void OnX2PowerButtonClick();
  // Jumps to the level typed in levelInputNew; a text that is not a level number logs an error.
  void OnJumpLevelButtonClick();
  // Asks the controller for the level before this one; no button is bound to it.
  void OnPrevButtonClick();
  // Stops play and, behind the curtain, swaps this screen for the home screen.
  void BackToHome();

  // Fields: the node paths HomeButton, SkipButton, ReplayButton, X2PowerButton, LevelText, LevelMissionText,
  // jumpLevelButton, levelInputNew, tutorial, tutorialHand, towerRoad, missionPanel and towers (a list);
  // tutorialHandTravel
  // ([x, y]), tutorialHandSeconds, towerSpacing, towerStripWidth;
  // the sound names listAudioGamePlay (a list) and powerUp.
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Lookup();
  void Bind();
  void Subscribe();
  void Unsubscribe();
  void LayOutStrip(int shownIcons);
  // Whether the level takes the player's actions now.
  bool LevelTakesInput() const;
  // Shows a rewarded advert; `reward` runs only when it was watched to the end.
  // `afterLoss`: the reward still runs when the level was lost while the advert played.
  void ShowRewarded(std::function<void()> reward, bool afterLoss);

  struct Paths {
    std::string home = "HomeButton", skip = "SkipButton", replay = "ReplayButton", x2 = "X2PowerButton";
    std::string levelText = "LevelText", missionText = "LevelMissionText";
    std::string jumpButton = "jumpLevelButton", jumpInput = "levelInputNew";
    std::string tutorial = "tutorial", hand, road = "towerRoad", missionPanel;
    std::vector<std::string> towers;
  } paths;
  std::vector<TweenRef> pulses;
  TweenRef handSlide;
  Vec2 handStart{0, 0};
  // Advert and curtain callbacks may outlive the screen.
  OpeningGuard guard;
  bool looked = false;
  bool bound = false;
  GameControllerVorn* subscribedTo = nullptr;
  Event<>::Id levelLoadedId = 0, tutorialId = 0, firstMoveId = 0;
  Event<int32_t>::Id towerDoneId = 0;
  bool firstMoveSubscribed = false;
};
