// Every figure the game is held to, beside its floor measured in the same run on the same machine: what the
// game's own code costs against the least any program doing the same job could cost. Prints one table,
// `figure | project | floor | ratio`; `bench/compare` runs it on all cores and on two.
//   start-up       the game's CPU time from start to its first drawn frame and exit (headless, one frame) /
//                  a one-frame SDL program's
//   peak memory    a 50-level headless bot run / the one-frame SDL program
//   long frames    the longest frame of start-up and of level builds / the 33 ms a frame may take at worst
//   screens        p99 frame of the busiest screens, updated and drawn offscreen / the 8 ms frame budget
//   more-screens   the same for every other screen, while it opens and once settled (its first opening
//                  apart, the longest frame shown beside the 33 ms a one-off frame may take)
//   spin           p99 frame of the lucky spin, at rest and turning / the 8 ms frame budget
//   tweens         10,000 running tweens one frame / a plain eased-lerp loop over as many values
//   sprites        200 sprites through the renderer / raw SDL_RenderCopy of the same sprites
//   preferences    a committed preference write / a bare SQLite upsert with the same pragmas
//   still window   CPU per frame of a still screen in a window (on the display bench/compare starts, Xvfb) /
//                  a trivial SDL window presenting every frame at vsync
//   window frames  p99 wall time of the busiest screens' frames in a window on that display (update, draw,
//                  present), as the app's window loop paces them / the 16.7 ms of a frame at 60 a second
// The one-frame SDL program is this program run with --one-frame: the offscreen video driver with
// framebuffer acceleration off and a software renderer drawing one frame, as headless runs draw.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "GameBench.h"
#include "battle/GameControllerVorn.h"
#include "castle/CastleBuild.h"
#include "castle/CastleGamePlayController.h"
#include "castle/CastlePopup.h"
#include "castle/PlayerCastle.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/ProgressKeys.h"
#include "rewards/AchievementPopupControllerVorn.h"
#include "rewards/ClaimVHSPopupControllerVorn.h"
#include "rewards/DailyRewardUIControllerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "rewards/LuckySpinFlowVorn.h"
#include "rewards/SkinUIControllerVorn.h"
#include "rewards/SpinUIControllerVorn.h"
#include "rewards/UpgradeWeaponUIControllerVorn.h"
#include "rewards/VHSGiftControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/TransitionGUI7.h"
#include "screens/UIConfigVorn.h"
#include "ui/ChallengeAskUIControllerVorn.h"
#include "ui/HomeUIControllerVorn.h"
#include "ui/LoseUIControllerVorn.h"
#include "ui/SelectWeaponPopup.h"
#include "ui/SettingUIControllerVorn.h"
#include "ui/WinUIControllerVorn.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudgetMs = 8.0;
constexpr double kLongFrameBudgetMs = 33.0;  // the most a one-off frame (a load, a build) may take

struct Row {
  std::string figure;
  std::string project, floor;
  double ratio = 0;
  double goal = 0;  // the ratio the figure must stay within; 0: no goal, shown for reference
};
std::vector<Row> rows;

std::string Fixed(double v, const char* unit, int digits = 2) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f %s", digits, v, unit);
  return b;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double P99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// --- child processes ---
struct Run {
  bool ok = false;
  double wallMs = 0;
  double cpuMs = 0;
  long peakKiB = 0;
};

Run Spawn(const std::vector<std::string>& args, const char* outputFile = "/dev/null") {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outputFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  auto start = BenchClock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) == pid) {
      run.wallMs = Ms(BenchClock::now() - start);
      run.cpuMs =
          (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
      run.peakKiB = use.ru_maxrss;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  posix_spawn_file_actions_destroy(&files);
  return run;
}

std::string SelfPath() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).string();
}

// The floor of start-up and memory: SDL up on the offscreen driver, one frame drawn by the software
// renderer into a texture, as headless runs do, and down again.
int OneFrame() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 540, 960) : nullptr;
  if (!t) return 1;
  SDL_SetRenderTarget(r, t);
  SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
  SDL_RenderClear(r);
  SDL_RenderFlush(r);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

void StartupAndMemory() {
  std::string self = SelfPath();
  fs::path data = fs::temp_directory_path() / ("spirebound-compare-" + std::to_string(getpid()));
  std::vector<double> game, floor;
  long floorPeak = 0;
  for (int i = 0; i < 5; ++i) {
    fs::remove_all(data);
    Run g = Spawn({SPIREBOUND_EXE, "--headless", "--frames", "1", "--data-dir", data.string()});
    Run f = Spawn({self, "--one-frame"});
    if (!g.ok || !f.ok) {
      std::fprintf(stderr, "start-up: a run failed\n");
      return;
    }
    // CPU time: the game's run ends by waiting (asleep) a moment for its outside services to answer.
    game.push_back(g.cpuMs);
    floor.push_back(f.cpuMs);
    floorPeak = std::max(floorPeak, f.peakKiB);
  }
  double gm = Median(game), fm = Median(floor);
  rows.push_back({"start-up to the first drawn frame and exit, headless, CPU time (goal <= 2x)", Fixed(gm, "ms", 0),
                  Fixed(fm, "ms", 0), gm / fm, 2.0});

  fs::remove_all(data);
  Run fifty = Spawn({SPIREBOUND_EXE, "--headless", "--autoplay", "50", "--data-dir", data.string()});
  fs::remove_all(data);
  if (!fifty.ok) {
    std::fprintf(stderr, "the 50-level run failed\n");
    return;
  }
  rows.push_back({"peak memory of a 50-level headless run (goal <= 2.5x)", Fixed(fifty.peakKiB / 1024.0, "MiB", 0),
                  Fixed(floorPeak / 1024.0, "MiB", 0), static_cast<double>(fifty.peakKiB) / floorPeak, 2.5});
}

