#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "ads/AdsController.h"
#include "app/ScreenshotRecorder.h"
#include "battle/CameraController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/LevelSimulator.h"
#include "battle/PlayerControllerVorn.h"
#include "castle/CastleBuild.h"
#include "castle/CastleGamePlayController.h"
#include "castle/CastlePopup.h"
#include "castle/MovingObject.h"
#include "castle/PlayerCastle.h"
#include "platform/base/Console.h"
#include "platform/input/InputState.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/DynamicDataManagerVorn.h"
#include "rewards/AchievementItemControllerVorn.h"
#include "rewards/AchievementPopupControllerVorn.h"
#include "rewards/ClaimSpinPopupControllerVorn.h"
#include "rewards/ClaimVHSPopupControllerVorn.h"
#include "rewards/DailyRewardUIControllerVorn.h"
#include "rewards/SkinItemControllerVorn.h"
#include "rewards/SkinUIControllerVorn.h"
#include "rewards/SpinUIControllerVorn.h"
#include "rewards/UpgradeWeaponUIControllerVorn.h"
#include "rewards/VHSGiftControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/TransitionGUI7.h"
#include "screens/UIConfigVorn.h"
#include "ui/BonusLevelAskUIControllerVorn.h"
#include "ui/ChallengeAskUIControllerVorn.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/LoseUIControllerVorn.h"
#include "ui/SelectWeaponPopup.h"
#include "ui/SettingUIControllerVorn.h"
#include "ui/WinUIControllerVorn.h"

namespace {
// Frames of one drag: the press, the moves toward the floor, a held frame over it, the release.
constexpr int kMoveFrames = 8;

std::string OneDecimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}
}  // namespace

void AutoplayBot::Awake() {
  LastSlot().last = this;
  if (!report)
    report = [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    };
}

void AutoplayBot::OnDestroy() {
  if (GameControllerVorn* game = GameControllerVorn::Ins(); game && loadedSubscription)
    game->OnLevelLoaded.Remove(loadedSubscription);
}

Vec2 AutoplayBot::ScreenOf(Vec3 world) const {
  Camera* cam = Camera::main();
  return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

Vec3 AutoplayBot::HeroGrabPoint() const {
  PlayerControllerVorn* hero = GameControllerVorn::Ins()->player;
  auto* touch = hero->gameObject()->GetComponent<BoxCollider2D>();
  return touch ? hero->transform().TransformPoint(Vec3{touch->offset}) : hero->transform().position();
}

Vec3 AutoplayBot::FloorDropPoint(FloorControllerVorn* floor) const {
  BoxCollider2D* touch = floor->colliderTower;
  return touch ? touch->transform().TransformPoint(Vec3{touch->offset}) : floor->transform().position();
}

FloorControllerVorn* AutoplayBot::TargetFloor() const {
  if (step >= plan.size()) return nullptr;
  const GameControllerVorn* game = GameControllerVorn::Ins();
  auto [tower, floor] = plan[step];
  if (tower < 0 || tower >= static_cast<int>(game->entityFloors.size())) return nullptr;
  const auto& floors = game->entityFloors[static_cast<size_t>(tower)];
  if (floor < 0 || floor >= static_cast<int>(floors.size())) return nullptr;
  return floors[static_cast<size_t>(floor)];
}

bool AutoplayBot::ReadyToDrop(FloorControllerVorn* target) const {
  GameControllerVorn* game = GameControllerVorn::Ins();
  PlayerControllerVorn* hero = game->player;
  if (!game->IsPlayingGame || !game->Interactable() || !hero->IsWaitingForInput()) return false;
  if (game->cameraController && game->cameraController->IsMoving()) return false;
  // Floors still sliding down after a removal would move under the finger.
  if (engine().tweens().IsTweening("RemoveFloor")) return false;
  return target && target->IsActivated && !target->IsLocked && target->CanPass();
}

void AutoplayBot::BeginLevel() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  levelNumber = progress ? progress->CurLevel() : 0;
  levelKind = MapTypeName(game->curMap.MapType);
  plan = LevelSimulator::Solve(game->curMap);
  step = 0;
  retries = 0;
  playStart = -1;
  lastProgress = engine().time().time;
  phase = Phase::WaitReady;
  if (plan.empty()) Conclude(false, "no winning drops");
}

