// The autoplay bot: plays the game as a person would, through real pointer input. On the home screen it
// claims a due daily gift and any achievement step, spins the lucky spin and looks at the settings once a
// run, then taps Play; in a level it presses on the hero,
// drags over the floor and releases, following the level checker's winning drops; on the win screen it
// spins the wheel (the rewarded advert plays to its end) or taps No thanks, one level each; on the lose
// screen it taps No thanks, then Replay. The offers over a level are answered first: bonus and
// challenge levels are accepted when it can pay, else skipped. It prints one line per level ("level 7
// (Hard): won, 31.2 s game time, power 1234") and asks the engine to quit once the screen after its
// last level has been seen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/GameContext.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class GameControllerVorn;
class PlayerControllerVorn;
class FloorControllerVorn;
class HomeUIControllerVorn;
class WinUIControllerVorn;
class CastleBuild;
class CastlePopup;
class PlayerCastle;

class AutoplayBot : public Component {
 public:
  // Levels to play; a lost level counts as played (the shell then offers the same level again).
  int levelsToPlay = 1;
  // Seconds of game time without progress after which a level counts as lost (a stuck level).
  float stuckSeconds = 90;
  // Where the result lines go (stdout by default; tests collect them).
  std::function<void(const std::string&)> report;
  // Whether the bot also taps its way through the home, win and lose screens; without, it only plays the
  // level that is loaded and those that others load.
  bool throughScreens = true;
  // Whether the engine is asked to quit once the bot is finished.
  bool quitWhenDone = true;
  // Seconds (real time) a screen is left standing before the bot taps it, as a player reads it first.
  float readSeconds = 2.2f;

  int LevelsPlayed() const { return played; }
  int LevelsLost() const { return lost; }
  bool Finished() const { return played >= levelsToPlay; }
  // 0 when every level played was won, 1 otherwise.
  int ExitCode() const { return lost > 0 ? 1 : 0; }