// --- screens ---
bool Shown(const std::string& name) { return CanvasManager::Ins() && CanvasManager::Ins()->IsShown(name); }

double FrameP99(Engine& engine, int frames) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    auto t0 = BenchClock::now();
    engine.Tick(1.0f / 60.0f);
    ms.push_back(Ms(BenchClock::now() - t0));
  }
  return P99(ms);
}

// From the scene's load to the home screen, then two seconds of it, as a player arrives there.
bool OpenHome(Engine& engine) {
  engine.LoadSceneNow("StartupScene");
  if (!engine.RunUntil([] { return Shown(UIConfigVorn::HomeMenu); }, 900)) {
    std::fprintf(stderr, "the home screen never opened\n");
    return false;
  }
  engine.RunFrames(120);
  return true;
}

void ScreenRow(const char* name, double p99) {
  rows.push_back({std::string(name) + " p99 frame, headless (goal <= 1x the budget)", Fixed(p99, "ms"),
                  Fixed(kFrameBudgetMs, "ms budget", 0), p99 / kFrameBudgetMs, 1.0});
}

void Screens() {
  GameBench bench;
  if (!bench.Ready()) return;
  Engine& engine = bench.engine();
  if (!OpenHome(engine)) return;
  ScreenRow("home screen", FrameP99(engine, 300));

  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) return;
  CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu);
  game->LoadNewLevel();
  engine.RunUntil([game] { return game->IsPlayingGame; }, 900);
  engine.RunFrames(60);
  ScreenRow("level being played", FrameP99(engine, 300));
  game->Win();
  auto* win = engine.RunUntil([] { return Shown(UIConfigVorn::WinPopup); }, 900)
                  ? dynamic_cast<WinUIControllerVorn*>(CanvasManager::Ins()->LoadedUI[UIConfigVorn::WinPopup])
                  : nullptr;
  if (!win || !win->luckySpinAnimControllerVorn) {
    std::fprintf(stderr, "the win screen never opened\n");
    return;
  }
  engine.RunFrames(150);
  ScreenRow("win screen, wheel at rest", FrameP99(engine, 300));
  LuckySpinAnimControllerVorn* wheel = win->luckySpinAnimControllerVorn;
  wheel->spinTime = 30;  // long enough that every measured frame turns the wheel
  wheel->PlaySpinAnim(3, {});
  engine.RunFrames(10);
  ScreenRow("win screen, wheel turning", FrameP99(engine, 300));
}

// The lucky spin, opened over the home screen as its button opens it, at rest and then turning after a free
// spin: the spin's main turn lasts 10 s, so every measured frame (the first 5 s of it, the fastest) turns.
void LuckySpinScreen() {
  GameBench bench;
  if (!bench.Ready()) return;
  Engine& engine = bench.engine();
  if (!OpenHome(engine)) return;
  auto* spin = dynamic_cast<SpinUIControllerVorn*>(CanvasManager::Ins()->OpenUI(UIConfigVorn::SpinPopup));
  if (!spin || !spin->flow()) {
    std::fprintf(stderr, "the lucky spin never opened\n");
    return;
  }
  engine.RunFrames(120);
  ScreenRow("lucky spin, wheel at rest", FrameP99(engine, 300));
  spin->flow()->OnFreeSpinButton();
  if (!spin->isSpinning()) {
    std::fprintf(stderr, "the lucky spin's free spin did not start\n");
    return;
  }
  engine.RunFrames(10);
  ScreenRow("lucky spin, wheel turning", FrameP99(engine, 300));
}

// --- the other screens ---
// Every other screen a player sees, each opened the way the game opens it (a tap on its button through the
// real hit test, or the level that brings it up), measured while it opens (the frames of the tap included)
// and animates, and once it has settled. Screens that open again and again are opened several times.
// A finger's tap on the button: pressed for a frame, then released, two frames run. A finger cannot tap what
// came up an instant ago: the screens' settling time is waited out first. `frame` runs each frame of the
// tap itself.
void Tap(Engine& engine, Button* button, const std::function<void()>& frame = {}) {
  if (!button) return;
  engine.RunUntil([] { return CanvasManager::Ins()->TakesPresses(); }, 120);
  auto* rect = button->gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  Rect r = rect->ScreenRect();
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  auto tick = [&] { frame ? frame() : engine.Tick(1.0f / 60.0f); };
  engine.input().QueuePointerDown(centre);
  tick();
  engine.input().QueuePointerUp(centre);
  tick();
  tick();
}

template <class T>
T* LoadedScreen(const std::string& name) {
  auto& loaded = CanvasManager::Ins()->LoadedUI;
  auto it = loaded.find(name);
  return it == loaded.end() ? nullptr : dynamic_cast<T*>(it->second);
}

// Frame times gathered under each row's name, rows kept in the order first measured.
class ScreenSamples {
 public:
  explicit ScreenSamples(Engine& engine) : engine(engine) {}
  // Times `step` (taps and the frames they run) into the row.
  // While set, what is measured is a screen's first opening (the screen built from its template, its
  // pictures read and its texts drawn for the first time): one-off work, kept apart as its longest frame.
  void SetFirstOpening(bool on) { first = on; }
  // Taps the button, its frames measured into the row.
  void Tap(const std::string& row, Button* button) {
    ::Tap(engine, button, [&] { Frames(row, 1); });
  }
  void Frames(const std::string& row, int frames) {
    for (int i = 0; i < frames; ++i) {
      auto t0 = BenchClock::now();
      engine.Tick(1.0f / 60.0f);
      Add(row, Ms(BenchClock::now() - t0));
    }
  }
  void Report() const {
    for (const auto& [name, ms] : rows) ScreenRow(name.c_str(), P99(ms));
    ::rows.push_back({"longest frame of a screen's first opening (built, its pictures and texts made), headless",
                      Fixed(firstLongest, "ms"), Fixed(kLongFrameBudgetMs, "ms budget", 0),
                      firstLongest / kLongFrameBudgetMs, 0});
  }