void AutoplayBot::Conclude(bool won, const std::string& why) {
  GameControllerVorn* game = GameControllerVorn::Ins();
  double now = engine().time().time;
  double seconds = playStart >= 0 ? now - playStart : 0;
  std::string line = "level " + std::to_string(levelNumber) + " (" + levelKind + "): " + (won ? "won" : "lost");
  if (!why.empty()) line += " (" + why + ")";
  line += ", " + OneDecimal(seconds) + " s game time, power " + std::to_string(game->player->playerHP);
  report(line);
  ++played;
  if (!won) ++lost;
  phase = Phase::WaitLevel;
  lastActivity = engine().time().unscaledTime;
  if (Finished()) {
    phase = Phase::Done;
    finishedAt = engine().time().unscaledTime;
    if (quitWhenDone && !throughScreens) engine().RequestQuit();
    return;
  }
  // A level that can never finish by itself is left as a player would leave it: by the gameplay screen's
  // Skip (its rewarded advert plays to the end), so the run always goes on.
  if (game->Outcome() == LevelOutcome::None) {
    skipSince = engine().time().unscaledTime;
    skipTapped = false;
  }
}

void AutoplayBot::SkipStuckLevel(double now) {
  GameControllerVorn* game = GameControllerVorn::Ins();
  GameplayUIControllerVorn* hud = nullptr;
  if (CanvasManager* canvas = CanvasManager::Ins()) {
    auto it = canvas->LoadedUI.find(UIConfigVorn::GameplayMenu);
    if (it != canvas->LoadedUI.end()) hud = dynamic_cast<GameplayUIControllerVorn*>(it->second);
  }
  if (!skipTapped && hud && now - lastTap > 1.0) skipTapped = Tap(hud->SkipButton);
  // No Skip to tap (the first level has none) or no advert to pay with: the level is left all the same,
  // rather than leaving the run hanging.
  if (now - skipSince > kSkipPatienceSeconds && game && game->Outcome() == LevelOutcome::None) {
    Console::LogWarning("Autoplay: the level could not be skipped through its screen; moving on");
    game->NextLevel();
    skipSince = -1;
  }
}

double AutoplayBot::ShownSince(const std::string& screen, double now) {
  if (screen != shownScreen) {
    shownScreen = screen;
    shownAt = now;
    claimTried = false;
  }
  return now - shownAt;
}

bool AutoplayBot::Tap(const Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
  auto* rect = button->gameObject()->GetComponent<RectTransform>();
  if (!rect) return false;
  Rect r = rect->ScreenRect();
  tapPoint = {r.x + r.w / 2, r.y + r.h / 2};
  engine().input().QueuePointerDown(tapPoint);
  releasePending = true;
  lastTap = engine().time().unscaledTime;
  lastActivity = lastTap;
  return true;
}

void AutoplayBot::DriveScreens(double now) {
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas) return;
  if (auto* curtain = engine().FindObjectOfType<TransitionGUI7>(); curtain && curtain->IsCurtainActive()) return;
  auto screen = [canvas](const std::string& name) -> BaseUIMenu* {
    auto it = canvas->LoadedUI.find(name);
    return it != canvas->LoadedUI.end() && canvas->IsShown(name) ? it->second : nullptr;
  };
  auto* win = dynamic_cast<WinUIControllerVorn*>(screen(UIConfigVorn::WinPopup));
  auto* lose = dynamic_cast<LoseUIControllerVorn*>(screen(UIConfigVorn::LosePopup));
  auto* home = dynamic_cast<HomeUIControllerVorn*>(screen(UIConfigVorn::HomeMenu));
  if (auto* castle = dynamic_cast<CastlePopup*>(screen(UIConfigVorn::CastlePopup))) {
    lastActivity = now;
    DriveCastle(castle, now);
    return;
  }
  inCastle = false;
  const std::string showing = win    ? UIConfigVorn::WinPopup
                              : lose ? UIConfigVorn::LosePopup
                              : home ? UIConfigVorn::HomeMenu
                                     : "";
  const double standing = ShownSince(showing, now);
  if (home && !homeShown) ++homeTrip;
  homeShown = home != nullptr;
  if (phase == Phase::Done) {
    // The screen after the last level is seen (and pictured) before the end; a run that shows none ends
    // a little later all the same.
    bool seen = !showing.empty() && showing != UIConfigVorn::HomeMenu && standing > readSeconds;
    if (quitWhenDone && (seen || now - finishedAt > 12)) engine().RequestQuit();
    return;
  }
  // Nothing the bot knows has come up for a long while (a screen it cannot leave, an advert that stays):
  // the run ends as failed rather than hanging.
  if (now - lastActivity > kIdleSeconds) {
    report("autoplay: nothing to play or tap for " + OneDecimal(kIdleSeconds) + " s; giving up");
    ++lost;
    phase = Phase::Done;
    finishedAt = now;
    if (quitWhenDone) engine().RequestQuit();
    return;
  }
  // An advert over the screen (the app-open advert after loading, above all) takes every tap: the bot
  // waits for it to end, as a player would.
  if (AdOverlay::IsCardShown()) return;
  if (DriveWeaponScreens(now)) return;
  if (showing.empty() || standing < readSeconds || now - lastTap < 1.0) return;
  if (win) {
    if (GoHomeToClaim(win)) return;
    if (GoHomeForCastle(win, now)) return;
    // Every other level spins the wheel once; a granted spin leaves both buttons quiet until the screen
    // goes, and a spin that was not granted (no advert) is followed by No thanks.
    if (played % 2 == 1 && !claimTried) {
      claimTried = Tap(win->ClaimButton);
      if (claimTried) return;
    }
    Tap(win->NoThankButton);
  } else if (lose) {
    if (Tap(lose->ReplayButton)) return;
    Tap(lose->NoThankButton);
  } else if (home) {
    if (VisitDailyGifts(home, now)) return;
    if (VisitAchievements(home, now)) return;
    if (VisitLuckySpin(home, now)) return;
    if (VisitSettings(home, now)) return;
    if (!weaponsVisited && (weaponsVisited = Tap(home->WeaponButton))) return;
    if (!tapesVisited && (tapesVisited = Tap(home->VHSButton))) return;
    // Back home later in the run: the tapes won since are played, and coins saved are spent on a skin.
    const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    if (tapeTrip != homeTrip && progress && progress->NumVHS() > 0) {
      tapeTrip = homeTrip;
      if (Tap(home->VHSButton)) return;
    }
    if ((!shopVisited || (shopTrip != homeTrip && AnAffordableSkin())) && home->SkinButton) {
      shopVisited = true;
      shopTrip = homeTrip;
      StartCoroutine(VisitShop(home));
      return;
    }
    if (CastleDueFromHome() && Tap(home->castleButton)) {
      castleTripDone = castleTripAfter;
      return;
    }
    Tap(home->PlayButton);
  }
}