  // The last bot that ran in the current game context, for the shell's exit status (nullptr when none).
  static AutoplayBot* Last() { return LastSlot().last; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Phase { WaitLevel, WaitReady, Dragging, Confirm, WaitOutcome, Done };
  void BeginLevel();
  void Conclude(bool won, const std::string& why);
  bool ReadyToDrop(FloorControllerVorn* target) const;
  FloorControllerVorn* TargetFloor() const;
  Vec2 ScreenOf(Vec3 world) const;
  Vec3 HeroGrabPoint() const;
  Vec3 FloorDropPoint(FloorControllerVorn* floor) const;
  // Between levels: taps the buttons of the screen on show.
  void DriveScreens(double now);
  // Presses the pointer on the button now and releases it on the next frame; false when it cannot be
  // tapped (hidden, not interactable, not laid out).
  bool Tap(const class Button* button);
  double ShownSince(const std::string& screen, double now);
  // A level concluded without an outcome (no winning drops, stuck): leaves it through the Skip button.
  void SkipStuckLevel(double now);
  // The reward popups over home, each answering whether it took this turn: the daily gifts once a run
  // (claiming a due gift), the achievements at the first home and whenever a step can be claimed (claiming
  // every step there is). On the win screen the bot goes home once a run when a step waits, as a player
  // who saw it would.
  bool VisitDailyGifts(HomeUIControllerVorn* home, double now);
  bool VisitAchievements(HomeUIControllerVorn* home, double now);
  // Once a run, from the home screen: the lucky spin (the free spin when it is due, its prize claimed,
  // then back) and the settings (the sound switched off and on again, then closed). Each answers whether
  // it took this turn.
  bool VisitLuckySpin(HomeUIControllerVorn* home, double now);
  bool VisitSettings(HomeUIControllerVorn* home, double now);
  bool GoHomeToClaim(WinUIControllerVorn* win);
  // Something a player would go home for: a claimable achievement, a tape to play, a skin the coins cover.
  bool HomeHasWork() const;
  static bool AnAffordableSkin();
  // The weapon roster and the tape screen, as a player visits them once: the roster leads to the tape
  // screen, a tape is played when there is one and its prize claimed, a weapon owned is picked, and back
  // home. Answers whether one of the two is on show (then nothing else is tapped).
  bool DriveWeaponScreens(double now);
  // Once a run, from the home screen: the shop, where the bot buys the cheapest skin its coins cover (worn
  // at once), or else watches one advert towards an advert skin, looks at the armour tab and goes back.
  Routine VisitShop(const class HomeUIControllerVorn* home);
  // The offers made over a level that is ready: true while one is up (nothing else is done then). The bonus
  // level is played for an advert when one is ready and the challenge when its fee can be paid; otherwise
  // the level is skipped through the offer, reported as skipped and not counted among the levels played.
  // A weapon is taken for an advert every other level when the bot plays through the screens, else No
  // thanks.
  bool AnswerLevelOffer(double now);

  // --- the castle (entered after each rescued princess, and from the home screen every tenth level) ---
  // Holds the hero over the cheapest locked floor until it is built or the coins run out, drops every
  // figure on a built floor, waits for a produced coin, then goes back.
  void DriveCastle(CastlePopup* castle, double now);
  // Starts a drag of the figure to the floor; the following frames move it there and release it.
  void StartCastleDrag(PlayerCastle* figure, CastleBuild* floor, bool hold);
  // One frame of the drag under way; true while it lasts.
  bool StepCastleDrag(double now);
  CastleBuild* CheapestLockedFloor() const;
  CastleBuild* BuiltFloorFor(const PlayerCastle* figure, int turn) const;
  void Picture(const std::string& label, double delay = 0);
  // Every tenth level the win screen's Home leads to the home screen, and from there into the castle.
  bool GoHomeForCastle(WinUIControllerVorn* win, double now);
  bool CastleDueFromHome() const;

  // Seconds (real time) between levels with nothing to tap before the bot gives up.
  static constexpr double kIdleSeconds = 60;
  // Seconds a stuck level is given to be skipped through its screen before the bot moves on directly.
  static constexpr double kSkipPatienceSeconds = 15;
  // Tries at accepting an offer (an advert that did not come) before the level is skipped, and the seconds
  // between them.
  static constexpr int kOfferAttempts = 3;
  static constexpr double kOfferRetrySeconds = 2.5;

  struct Slot {
    AutoplayBot* last = nullptr;
  };
  static Slot& LastSlot() { return GameContext::Current().Get<Slot>(); }
  Phase phase = Phase::WaitLevel;
  uint64_t loadedSubscription = 0;
  bool levelLoaded = false;
  std::vector<std::pair<int, int>> plan;
  size_t step = 0;
  int frameInDrag = 0;
  Vec2 from, to;
  double dropStamp = 0;
  int retries = 0;
  int levelNumber = 0;
  std::string levelKind;
  double playStart = -1;
  double lastProgress = 0;
  int played = 0;
  int lost = 0;
  bool releasePending = false;
  Vec2 tapPoint;
  double lastTap = -1;
  double finishedAt = -1;
  std::string shownScreen;
  double shownAt = 0;
  bool claimTried = false;
  double lastActivity = 0;
  double skipSince = -1;
  bool skipTapped = false;
  // A reward popup visit: not open (0), open since `since` (1), finished for the run (2).
  struct PopupVisit {
    int stage = 0;
    double since = 0;
  };
  PopupVisit dailyVisit;
  PopupVisit achievementVisit;
  PopupVisit spinVisit;
  PopupVisit settingsVisit;
  bool spinTapped = false, spinPrizeSeen = false, spinRestSeen = false;
  int settingsFlips = 0;
  bool achievementsSeen = false;
  int wentHomeAfter = -1;  // levels played when the bot last left a win screen for home
  static constexpr int kLevelsBetweenHomeTrips = 3;
  // Each arrival on the home screen is a trip; a tape or a purchase is done at most once a trip.
  int homeTrip = 0, tapeTrip = 0, shopTrip = 0;
  bool homeShown = false;
  // The weapon screens' visit.
  bool weaponsVisited = false, tapesVisited = false, rosterTapeVisited = false, rosterPicked = false,
       tapePlayed = false;
  std::string weaponScreen;
  double weaponScreenAt = 0;
  bool shopVisited = false;
  // The offer being answered, since when it stands, and the taps on its accept button so far.
  std::string offerShown;
  double offerShownAt = 0;
  int offerAccepts = 0;

  enum class CastleStep { Enter, Buy, Drops, Produce, Leave };
  CastleStep castleStep = CastleStep::Enter;
  bool inCastle = false;
  double castleSince = 0;
  double castleStepSince = 0;
  double castleAdSeen = -1;
  bool castleDragging = false;
  bool castleHold = false;
  int castleDragFrame = 0;
  Vec2 castleFrom, castleTo;
  CastleBuild* castleTarget = nullptr;
  size_t castleFigure = 0;
  int castleTurn = 0;
  bool princessDropped = false;
  int castleTripAfter = -1;  // levels played when the bot left a win screen for the castle from home
  int castleTripDone = -1;
  // Pictures of the castle already taken in this run (one of each is enough).
  bool pictured[4] = {false, false, false, false};
};