 private:
  std::vector<double>& Row(const std::string& name) {
    for (auto& [n, ms] : rows)
      if (n == name) return ms;
    return rows.emplace_back(name, std::vector<double>{}).second;
  }
  void Add(const std::string& row, double ms) {
    std::vector<double>& samples = Row(row);  // the row keeps its place even when its first samples go apart
    if (first)
      firstLongest = std::max(firstLongest, ms);
    else
      samples.push_back(ms);
  }
  Engine& engine;
  std::vector<std::pair<std::string, std::vector<double>>> rows;
  bool first = false;
  double firstLongest = 0;
};

HomeUIControllerVorn* Home() { return LoadedScreen<HomeUIControllerVorn>(UIConfigVorn::HomeMenu); }

void OtherScreens() {
  GameBench bench;
  if (!bench.Ready()) return;
  Engine& engine = bench.engine();
  // The player stands at the densest level of the database (a challenge).
  PlayerPrefs::SetInt(PrefKeysVorn::CUR_LEVEL, 108);
  if (!OpenHome(engine)) return;
  GameControllerVorn* game = GameControllerVorn::Ins();
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!game || !progress || !Home()) return;
  ScreenSamples samples(engine);
  constexpr int kOpenings = 5, kOpeningFrames = 45, kSettledFrames = 300;
  auto failed = [](const char* what) {
    std::fprintf(stderr, "more screens: %s\n", what);
    return;
  };

  // A popup or screen reached from the home screen: opened and left kOpenings times, then measured settled.
  auto fromHome = [&](const char* row, Button* HomeUIControllerVorn::*button, const std::string& screen,
                      const std::function<Button*()>& leave) {
    for (int i = 0; i < kOpenings; ++i) {
      if (!engine.RunUntil([] { return Shown(UIConfigVorn::HomeMenu); }, 300)) return false;
      engine.RunFrames(30);
      samples.SetFirstOpening(i == 0);
      samples.Tap(std::string(row) + ", opening", Home()->*button);
      if (!Shown(screen)) return false;
      samples.Frames(std::string(row) + ", opening", kOpeningFrames);
      samples.SetFirstOpening(false);
      if (i + 1 < kOpenings) Tap(engine, leave());
    }
    engine.RunFrames(60);
    samples.Frames(std::string(row) + ", settled", kSettledFrames);
    return true;
  };
  auto leaveTo = [&](const std::function<Button*()>& leave) {
    Tap(engine, leave());
    engine.RunUntil([] { return Shown(UIConfigVorn::HomeMenu); }, 300);
    engine.RunFrames(60);
  };

  auto settings = [] { return LoadedScreen<SettingUIControllerVorn>(UIConfigVorn::SettingPopup)->CloseButton(); };
  auto daily = [] { return LoadedScreen<DailyRewardUIControllerVorn>(UIConfigVorn::DailyPopup)->CloseButton; };
  auto achievements = [] {
    return LoadedScreen<AchievementPopupControllerVorn>(UIConfigVorn::AchievementPopup)->CloseButton;
  };
  auto roster = [] { return LoadedScreen<UpgradeWeaponUIControllerVorn>(UIConfigVorn::WeaponUpgradePopup)->BackBtn; };
  const std::tuple<const char*, Button * HomeUIControllerVorn::*, const std::string&, std::function<Button*()>>
      simple[] = {
          {"settings popup", &HomeUIControllerVorn::SettingButton, UIConfigVorn::SettingPopup, settings},
          {"daily gifts", &HomeUIControllerVorn::DailyGiftButton, UIConfigVorn::DailyPopup, daily},
          {"achievements", &HomeUIControllerVorn::AchievementButton, UIConfigVorn::AchievementPopup, achievements},
          {"weapon roster", &HomeUIControllerVorn::WeaponButton, UIConfigVorn::WeaponUpgradePopup, roster},
      };
  for (const auto& [row, button, screen, leave] : simple) {
    if (!fromHome(row, button, screen, leave)) return failed(row);
    leaveTo(leave);
  }

  // The tape gifts, then a tape played: the roulette runs over the weapons still locked and the reel turns.
  auto tapes = [] { return LoadedScreen<VHSGiftControllerVorn>(UIConfigVorn::VHSPopup); };
  if (!fromHome("tape gifts", &HomeUIControllerVorn::VHSButton, UIConfigVorn::VHSPopup,
                [tapes] { return tapes()->BackBtn; }))
    return failed("the tape gifts never opened");
  for (int i = 0; i < 4; ++i) {
    samples.SetFirstOpening(i == 0);  // the claim panel's first showing
    progress->SetNumVHS(1);
    samples.Tap("tape gifts, a tape played", tapes()->PlayTapeButton);
    if (!tapes()->IsRolling()) {
      return failed("the tape never played");
    }
    while (tapes()->IsRolling()) samples.Frames("tape gifts, a tape played", 1);
    // The weapon won comes up on the claim panel, with its burst.
    samples.Frames("tape gifts, a tape played", 90);
    samples.SetFirstOpening(false);
    Tap(engine, tapes()->claimPanel->claimBtn);
    engine.RunFrames(60);
  }
  leaveTo([tapes] { return tapes()->BackBtn; });

  // The shop on its skins, then its armour.
  auto shop = [] { return LoadedScreen<SkinUIControllerVorn>(UIConfigVorn::SkinPopup); };
  if (!fromHome("shop, skins", &HomeUIControllerVorn::SkinButton, UIConfigVorn::SkinPopup,
                [shop] { return shop()->BackBtn; }))
    return failed("the shop never opened");
  for (int i = 0; i < kOpenings; ++i) {
    samples.SetFirstOpening(i == 0);
    samples.Tap("shop, armour, opening", shop()->ArmorButton);
    samples.Frames("shop, armour, opening", kOpeningFrames);
    samples.SetFirstOpening(false);
    if (i + 1 < kOpenings) Tap(engine, shop()->SkinButton);
  }
  engine.RunFrames(60);
  samples.Frames("shop, armour, settled", kSettledFrames);
  leaveTo([shop] { return shop()->BackBtn; });

  // The castle at its fullest: every room built, twelve princesses, every figure dancing or boxing in a
  // room (the princesses' coins flying up to the counter).
  for (int id = 1; id <= 8; ++id) PlayerPrefs::SetInt(CastleBuild::PrefKey(id), 0);
  PlayerPrefs::SetInt(PrefKeysVorn::GIRL_STEP, 12);
  auto castleBack = [] { return LoadedScreen<CastlePopup>(UIConfigVorn::CastlePopup)->backButton; };
  for (int i = 0; i < kOpenings; ++i) {
    samples.SetFirstOpening(i == 0);
    samples.Tap("castle at its fullest, opening", Home()->castleButton);
    if (!Shown(UIConfigVorn::CastlePopup)) return failed("the castle never opened");
    samples.Frames("castle at its fullest, opening", kOpeningFrames);
    samples.SetFirstOpening(false);
    if (i == 0) {
      std::vector<CastleBuild*> floors;
      engine.FindObjectsOfType(floors);
      CastleGamePlayController* players = CastleGamePlayController::Ins();
      if (!players || floors.empty()) return failed("the castle has no rooms");
      size_t room = 0;
      for (PlayerCastle* figure : players->playerCastle)
        if (figure->IsAvailable()) figure->DropOn(floors[room++ % floors.size()]);
      engine.RunFrames(120);
    }
    if (i + 1 < kOpenings) leaveTo(castleBack);
  }
  engine.RunFrames(60);
  samples.Frames("castle at its fullest, settled", kSettledFrames);
  leaveTo(castleBack);

  // The densest level (a challenge): Play on the home screen builds it behind the curtain, the weapon
  // offer stands over it, then the challenge's offer once the camera has toured the towers. Played with
  // its gameplay screen, then lost: the lose screen. Replay builds it again.
  for (int round = 0; round < 4; ++round) {
    if (round == 0)
      Tap(engine, Home()->PlayButton);
    else
      Tap(engine, LoadedScreen<LoseUIControllerVorn>(UIConfigVorn::LosePopup)->ReplayButton);
    if (!engine.RunUntil([] { return Shown(UIConfigVorn::SelectWeapon); }, 900))
      return failed("the weapon offer never opened");
    samples.SetFirstOpening(round == 0);
    samples.Frames("weapon offer over a level, opening", kOpeningFrames);
    samples.SetFirstOpening(false);
    engine.RunFrames(30);
    samples.Frames("weapon offer over a level, settled", 100);
    Tap(engine, LoadedScreen<SelectWeaponPopup>(UIConfigVorn::SelectWeapon)->noThankButton);
    if (!engine.RunUntil([] { return Shown(UIConfigVorn::AskToPlayHardPopup); }, 900))
      return failed("the challenge's offer never opened");
    samples.SetFirstOpening(round == 0);
    samples.Frames("challenge offer over a level, opening", kOpeningFrames);
    samples.SetFirstOpening(false);
    engine.RunFrames(30);
    samples.Frames("challenge offer over a level, settled", 100);
    Tap(engine, LoadedScreen<ChallengeAskUIControllerVorn>(UIConfigVorn::AskToPlayHardPopup)->playButton);
    if (!engine.RunUntil([game] { return game->Interactable() && Shown(UIConfigVorn::GameplayMenu); }, 900))
      return failed("the densest level never became playable");
    samples.Frames("densest level being played, gameplay screen", 200);
    game->Lose();
    if (!engine.RunUntil([] { return Shown(UIConfigVorn::LosePopup); }, 900))
      return failed("the lose screen never opened");
    samples.SetFirstOpening(round == 0);
    samples.Frames("lose screen, opening", kOpeningFrames);
    samples.SetFirstOpening(false);
    engine.RunFrames(30);
    samples.Frames("lose screen, settled", 100);
    engine.RunUntil(
        [] { return LoadedScreen<LoseUIControllerVorn>(UIConfigVorn::LosePopup)->ReplayButton->IsInteractable(); },
        900);
    engine.RunFrames(30);
  }
  samples.Report();
}