bool AutoplayBot::AnAffordableSkin() {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) return false;
  for (const SkinDataVorn& skin : progress->skinData.skindatas)
    if (skin.Type == UnlockType::Coin && progress->IsEquipmentLocked(skin) && skin.CoinUnlock <= progress->NumCoin())
      return true;
  return false;
}

bool AutoplayBot::HomeHasWork() const {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return AchievementPopupControllerVorn::AnyClaimable() || (progress && progress->NumVHS() > 0) || AnAffordableSkin();
}

namespace {
template <class T>
T* ShownScreen(const std::string& name) {
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas || !canvas->IsShown(name)) return nullptr;
  auto it = canvas->LoadedUI.find(name);
  return it == canvas->LoadedUI.end() ? nullptr : dynamic_cast<T*>(it->second);
}
}  // namespace

bool AutoplayBot::VisitDailyGifts(HomeUIControllerVorn* home, double now) {
  if (dailyVisit.stage == 0) {
    dailyVisit = {Tap(home->DailyGiftButton) ? 1 : 2, now};
    return dailyVisit.stage == 1;
  }
  if (dailyVisit.stage != 1) return false;
  auto* daily = ShownScreen<DailyRewardUIControllerVorn>(UIConfigVorn::DailyPopup);
  if (!daily) {
    dailyVisit.stage = 2;  // it could not open, or closed by itself
    return false;
  }
  if (now - dailyVisit.since < readSeconds) return true;
  if (daily->CanClaim() && Tap(daily->ClaimButton)) {
    dailyVisit.since = now;  // the claimed row is read before closing
    return true;
  }
  Tap(daily->CloseButton);
  dailyVisit.stage = 2;
  return true;
}

bool AutoplayBot::VisitAchievements(HomeUIControllerVorn* home, double now) {
  if (achievementVisit.stage == 0) {
    if (achievementsSeen && !AchievementPopupControllerVorn::AnyClaimable()) return false;
    achievementVisit = {Tap(home->AchievementButton) ? 1 : 2, now};
    return achievementVisit.stage == 1;
  }
  if (achievementVisit.stage != 1) return false;
  auto* popup = ShownScreen<AchievementPopupControllerVorn>(UIConfigVorn::AchievementPopup);
  if (!popup) {
    achievementVisit.stage = 2;  // a screen that cannot open is not tried again
    return false;
  }
  if (now - achievementVisit.since < readSeconds) return true;
  for (AchievementItemControllerVorn* row : popup->listItem)
    if (row && Tap(row->ClaimButton)) return true;
  Tap(popup->CloseButton);
  achievementsSeen = true;
  achievementVisit.stage = 0;
  return true;
}

