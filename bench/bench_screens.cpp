// Cost of the game's busiest screens as a player sees them: the home screen standing over the level's
// scene, the castle full of dancing figures, and the win screen while its multiplier wheel turns. Each frame is updated
// and drawn offscreen at 540x960; heap allocations per frame are counted in the steady state.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "GameBench.h"
#include "app/GameplayScene.h"
#include "battle/GameControllerVorn.h"
#include "castle/CastleBuild.h"
#include "castle/CastleGamePlayController.h"
#include "castle/PlayerCastle.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/ProgressKeys.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/UIConfigVorn.h"
#include "ui/WinUIControllerVorn.h"

namespace {
using Clock = BenchClock;

struct Figures {
  double median = 0, p99 = 0, allocationsPerFrame = 0;
  int stillFrames = 0;  // frames that copied the kept backdrop under a popup instead of drawing it
};

Figures Measure(Engine& engine, int frames) {
  std::vector<double> ms;
  Figures f;
  long long before = allocationCount.load();
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    engine.Tick(1.0f / 60.0f);
    ms.push_back(Ms(Clock::now() - t0));
    if (auto* sdl = dynamic_cast<SdlRenderer*>(engine.renderer()); sdl && sdl->LastFrameReusedBackdrop())
      ++f.stillFrames;
  }
  f.allocationsPerFrame = static_cast<double>(allocationCount.load() - before) / frames;
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.p99 = ms[ms.size() * 99 / 100];
  return f;
}

bool Shown(const std::string& name) { return CanvasManager::Ins() && CanvasManager::Ins()->IsShown(name); }
}  // namespace

int main() {
  int exit = 0;
  {
    GameBench bench;
    if (!bench.Ready()) return 1;
    Engine& engine = bench.engine();
    // Start-up as a player sees it: the loading screen, its bar, the gameplay scene's load, the home screen.
    auto started = Clock::now();
    engine.LoadSceneNow("StartupScene");
    bool home = engine.RunUntil([] { return Shown(UIConfigVorn::HomeMenu); }, 900);
    double startupMs = Ms(Clock::now() - started);
    if (home)
      std::printf(
          "start-up to the home screen: %.2f s of game time (the loading bar's 3 s included), %.0f ms of work\n",
          engine.time().time, startupMs);

    // The home screen, once its opening animation has finished.
    if (!home) {
      std::fprintf(stderr, "the home screen never opened\n");
      exit = 1;
    } else {
      engine.RunFrames(120);
      Figures home = Measure(engine, 300);
      std::printf(
          "home screen frame (update + offscreen draw 540x960): median %.3f ms, p99 %.3f ms, %.2f allocations\n",
          home.median, home.p99, home.allocationsPerFrame);
    }

    // The castle at its fullest: every room built, twelve princesses, and every figure dancing or boxing
    // in a room (the princesses' coins flying up to the counter).
    GameControllerVorn* game = GameControllerVorn::Ins();
    if (exit == 0 && game) {
      for (int id = 1; id <= 8; ++id) PlayerPrefs::SetInt(CastleBuild::PrefKey(id), 0);
      PlayerPrefs::SetInt(PrefKeysVorn::GIRL_STEP, 12);
      game->SelectBuildCastleGame();
      engine.RunFrames(60);
      std::vector<CastleBuild*> floors;
      engine.FindObjectsOfType(floors);
      CastleGamePlayController* castle = CastleGamePlayController::Ins();
      if (floors.empty() || !castle) {
        std::fprintf(stderr, "the castle never opened\n");
        exit = 1;
      } else {
        size_t i = 0;
        for (PlayerCastle* figure : castle->playerCastle)
          if (figure->IsAvailable()) figure->DropOn(floors[i++ % floors.size()]);
        engine.RunFrames(120);
        Figures full = Measure(engine, 300);
        std::printf(
            "castle with 15 figures dancing in 8 rooms (update + offscreen draw 540x960): median %.3f ms, p99 %.3f "
            "ms, %.2f allocations\n",
            full.median, full.p99, full.allocationsPerFrame);
        game->SelectNormalGame();
        engine.RunFrames(60);
      }
    }

    // The win screen of level 1, its wheel turning (the spin a rewarded advert would pay for).
    if (exit == 0 && game) {
      if (CanvasManager* c = CanvasManager::Ins()) c->CloseUI(UIConfigVorn::HomeMenu);
      game->LoadNewLevel();
      engine.RunUntil([game] { return game->IsPlayingGame; }, 900);
      game->Win();
      auto* win = engine.RunUntil([] { return Shown(UIConfigVorn::WinPopup); }, 900)
                      ? dynamic_cast<WinUIControllerVorn*>(CanvasManager::Ins()->LoadedUI[UIConfigVorn::WinPopup])
                      : nullptr;
      if (!win || !win->luckySpinAnimControllerVorn) {
        std::fprintf(stderr, "the win screen and its wheel never opened\n");
        exit = 1;
      } else {
        engine.RunFrames(150);
        Figures still = Measure(engine, 120);
        std::printf("win screen, wheel at rest: median %.3f ms, p99 %.3f ms (%d of 120 frames on the kept backdrop)\n",
                    still.median, still.p99, still.stillFrames);
        LuckySpinAnimControllerVorn* wheel = win->luckySpinAnimControllerVorn;
        wheel->spinTime = 30;  // long enough that every measured frame turns the wheel
        wheel->PlaySpinAnim(3, {});
        engine.RunFrames(10);
        Figures spin = Measure(engine, 300);
        std::printf(
            "win screen with the wheel turning (update + offscreen draw 540x960): median %.3f ms, p99 %.3f ms, "
            "%.2f allocations, %d of 300 frames on the kept backdrop\n",
            spin.median, spin.p99, spin.allocationsPerFrame, spin.stillFrames);
      }
    }
  }
  return exit;
}