// --- start-up and level-build frames ---
// The longest single frame while the game starts (scene load to the home screen) and while levels are built
// behind the curtain (the load to the curtain open again), against the 33 ms a frame may take at worst.

// The main thread's CPU time: what the frame costs the machine, the same on a quiet one and on one whose
// other work keeps this thread waiting for a core.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double TimedTick(Engine& engine) {
  const double t0 = ThreadCpuMs();
  engine.Tick(1.0f / 60.0f);
  return ThreadCpuMs() - t0;
}

void LongFrameRow(const char* name, double ms) {
  rows.push_back({std::string("longest frame ") + name + ", CPU time (goal <= 1x the budget)", Fixed(ms, "ms"),
                  Fixed(kLongFrameBudgetMs, "ms budget", 0), ms / kLongFrameBudgetMs, 1.0});
}

void StartupAndBuildFrames() {
  GameBench bench;
  if (!bench.Ready()) return;
  Engine& engine = bench.engine();
  // As the app starts a run that draws: the loading screen's pictures are read ahead on their thread.
  for (const char* document : {"ui/Loading", "scenes/Startup"})
    for (const std::string& picture : engine.assets().PictureNames(document)) engine.renderer()->Prefetch(picture);
  const double t0 = ThreadCpuMs();
  engine.LoadSceneNow("StartupScene");
  double longest = ThreadCpuMs() - t0 + TimedTick(engine);
  // To the first frame that shows the home screen (the loading screen stays over it for a few frames while
  // it is made ready: those frames hide what lies under it), then the home screen's first half second:
  // work put off past that frame is start-up work too.
  const auto* renderer = static_cast<const SdlRenderer*>(engine.renderer());
  auto homeSeen = [renderer] { return Shown(UIConfigVorn::HomeMenu) && renderer->LastFrameHiddenCount() == 0; };
  for (int i = 0; i < 900 && !homeSeen(); ++i) {
    const double f = TimedTick(engine);
    longest = std::max(longest, f);
  }
  if (!homeSeen()) {
    std::fprintf(stderr, "the home screen never opened\n");
    return;
  }
  for (int i = 0; i < 30; ++i) {
    const double f = TimedTick(engine);
    longest = std::max(longest, f);
  }
  LongFrameRow("of start-up, loading screen to home", longest);

  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) return;
  CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu);
  // The first levels (their pictures loaded as they first appear) and the densest of the database.
  longest = 0;
  for (int level : {1, 2, 3, 5, 108}) {
    game->JumpLevel(level);
    // From the load to the curtain open again: the frames the build may spread over.
    auto covering = [] { return TransitionGUI7::Instance() && TransitionGUI7::Instance()->IsRunning(); };
    for (int i = 0; i < 900 && (i == 0 || covering()); ++i) longest = std::max(longest, TimedTick(engine));
    if (covering() || !engine.RunUntil([game] { return game->IsPlayingGame; }, 900)) {
      std::fprintf(stderr, "level %d never became playable\n", level);
      return;
    }
  }
  LongFrameRow("of a level build behind the curtain", longest);
}