bool AutoplayBot::VisitLuckySpin(HomeUIControllerVorn* home, double now) {
  if (spinVisit.stage == 0) {
    spinVisit = {Tap(home->SpinButton) ? 1 : 2, now};
    return spinVisit.stage == 1;
  }
  if (spinVisit.stage != 1) return false;
  auto* spin = ShownScreen<SpinUIControllerVorn>(UIConfigVorn::SpinPopup);
  if (!spin) {
    spinVisit.stage = 2;  // it could not open, or closed by itself
    return false;
  }
  // A skin won on the wheel is shown over it; its claim leads back to the wheel.
  if (auto* skin = ShownScreen<BaseUIMenu>(UIConfigVorn::ClaimSkinPopup)) {
    SceneObject* node = skin->gameObject()->FindOrNull("Panel/ClaimSkinButton");
    if (now - spinVisit.since >= readSeconds && node) Tap(node->GetComponent<Button>());
    return true;
  }
  if (now - spinVisit.since < readSeconds || spin->isSpinning()) return true;
  ClaimSpinPopupControllerVorn* panel = spin->ClaimSpinObject;
  if (panel && panel->IsOpen()) {
    // The prize is looked at first, then claimed; the paid balance is read before leaving.
    if (!spinPrizeSeen) {
      spinPrizeSeen = true;
      Picture("spin-prize");
      spinVisit.since = now;
    } else if (Tap(panel->ClaimBtn)) {
      spinVisit.since = now;
    }
    return true;
  }
  if (!spinTapped && Tap(spin->SpinFreeButton)) {
    spinTapped = true;
    return true;
  }
  // The wheel at rest after its spin, with the countdown to the next free one, is looked at before leaving.
  if (spinPrizeSeen && !spinRestSeen) {
    spinRestSeen = true;
    Picture("spin-countdown");
    spinVisit.since = now;
    return true;
  }
  Tap(spin->BackButton);
  spinVisit.stage = 2;
  return true;
}

bool AutoplayBot::VisitSettings(HomeUIControllerVorn* home, double now) {
  if (settingsVisit.stage == 0) {
    settingsVisit = {Tap(home->SettingButton) ? 1 : 2, now};
    return settingsVisit.stage == 1;
  }
  if (settingsVisit.stage != 1) return false;
  auto* settings = ShownScreen<SettingUIControllerVorn>(UIConfigVorn::SettingPopup);
  if (!settings) {
    settingsVisit.stage = 2;
    return false;
  }
  if (now - settingsVisit.since < readSeconds) return true;
  // The sound goes off, is looked at, and comes back on: the player's settings are left as they were.
  if (settingsFlips < 2 && Tap(settings->SwitchButton(SettingUIControllerVorn::Switch::SFX))) {
    if (++settingsFlips == 1) Picture("settings-sound-off", 0.2);
    settingsVisit.since = now;
    return true;
  }
  Tap(settings->CloseButton());
  settingsVisit.stage = 2;
  return true;
}

bool AutoplayBot::GoHomeToClaim(WinUIControllerVorn* win) {
  const double now = engine().time().unscaledTime;
  // Home goes through an interstitial first: the win screen stays up a moment, and No thanks then would
  // take the bot past home.
  if (wentHomeAfter == played) return now - lastTap < kSkipPatienceSeconds;
  // A player goes home now and then, not after every level: the first trip after a few levels, the next ones
  // as many levels apart.
  if (played - std::max(wentHomeAfter, 0) < kLevelsBetweenHomeTrips) return false;
  if (!HomeHasWork() || !Tap(win->HomeButton)) return false;
  wentHomeAfter = played;
  return true;
}

// ---- the castle --------------------------------------------------------------------------------------

bool AutoplayBot::CastleDueFromHome() const { return castleTripAfter >= 0 && castleTripDone != castleTripAfter; }

bool AutoplayBot::GoHomeForCastle(WinUIControllerVorn* win, double now) {
  // Home goes through an interstitial first: the win screen stays up a moment after the tap.
  if (castleTripAfter == played) return castleTripDone != played && now - lastTap < kSkipPatienceSeconds;
  // A rescued princess leads into the castle by herself.
  const GameControllerVorn* game = GameControllerVorn::Ins();
  if (played == 0 || played % 10 != 0 || (game && game->isSavePrinces) || !Tap(win->HomeButton)) return false;
  castleTripAfter = played;
  return true;
}

void AutoplayBot::Picture(const std::string& label, double delay) {
  if (auto* recorder = engine().FindObjectOfType<ScreenshotRecorder>()) recorder->Picture(label, delay);
}

CastleBuild* AutoplayBot::CheapestLockedFloor() const {
  CastleBuild* best = nullptr;
  std::vector<CastleBuild*> floors;
  engine().FindObjectsOfType(floors);
  for (CastleBuild* floor : floors)
    if (floor->IsLocked && (!best || floor->CoinToBuy() < best->CoinToBuy())) best = floor;
  return best;
}