// --- tweens ---
// Both forms of the game's tweens beside the plain loop, their frames interleaved so that the machine's load
// weighs on all three alike: tweens over a setter and a getter (std::function), and tweens of the values
// themselves, the same work as the loop's.
void Tweens() {
  constexpr int kTweens = 10000;
  constexpr float kStep = 1.0f / 60;
  constexpr int kFrames = 600;
  auto duration = [](int i) { return 0.5f + (i % 11) * 0.1f; };
  auto end = [](int i) { return 1.0f + i % 7; };
  std::vector<float> overSetter(kTweens, 0.0f), inPlace(kTweens, 0.0f);
  TweenManager setterTweens, inPlaceTweens;
  for (int i = 0; i < kTweens; ++i) {
    float* v = &overSetter[static_cast<size_t>(i)];
    setterTweens.To([v] { return *v; }, [v](float x) { *v = x; }, end(i), duration(i))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    inPlaceTweens.To(&inPlace[static_cast<size_t>(i)], end(i), duration(i))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  setterTweens.Update(kStep, kStep);
  inPlaceTweens.Update(kStep, kStep);

  // The same work written out by hand: elapsed time, yoyo, the curve, the lerp, the store.
  struct Plain {
    float from, to, duration, elapsed;
    bool back;
  };
  std::vector<Plain> plain(kTweens);
  std::vector<float> out(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) plain[static_cast<size_t>(i)] = {0, end(i), duration(i), 0, false};

  std::vector<double> setterUs, inPlaceUs, floorUs;
  setterUs.reserve(kFrames), inPlaceUs.reserve(kFrames), floorUs.reserve(kFrames);
  long long setterAllocations = 0, inPlaceAllocations = 0;
  for (int f = 0; f < kFrames; ++f) {
    long long before = allocationCount.load();
    auto t0 = BenchClock::now();
    setterTweens.Update(kStep, kStep);
    setterUs.push_back(Ms(BenchClock::now() - t0) * 1000);
    setterAllocations += allocationCount.load() - before;

    before = allocationCount.load();
    t0 = BenchClock::now();
    inPlaceTweens.Update(kStep, kStep);
    inPlaceUs.push_back(Ms(BenchClock::now() - t0) * 1000);
    inPlaceAllocations += allocationCount.load() - before;

    t0 = BenchClock::now();
    for (size_t i = 0; i < plain.size(); ++i) {
      Plain& p = plain[i];
      p.elapsed += kStep;
      if (p.elapsed >= p.duration) {
        p.elapsed -= p.duration;
        p.back = !p.back;
      }
      float t = p.elapsed / p.duration;
      float e = EaseValue(Ease::InOutSine, p.back ? 1 - t : t);
      out[i] = p.from + (p.to - p.from) * e;
    }
    floorUs.push_back(Ms(BenchClock::now() - t0) * 1000);
    asm volatile("" : : "r"(out.data()) : "memory");
  }
  double fm = Median(floorUs);
  char figure[160];
  std::snprintf(figure, sizeof figure, "10,000 tweens of values in place one frame, %lld allocations (goal <= 2x)",
                inPlaceAllocations);
  double im = Median(inPlaceUs);
  rows.push_back({figure, Fixed(im, "us", 0), Fixed(fm, "us", 0), im / fm, 2.0});
  std::snprintf(figure, sizeof figure, "10,000 tweens over a getter and setter one frame, %lld allocations",
                setterAllocations);
  double sm = Median(setterUs);
  rows.push_back({figure, Fixed(sm, "us", 0), Fixed(fm, "us", 0), sm / fm, 0});
}

// --- sprites ---
void Sprites() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  auto made = SdlRenderer::Create(true, 540, 960);
  if (!made) return;
  SdlRenderer* renderer = made.get();
  engine.SetRenderer(std::move(made));
  const char* names[] = {"sprites/ui/common/coin_big", "sprites/ui/common/icon_home", "sprites/ui/common/icon_video",
                         "sprites/ui/result/wheel_hub"};
  struct Placed {
    TextureId id;
    SDL_Texture* raw;
    SDL_FRect at;
  };
  // The floor draws on its own software renderer, the same pictures at the same places.
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 540, 960);
  std::vector<Placed> placed;
  for (int i = 0; i < 200; ++i) {
    const char* name = names[i % 4];
    int density = 1;
    std::string path = engine.assets().ResolveImagePath(name, density);
    TextureId id = renderer->Texture(name);
    static std::vector<std::pair<std::string, SDL_Texture*>> loaded;
    SDL_Texture* raw = nullptr;
    for (auto& [p, t] : loaded)
      if (p == path) raw = t;
    if (!raw) {
      raw = IMG_LoadTexture(sdl, path.c_str());
      SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
      loaded.emplace_back(path, raw);
    }
    Vec2 size = renderer->TextureSize(id);
    placed.push_back(
        {id, raw, {static_cast<float>((i * 37) % 480), static_cast<float>((i * 53) % 900), size.x, size.y}});
  }
  renderer->AddOverlayPass([&](Renderer& r) {
    for (const Placed& p : placed) r.DrawSprite(p.id, Rect{p.at.x, p.at.y, p.at.w, p.at.h});
  });
  std::vector<double> project, floor;
  for (int f = 0; f < 400; ++f) {
    auto t0 = BenchClock::now();
    renderer->DrawFrame(engine);
    project.push_back(Ms(BenchClock::now() - t0));
    t0 = BenchClock::now();
    SDL_SetRenderTarget(sdl, target);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const Placed& p : placed) SDL_RenderCopyF(sdl, p.raw, nullptr, &p.at);
    SDL_RenderFlush(sdl);
    floor.push_back(Ms(BenchClock::now() - t0));
  }
  double pm = Median(project), fm = Median(floor);
  rows.push_back({"200 sprites drawn, one frame", Fixed(pm, "ms"), Fixed(fm, "ms"), pm / fm, 0});
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
}