CastleBuild* AutoplayBot::BuiltFloorFor(const PlayerCastle* figure, int turn) const {
  std::vector<CastleBuild*> floors, built;
  engine().FindObjectsOfType(floors);
  for (CastleBuild* floor : floors)
    if (!floor->IsLocked) built.push_back(floor);
  if (built.empty()) return nullptr;
  std::sort(built.begin(), built.end(), [](CastleBuild* a, CastleBuild* b) { return a->IDTower() < b->IDTower(); });
  // Males go to the ring when it stands (they box there); princesses spread over the other rooms.
  if (!figure->IsGirl() && built.front()->IDTower() == CastleBuild::kBoxingFloor) return built.front();
  std::vector<CastleBuild*> rooms;
  for (CastleBuild* floor : built)
    if (floor->IDTower() != CastleBuild::kBoxingFloor) rooms.push_back(floor);
  if (rooms.empty()) rooms = built;
  return rooms[static_cast<size_t>(turn) % rooms.size()];
}

void AutoplayBot::StartCastleDrag(PlayerCastle* figure, CastleBuild* floor, bool hold) {
  auto* touch = figure->gameObject()->GetComponent<BoxCollider2D>();
  Vec3 grab = touch ? figure->transform().TransformPoint(Vec3{touch->offset}) : figure->transform().position();
  castleFrom = ScreenOf(grab);
  // Low in the room, the figure's feet near its floor, so the price plate above him stays in sight.
  castleTo = ScreenOf(floor->transform().position() + Vec3{0, -0.55f, 0});
  castleTarget = floor;
  castleHold = hold;
  castleDragFrame = 0;
  castleDragging = true;
  engine().input().QueuePointerDown(castleFrom);
}

bool AutoplayBot::StepCastleDrag(double now) {
  if (!castleDragging) return false;
  InputState& input = engine().input();
  ++castleDragFrame;
  if (castleDragFrame <= kMoveFrames) {
    float t = static_cast<float>(castleDragFrame) / kMoveFrames;
    input.QueuePointerMove(castleFrom + (castleTo - castleFrom) * t);
    return true;
  }
  bool keepHolding = false;
  if (castleHold && castleTarget && !castleTarget->IsLocked && !pictured[1]) {
    // Caught while the burst over the new room is at its fullest.
    pictured[1] = true;
    Picture("castle-just-built", 0.2);
  }
  if (castleHold && castleTarget && castleTarget->IsLocked) {
    const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    int32_t slice =
        CastleBuild::SliceFor(castleTarget->originalPrice, castleTarget->maxBuyStep, castleTarget->CoinToBuy());
    bool canPay = castleTarget->IsBuyAds() || (progress && progress->NumCoin() >= slice && slice > 0);
    // An advert floor is held through its countdown and its advert; a stuck one is let go in the end.
    keepHolding = canPay && now - castleStepSince < 30;
    if (!pictured[0] && !castleTarget->IsBuyAds() && castleTarget->FillAmount() <= 0.5f) {
      pictured[0] = true;
      Picture("castle-half-paid");
    }
  }
  if (keepHolding) {
    input.QueuePointerMove(castleTo);
    return true;
  }
  input.QueuePointerUp(castleTo);
  castleDragging = false;
  // The release frame is the drag's last: what comes next starts from a quiet pointer.
  castleStepSince = now;
  return true;
}

void AutoplayBot::DriveCastle(CastlePopup* castle, double now) {
  if (!inCastle) {
    inCastle = true;
    castleSince = now;
    castleStepSince = now;
    castleStep = CastleStep::Enter;
    castleFigure = 0;
    castleTurn = 0;
    princessDropped = false;
    castleDragging = false;
    castleTarget = nullptr;
  }
  if (StepCastleDrag(now)) return;
  auto next = [&](CastleStep s) {
    castleStep = s;
    castleStepSince = now;
  };
  CastleGamePlayController* game = CastleGamePlayController::Ins();
  std::vector<PlayerCastle*> figures;
  if (game)
    for (PlayerCastle* p : game->playerCastle)
      if (p && p->IsAvailable() && std::find(figures.begin(), figures.end(), p) == figures.end()) figures.push_back(p);
  switch (castleStep) {
    case CastleStep::Enter:
      if (now - castleStepSince >= readSeconds) next(CastleStep::Buy);
      return;
    case CastleStep::Buy: {
      if (now - castleStepSince < 0.5) return;
      // An advert bought with the last hold may still be playing: its reward decides the floor.
      if (AdsController::State().isShowing) castleAdSeen = now;
      if (castleTarget && castleTarget->IsLocked && castleTarget->IsBuyAds() && now - castleAdSeen < 1.0) return;
      if (castleTarget) {
        // The last hold ended with its floor still locked: the coins ran out (or the advert never paid).
        bool stillLocked = castleTarget->IsLocked;
        castleTarget = nullptr;
        if (stillLocked) {
          next(CastleStep::Drops);
          return;
        }
      }
      CastleBuild* floor = CheapestLockedFloor();
      PlayerCastle* hero = nullptr;
      for (PlayerCastle* p : figures)
        if (p->IsMainPlayer()) hero = p;
      const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
      int32_t slice = floor ? CastleBuild::SliceFor(floor->originalPrice, floor->maxBuyStep, floor->CoinToBuy()) : 0;
      bool affordable = floor && (floor->IsBuyAds() || (progress && slice > 0 && progress->NumCoin() >= slice));
      if (!hero || !affordable) {
        next(CastleStep::Drops);
        return;
      }
      castleStepSince = now;
      StartCastleDrag(hero, floor, true);
      return;
    }
    case CastleStep::Drops: {
      if (now - castleStepSince < 0.6) return;
      castleStepSince = now;
      while (castleFigure < figures.size()) {
        PlayerCastle* figure = figures[castleFigure++];
        CastleBuild* floor = BuiltFloorFor(figure, castleTurn);
        if (!floor || figure->standingCastle) continue;
        if (figure->IsGirl()) {
          ++castleTurn;
          princessDropped = true;
        }
        StartCastleDrag(figure, floor, false);
        return;
      }
      if (!pictured[2] && castleFigure > 0) {
        pictured[2] = true;
        Picture("castle-dancing");
      }
      next(CastleStep::Produce);
      return;
    }
    case CastleStep::Produce:
      // A princess's coin comes every 3 s and flies for 1.5 s: the picture catches one on its way up.
      if (princessDropped && !pictured[3]) {
        std::vector<MovingObject*> coins;
        engine().FindObjectsOfType(coins);
        for (MovingObject* coin : coins)
          if (coin->movingTween.IsPlaying() && coin->movingTween.Elapsed() > 0.6f &&
              coin->movingTween.Duration() > CastleBuild::kPaidCoinFlight) {
            pictured[3] = true;
            Picture("castle-coin");
            break;
          }
      }
      if (now - castleStepSince >= (princessDropped ? 6.0 : 1.0)) next(CastleStep::Leave);
      return;
    case CastleStep::Leave:
      if (now - lastTap > 1.0) Tap(castle->backButton);
      return;
  }
}

bool AutoplayBot::DriveWeaponScreens(double now) {
  CanvasManager* canvas = CanvasManager::Ins();
  auto shown = [canvas](const std::string& name) -> BaseUIMenu* {
    auto it = canvas->LoadedUI.find(name);
    return it != canvas->LoadedUI.end() && canvas->IsShown(name) ? it->second : nullptr;
  };
  auto* roster = dynamic_cast<UpgradeWeaponUIControllerVorn*>(shown(UIConfigVorn::WeaponUpgradePopup));
  auto* tape = dynamic_cast<VHSGiftControllerVorn*>(shown(UIConfigVorn::VHSPopup));
  const std::string name = tape ? UIConfigVorn::VHSPopup : roster ? UIConfigVorn::WeaponUpgradePopup : "";
  if (name != weaponScreen) {
    weaponScreen = name;
    weaponScreenAt = now;
    if (tape) tapePlayed = false;
  }
  if (name.empty()) return false;
  if (now - weaponScreenAt < readSeconds || now - lastTap < 1.0) return true;
  if (tape) {
    ClaimVHSPopupControllerVorn* claim = tape->claimPanel;
    if (claim && claim->IsOpen()) {
      Tap(claim->claimBtn);
    } else if (!tape->IsRolling() && !tape->IsWaitingForAdvert()) {
      const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
      if (!tapePlayed && progress && progress->NumVHS() > 0)
        tapePlayed = Tap(tape->PlayTapeButton);
      else
        Tap(tape->BackBtn);
    }
    return true;
  }
  if (!rosterTapeVisited) {
    rosterTapeVisited = Tap(roster->UnlockNewWeapon);
    return true;
  }
  if (!rosterPicked)
    for (ItemWeaponControllerVorn* card : roster->cards)
      if (!card->IsLocked() && !card->isSelected && (rosterPicked = Tap(card->itemBtn))) return true;
  rosterPicked = true;
  Tap(roster->BackBtn);
  return true;
}