// --- preferences ---
void Preferences() {
  fs::path dir = fs::temp_directory_path() / ("spirebound-compare-prefs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  constexpr int kWrites = 3000;
  std::vector<double> project, floor;
  {
    auto store = SqlitePrefStore::Open((dir / "prefs.db").string());
    if (!store->IsPersistent()) return;
    for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
    for (int i = 0; i < kWrites; ++i) {
      auto t0 = BenchClock::now();
      store->SetInt("counter", i);
      project.push_back(Ms(BenchClock::now() - t0) * 1000);
    }
  }
  sqlite3* db = nullptr;
  if (sqlite3_open((dir / "bare.db").string().c_str(), &db) != SQLITE_OK) return;
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, kind, i, f, s) VALUES(?1, 1, ?2, 0, '') ON CONFLICT(key) DO UPDATE SET "
                     "kind = excluded.kind, i = excluded.i, f = excluded.f, s = excluded.s",
                     -1, &st, nullptr);
  auto upsert = [&](const std::string& key, int value) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, value);
    sqlite3_step(st);
    sqlite3_reset(st);
  };
  for (int i = 0; i < 200; ++i) upsert("key" + std::to_string(i), i);
  const std::string counter = "counter";
  for (int i = 0; i < kWrites; ++i) {
    auto t0 = BenchClock::now();
    upsert(counter, i);
    floor.push_back(Ms(BenchClock::now() - t0) * 1000);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  fs::remove_all(dir);
  double pm = Median(project), fm = Median(floor);
  rows.push_back({"committed preference write", Fixed(pm, "us", 1), Fixed(fm, "us", 1), pm / fm, 0});
}

// --- a still screen in a window ---
// Both measured in a child on the X display bench/compare started (Xvfb), paced at 60 frames a second as the
// app paces its window, CPU time of the whole process (the renderer's threads included).
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

template <typename Frame>
double PacedCpuPerFrame(int frames, Frame frame) {
  double cpu0 = ProcessCpuMs();
  auto next = BenchClock::now();
  for (int i = 0; i < frames; ++i) {
    frame();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  return (ProcessCpuMs() - cpu0) / frames;
}

// The floor: a window that clears and presents every frame, at vsync, and nothing else.
double TrivialWindowCpuPerFrame(int frames) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 540, 960, SDL_WINDOW_SHOWN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) return -1;
  auto frame = [r] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  };
  PacedCpuPerFrame(60, frame);
  double ms = PacedCpuPerFrame(frames, frame);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return ms;
}

// The game with its settings popup open over the home screen, once the popup's opening has settled.
double StillGameCpuPerFrame(int frames) {
  GameBench bench(true);
  if (!bench.Ready()) return -1;
  Engine& engine = bench.engine();
  engine.LoadSceneNow("StartupScene");
  if (!engine.RunUntil([] { return Shown(UIConfigVorn::HomeMenu); }, 900)) return -1;
  CanvasManager::Ins()->OpenUI(UIConfigVorn::SettingPopup);
  if (!engine.RunUntil([] { return Shown(UIConfigVorn::SettingPopup); }, 300)) return -1;
  auto frame = [&engine] {
    SDL_PumpEvents();
    engine.Tick(1.0f / 60.0f);
  };
  PacedCpuPerFrame(120, frame);
  return PacedCpuPerFrame(frames, frame);
}

int StillWindowChild() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  double floor = TrivialWindowCpuPerFrame(300);
  double game = StillGameCpuPerFrame(300);
  if (floor < 0 || game < 0) return 1;
  std::printf("%f %f\n", game, floor);
  return 0;
}