Routine AutoplayBot::VisitShop(const HomeUIControllerVorn* home) {
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas || !Tap(home->SkinButton)) co_return;
  auto shop = [] { return ShownScreen<SkinUIControllerVorn>(UIConfigVorn::SkinPopup); };
  // Up to `seconds` (real time) for `ready`, looking every tenth of a second. The conditions are named
  // locals of this routine, never temporaries of an await.
  auto waitFor = [this](const std::function<bool()>& ready, double seconds) -> Routine {
    const double until = engine().time().unscaledTime + seconds;
    while (!ready() && engine().time().unscaledTime < until) co_await WaitForSecondsRealtime(0.1f);
  };
  const std::function<bool()> standing = [&] { return shop() && !shop()->isAnimRuning; };
  const std::function<bool()> advertLoaded = [] {
    const AdsController* ads = AdsController::Instances();
    return ads && ads->IsRewardedVideoAvailable();
  };
  const std::function<bool()> advertUp = [] { return AdOverlay::IsCardShown(); };
  const std::function<bool()> advertGone = [] { return !AdOverlay::IsCardShown(); };
  const std::function<bool()> homeBack = [canvas] { return canvas->IsShown(UIConfigVorn::HomeMenu); };
  co_await waitFor(standing, 5);
  SkinUIControllerVorn* screen = shop();
  if (!screen) co_return;  // the shop did not open; the home screen came back by itself
  co_await WaitForSecondsRealtime(readSeconds);

  // The cheapest skin the balance covers (worn at once); else an owned skin not worn yet; else the first
  // skin earned by adverts, one advert towards it.
  const SkinItemControllerVorn* cheapest = nullptr;
  const SkinItemControllerVorn* owned = nullptr;
  const SkinItemControllerVorn* byAdverts = nullptr;
  for (const SkinItemControllerVorn* card : screen->SkinItems) {
    if (!card || !card->HasData()) continue;
    if (!card->IsLocked()) {
      if (!owned && !card->isSelected && card->EquipButton) owned = card;
      continue;
    }
    const bool buyable =
        card->BuyButton && card->BuyButton->gameObject()->activeInHierarchy() && card->BuyButton->IsInteractable();
    if (buyable && (!cheapest || card->CurrentData.CoinUnlock < cheapest->CurrentData.CoinUnlock)) cheapest = card;
    if (!byAdverts && card->WatchButton && card->WatchButton->gameObject()->activeInHierarchy()) byAdverts = card;
  }
  if (cheapest) {
    Tap(cheapest->BuyButton);
  } else if (owned) {
    Tap(owned->EquipButton);
  } else if (byAdverts) {
    // Early in a run no advert may be loaded yet (the first request starts the loading): a player whose
    // tap showed nothing tries once more when one is there.
    for (int attempt = 0; attempt < 2 && Tap(byAdverts->WatchButton); ++attempt) {
      co_await waitFor(advertUp, 3);
      if (AdOverlay::IsCardShown()) {
        co_await waitFor(advertGone, 40);
        break;
      }
      co_await waitFor(advertLoaded, 10);
    }
  }
  co_await WaitForSecondsRealtime(1.5f);
  if (shop() != screen) co_return;
  Tap(screen->ArmorButton);
  co_await WaitForSecondsRealtime(1.5f);
  Tap(screen->BackBtn);
  // The way back may show an interstitial; the home screen opens under it once the tower has sunk.
  co_await waitFor(homeBack, 40);
}