void StillWindow() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "still window: no X display (bench/compare starts Xvfb); not measured\n");
    return;
  }
  std::string out = (fs::temp_directory_path() / ("spirebound-compare-window-" + std::to_string(getpid()))).string();
  Run run = Spawn({SelfPath(), "--still-window"}, out.c_str());
  double game = 0, floor = 0;
  FILE* f = std::fopen(out.c_str(), "r");
  bool read = f && std::fscanf(f, "%lf %lf", &game, &floor) == 2;
  if (f) std::fclose(f);
  fs::remove(out);
  if (!run.ok || !read || floor <= 0) {
    std::fprintf(stderr, "still window: the run failed\n");
    return;
  }
  rows.push_back({"a still screen (settings over home) in a window under Xvfb, CPU per frame (goal <= 1x)",
                  Fixed(game, "ms"), Fixed(floor, "ms"), game / floor, 1.0});
}

// --- the busy screens in a window ---
// Each screen as the app's window runs it, on the X display bench/compare started (Xvfb): the wall time of
// the whole frame (events, update, draw and the present that copies it to the display), paced as the app
// paces its window, against the 16.7 ms a frame may take at 60 frames a second. Measured in a child, so that
// only the child touches the display, with the renderer the window picks by itself; the section
// "window-renderers" measures both renderers forced, and whether the one picked is the cheaper here.
constexpr double kWindowFrameBudgetMs = 16.7;

// The app's window loop: the frame's time step is the real time since the last frame began (clamped as the
// app clamps it), and after the frame the loop sleeps until 1/60 s after it began.
class WindowLoop {
 public:
  explicit WindowLoop(Engine& engine) : engine(engine) {}
  double Frame() {
    auto start = BenchClock::now();
    float dt = std::clamp(std::chrono::duration<float>(start - last).count(), 0.0005f, 0.1f);
    last = start;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    engine.Tick(dt);
    double ms = Ms(BenchClock::now() - start);
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    return ms;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  std::vector<double> Measure(int n) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(n));
    const double cpu0 = ProcessCpuMs();
    for (int i = 0; i < n; ++i) ms.push_back(Frame());
    cpuPerFrame = (ProcessCpuMs() - cpu0) / n;
    return ms;
  }
  double cpuPerFrame = 0;  // of the last Measure: the whole process's, the renderer's threads included

 private:
  Engine& engine;
  BenchClock::time_point last = BenchClock::now();
};

// The name SDL gives the renderer of this process's window (the game's, the only one).
std::string WindowRendererName() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (SDL_Renderer* r = SDL_GetRenderer(w)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0 && info.name) return info.name;
      }
  return "unknown";
}

// Prints "renderer NAME", then "SCREEN p99 median" per screen, in the order the rows are shown.
int WindowFramesChild() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  GameBench bench(true);
  if (!bench.Ready()) return 1;
  Engine& engine = bench.engine();
  WindowLoop loop(engine);
  std::printf("renderer %s\n", WindowRendererName().c_str());
  constexpr int kFrames = 300;
  auto report = [&loop](const char* screen, const std::vector<double>& ms) {
    std::printf("%s %f %f %f\n", screen, P99(ms), Median(ms), loop.cpuPerFrame);
  };
  engine.LoadSceneNow("StartupScene");
  if (!loop.Until([] { return Shown(UIConfigVorn::HomeMenu); }, 900)) return 1;
  loop.Frames(120);
  report("home", loop.Measure(kFrames));

  // The lucky spin, opened over home as its button opens it, its wheel turning.
  auto* spin = dynamic_cast<SpinUIControllerVorn*>(CanvasManager::Ins()->OpenUI(UIConfigVorn::SpinPopup, {}));
  if (!spin || !spin->luckySpinAnim) return 1;
  loop.Frames(60);                     // the pop-in settles
  spin->luckySpinAnim->spinTime = 30;  // long enough that every measured frame turns the wheel
  spin->luckySpinAnim->PlaySpinAnim(3, {});
  loop.Frames(10);
  report("spin", loop.Measure(kFrames));
  CanvasManager::Ins()->CloseUI(UIConfigVorn::SpinPopup);

  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) return 1;
  CanvasManager::Ins()->CloseUI(UIConfigVorn::HomeMenu);
  game->LoadNewLevel();
  if (!loop.Until([game] { return game->IsPlayingGame; }, 900)) return 1;
  loop.Frames(60);
  report("level", loop.Measure(kFrames));

  game->Win();
  auto* win = loop.Until([] { return Shown(UIConfigVorn::WinPopup); }, 900)
                  ? dynamic_cast<WinUIControllerVorn*>(CanvasManager::Ins()->LoadedUI[UIConfigVorn::WinPopup])
                  : nullptr;
  if (!win || !win->luckySpinAnimControllerVorn) return 1;
  loop.Frames(150);
  win->luckySpinAnimControllerVorn->spinTime = 30;
  win->luckySpinAnimControllerVorn->PlaySpinAnim(3, {});
  loop.Frames(10);
  report("win", loop.Measure(kFrames));
  return 0;
}

struct WindowScreen {
  std::string key;
  double p99 = 0, median = 0, cpu = 0;
};
struct WindowRun {
  bool ok = false;
  std::string renderer;
  std::vector<WindowScreen> screens;
};

// Runs the child with $SPIREBOUND_RENDERER set to `renderer` ("": the window picks by itself).
WindowRun RunWindowFrames(const std::string& renderer) {
  WindowRun result;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "window frames: no X display (bench/compare starts Xvfb); not measured\n");
    return result;
  }
  if (renderer.empty())
    unsetenv("SPIREBOUND_RENDERER");
  else
    setenv("SPIREBOUND_RENDERER", renderer.c_str(), 1);
  std::string out = (fs::temp_directory_path() / ("spirebound-compare-frames-" + std::to_string(getpid()))).string();
  Run run = Spawn({SelfPath(), "--window-frames"}, out.c_str());
  unsetenv("SPIREBOUND_RENDERER");
  FILE* f = std::fopen(out.c_str(), "r");
  char word[64];
  if (f && std::fscanf(f, "renderer %63s", word) == 1) result.renderer = word;
  WindowScreen screen;
  while (f && std::fscanf(f, "%63s %lf %lf %lf", word, &screen.p99, &screen.median, &screen.cpu) == 4) {
    screen.key = word;
    result.screens.push_back(screen);
  }
  if (f) std::fclose(f);
  fs::remove(out);
  result.ok = run.ok && result.screens.size() == 4;
  if (!result.ok) std::fprintf(stderr, "window frames: the run failed\n");
  return result;
}