bool AutoplayBot::AnswerLevelOffer(double now) {
  auto* bonus = ShownScreen<BonusLevelAskUIControllerVorn>(UIConfigVorn::AskToPlayBonusPopup);
  auto* hard = ShownScreen<ChallengeAskUIControllerVorn>(UIConfigVorn::AskToPlayHardPopup);
  auto* weapon = ShownScreen<SelectWeaponPopup>(UIConfigVorn::SelectWeapon);
  // The level offers open after the weapon offer and stand above it: they are answered first.
  const std::string name = bonus    ? UIConfigVorn::AskToPlayBonusPopup
                           : hard   ? UIConfigVorn::AskToPlayHardPopup
                           : weapon ? UIConfigVorn::SelectWeapon
                                    : "";
  if (name.empty()) {
    offerShown.clear();
    return false;
  }
  if (name != offerShown) {
    offerShown = name;
    offerShownAt = now;
    offerAccepts = 0;
  }
  lastActivity = now;
  // An advert under way is watched; the offer is read a moment before it is answered.
  if (AdOverlay::IsCardShown() || AdsController::State().isShowing || now - lastTap < 1.0 ||
      now - offerShownAt < readSeconds)
    return true;
  AdsController* ads = AdsController::Ins();
  const bool advertReady = ads && ads->IsRewardedVideoAvailable();
  auto skipped = [this](const std::string& why) {
    report("level " + std::to_string(levelNumber) + " (" + levelKind + "): skipped (" + why + "), not counted");
  };
  // A player whose advert did not come (none loaded yet: asking loads one) asks again a little later, and
  // after a few tries skips the level.
  const bool mayAsk = offerAccepts < kOfferAttempts;
  if (offerAccepts > 0 && now - lastTap < kOfferRetrySeconds) return true;
  if (bonus) {
    if (mayAsk) {
      if (Tap(bonus->playButton)) ++offerAccepts;
    } else if (Tap(bonus->skipButton)) {
      skipped("no advert to play the bonus level with");
    }
  } else if (hard) {
    const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    if (progress && progress->NumCoin() >= hard->coinToPlay && mayAsk) {
      if (Tap(hard->playButton)) ++offerAccepts;
    } else if (Tap(hard->skipButton)) {
      skipped("not enough coins for the challenge fee");
    }
  } else {
    // A weapon is taken once the cards have slid in; No thanks only once it has grown in.
    if (throughScreens && played % 2 == 0 && advertReady && offerAccepts == 0) {
      if (Tap(weapon->selectWeapon1Button)) ++offerAccepts;
    } else if (weapon->noThankButton && weapon->noThankButton->transform().localScale().x >= 1) {
      Tap(weapon->noThankButton);
    }
  }
  return true;
}

void AutoplayBot::Update() {
  InputState& input = engine().input();
  if (releasePending) {
    input.QueuePointerUp(tapPoint);
    releasePending = false;
    return;
  }
  if (phase == Phase::Done) {
    if (throughScreens) DriveScreens(engine().time().unscaledTime);
    return;
  }
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game || !game->player) return;
  if (!loadedSubscription) loadedSubscription = game->OnLevelLoaded.Add([this] { levelLoaded = true; });
  const double now = engine().time().time;
  // A level already under way when the bot arrives is played from where it stands.
  if (phase == Phase::WaitLevel && !levelLoaded && game->IsPlayingGame && game->Outcome() == LevelOutcome::None &&
      played == 0 && plan.empty())
    levelLoaded = true;

  if (levelLoaded) {
    levelLoaded = false;
    skipSince = -1;
    lastActivity = engine().time().unscaledTime;
    BeginLevel();
    if (phase == Phase::WaitLevel || phase == Phase::Done) return;
  }
  if (phase != Phase::Dragging && phase != Phase::Confirm && AnswerLevelOffer(engine().time().unscaledTime)) return;
  if (phase == Phase::WaitLevel) {
    if (skipSince >= 0) SkipStuckLevel(engine().time().unscaledTime);
    if (throughScreens) DriveScreens(engine().time().unscaledTime);
    return;
  }
  if (playStart < 0 && game->IsPlayingGame) playStart = now;

  if (game->Outcome() != LevelOutcome::None && phase != Phase::Dragging) {
    Conclude(game->Outcome() == LevelOutcome::Won, "");
    return;
  }
  if (now - lastProgress > stuckSeconds) {
    Conclude(false, "stuck");
    return;
  }

  switch (phase) {
    case Phase::WaitReady: {
      FloorControllerVorn* target = TargetFloor();
      if (step >= plan.size() || !ReadyToDrop(target)) return;
      from = ScreenOf(HeroGrabPoint());
      to = ScreenOf(FloorDropPoint(target));
      dropStamp = game->player->lastTimePlayAnim;
      input.QueuePointerDown(from);
      frameInDrag = 0;
      phase = Phase::Dragging;
      return;
    }
    case Phase::Dragging: {
      ++frameInDrag;
      if (frameInDrag <= kMoveFrames) {
        float t = static_cast<float>(frameInDrag) / kMoveFrames;
        input.QueuePointerMove(from + (to - from) * t);
      } else if (frameInDrag == kMoveFrames + 1) {
        input.QueuePointerMove(to);
      } else {
        input.QueuePointerUp(to);
        phase = Phase::Confirm;
        frameInDrag = 0;
      }
      return;
    }
    case Phase::Confirm: {
      // The release is applied at the start of the next frame and handled in its update.
      if (++frameInDrag < 2) return;
      if (game->player->lastTimePlayAnim != dropStamp) {
        ++step;
        retries = 0;
        lastProgress = now;
        phase = step < plan.size() ? Phase::WaitReady : Phase::WaitOutcome;
      } else if (++retries > 5) {
        Conclude(false, "drop refused");
      } else {
        phase = Phase::WaitReady;
      }
      return;
    }
    case Phase::WaitOutcome:
    case Phase::WaitLevel:
    case Phase::Done:
      return;
  }
}