const char* WindowScreenName(const std::string& key) {
  if (key == "home") return "home screen";
  if (key == "spin") return "lucky spin, wheel turning";
  if (key == "level") return "level being played";
  if (key == "win") return "win screen, wheel turning";
  return "?";
}

void WindowRows(const WindowRun& run, bool forced) {
  for (const WindowScreen& s : run.screens)
    rows.push_back({std::string(WindowScreenName(s.key)) + " p99 frame in a window under Xvfb, " + run.renderer +
                        " renderer " + (forced ? "forced" : "picked by itself (goal <= 1x the budget)"),
                    Fixed(s.p99, "ms"), Fixed(kWindowFrameBudgetMs, "ms budget", 1), s.p99 / kWindowFrameBudgetMs,
                    forced ? 0.0 : 1.0});
}

// What ships: the renderer the window picks by itself.
void WindowFrames() {
  WindowRun run = RunWindowFrames("");
  if (run.ok) WindowRows(run, false);
}

// Both renderers forced, and whether the one the window picks by itself costs no more than the other here:
// the screens' p99 frames and CPU per frame (the whole process's: an OpenGL rasterised by the CPU draws on
// threads of its own), each the mean over the screens.
void WindowRenderers() {
  WindowRun software = RunWindowFrames("software");
  WindowRun accelerated = RunWindowFrames("accelerated");
  if (!software.ok || !accelerated.ok) return;
  WindowRows(software, true);
  WindowRows(accelerated, true);
  // The choice alone: a window opened and closed again.
  std::string out = (fs::temp_directory_path() / ("spirebound-compare-choice-" + std::to_string(getpid()))).string();
  Run run = Spawn({SelfPath(), "--renderer-choice"}, out.c_str());
  FILE* f = std::fopen(out.c_str(), "r");
  char word[64] = "";
  bool read = f && std::fscanf(f, "%63s", word) == 1;
  if (f) std::fclose(f);
  fs::remove(out);
  if (!run.ok || !read) {
    std::fprintf(stderr, "window renderers: the choice could not be read\n");
    return;
  }
  auto mean = [](const WindowRun& r, double WindowScreen::*figure) {
    double sum = 0;
    for (const WindowScreen& s : r.screens) sum += s.*figure;
    return sum / static_cast<double>(r.screens.size());
  };
  const bool pickedSoftware = software.renderer == word;
  const WindowRun& picked = pickedSoftware ? software : accelerated;
  const WindowRun& other = pickedSoftware ? accelerated : software;
  const std::string against =
      std::string("the window's own pick (") + word + ") against the other renderer (" + other.renderer + "), ";
  double p = mean(picked, &WindowScreen::p99), o = mean(other, &WindowScreen::p99);
  rows.push_back(
      {against + "p99 frame, mean of those screens (goal <= 1x)", Fixed(p, "ms"), Fixed(o, "ms"), p / o, 1.0});
  p = mean(picked, &WindowScreen::cpu), o = mean(other, &WindowScreen::cpu);
  rows.push_back(
      {against + "CPU per frame, mean of those screens (goal <= 1x)", Fixed(p, "ms"), Fixed(o, "ms"), p / o, 1.0});
}

int RendererChoiceChild() {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("SPIREBOUND_RENDERER");
  auto renderer = SdlRenderer::Create(false, 540, 960, "Spirebound");
  if (!renderer) return 1;
  std::printf("%s\n", WindowRendererName().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--one-frame") == 0) return OneFrame();
  if (argc > 1 && std::strcmp(argv[1], "--still-window") == 0) {
    Console::SetEcho(false);
    return StillWindowChild();
  }
  if (argc > 1 && std::strcmp(argv[1], "--window-frames") == 0) {
    Console::SetEcho(false);
    return WindowFramesChild();
  }
  if (argc > 1 && std::strcmp(argv[1], "--renderer-choice") == 0) {
    Console::SetEcho(false);
    return RendererChoiceChild();
  }
  countAllocations = true;
  Console::SetEcho(false);
  // Names given on the command line measure only those figures (while working on one of them).
  struct Section {
    const char* name;
    void (*run)();
    bool named = false;  // measured only when named on the command line
  };
  const Section sections[] = {{"startup", StartupAndMemory},
                              {"frames", StartupAndBuildFrames},
                              {"screens", Screens},
                              {"spin", LuckySpinScreen},
                              {"more-screens", OtherScreens},
                              {"tweens", Tweens},
                              {"sprites", Sprites},
                              {"preferences", Preferences},
                              {"window", StillWindow},
                              {"window-frames", WindowFrames},
                              {"window-renderers", WindowRenderers, true}};
  for (const Section& section : sections) {
    bool wanted = argc < 2 && !section.named;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], section.name) == 0;
    if (wanted) section.run();
  }

  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  cpu_set_t set;
  int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : static_cast<int>(cores);
  std::printf("%d of %ld cores\n\n", usable, cores);
  std::printf("| figure | project | floor | ratio |\n|---|---|---|---|\n");
  bool within = true;
  for (const Row& r : rows) {
    bool ok = r.goal <= 0 || r.ratio <= r.goal;
    within = within && ok;
    std::printf("| %s | %s | %s | %.2fx%s |\n", r.figure.c_str(), r.project.c_str(), r.floor.c_str(), r.ratio,
                ok ? "" : " (over its goal)");
  }
  return within ? 0 : 2;
}
