#include "app/App.h"

#include "app/AppsFlyersInitializer.h"
#include "app/SDKInitializer.h"

#include "app/GameplayScene.h"
#include "app/PageProbe.h"
#include "app/Replay.h"
#include "app/ScreenshotRecorder.h"
#include "battle/presentation/PresentationRegistration.h"
#include "rewards/RewardsRegistration.h"

#include <cctype>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "ads/AdsRegistration.h"
#include "battle/BattleDataRegistration.h"
#include "core/AudioRegistration.h"
#include "core/PoolObjectsController.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/clock/CheatClock.h"
#include "platform/input/InputState.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/OutsideWorker.h"
#include "platform/outside/ads/AdNetworks.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/outside/ads/AppStateEventNotifier.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Template.h"
#include "platform/ui/UiRegistration.h"
#include "services/GameAnalytics.h"
#include "services/GameServicesRegistration.h"
#include "services/RestClient.h"
#include "services/ServicesRegistration.h"

void RegisterDemoComponents();
void RegisterDemoScene(Engine& engine);

void RegisterAllComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<TextRenderer>("TextRenderer");
  ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Register<RecylableObjectController>("RecylableObjectController");
  ComponentRegistry::Register<PoolObjectsController>("PoolObjectsController");
  RegisterUiToolkitComponents();
  RegisterAudioComponents();
  RegisterBattleDataComponents();
  RegisterServiceComponents();
  ComponentRegistry::Register<SDKInitializer>("SDKInitializer");
  ComponentRegistry::Register<AppsFlyersInitializer>("AppsFlyersInitializer");
  RegisterGameServicesComponents();
  RegisterAdsComponents();
  RegisterGameplayComponents();
  RegisterRewardsComponents();
  RegisterPresentationComponents();
  RegisterDemoComponents();
}

void RegisterScenes(Engine& engine) {
  RegisterDemoScene(engine);
  RegisterGameplayScene(engine);
  RegisterStartupScene(engine);
}

namespace {
// Lower-case key names for the input state ("left", "space", "a").
std::string KeyName(std::string sdlName) {
  for (char& c : sdlName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return sdlName;
}

void PumpWindow(Renderer& renderer, InputState& input, Engine& engine, std::vector<WindowEvent>& events, RunTape* tape,
                int64_t frame) {
  events.clear();
  renderer.PollEvents(events);
  if (tape && tape->Replaying()) {
    // The recording is the only input of a replay: the window may only be closed.
    for (const WindowEvent& e : events)
      if (e.type == WindowEvent::Type::Quit) engine.RequestQuit();
    tape->Feed(frame, engine);
    return;
  }
  for (const WindowEvent& e : events) {
    switch (e.type) {
      case WindowEvent::Type::PointerDown:
        if (e.button == 1) input.QueuePointerDown(e.position);
        break;
      case WindowEvent::Type::PointerUp:
        if (e.button == 1) input.QueuePointerUp(e.position);
        break;
      case WindowEvent::Type::PointerMove:
        input.QueuePointerMove(e.position);
        break;
      case WindowEvent::Type::KeyDown:
        if (!e.repeat) input.QueueKeyDown(KeyName(e.key));
        break;
      case WindowEvent::Type::KeyUp:
        input.QueueKeyUp(KeyName(e.key));
        break;
      case WindowEvent::Type::Resize:
        engine.SetScreenSize(renderer.ScreenSize());
        if (tape) tape->Note(frame, Recording::Kind::Screen, engine.ScreenSize());
        break;
      case WindowEvent::Type::Quit:
        engine.RequestQuit();
        break;
      case WindowEvent::Type::TextInput:
        input.QueueTextInput(e.key);
        break;
      case WindowEvent::Type::Background:
        if (tape) tape->Note(frame, Recording::Kind::Background);
        AppStateEventNotifier::Raise(AppState::Background);
        break;
      case WindowEvent::Type::Foreground:
        if (tape) tape->Note(frame, Recording::Kind::Foreground);
        AppStateEventNotifier::Raise(AppState::Foreground);
        break;
    }
  }
}
}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
// The running game's renderer and engine, for the page's resize calls.
SdlRenderer* webRenderer = nullptr;
Engine* webEngine = nullptr;
}  // namespace

// The page calls this with the canvas's size in device pixels whenever the screen changes (rotation,
// browser bars): the window takes it and the game letterboxes itself to 9:16 inside, at full resolution.
extern "C" EMSCRIPTEN_KEEPALIVE void spirebound_resize(int width, int height) {
  if (!webRenderer || !webEngine) return;
  webRenderer->SetWindowSize(width, height);
  webEngine->SetScreenSize(webRenderer->ScreenSize());
}
#endif

namespace {
// Everything a run holds. In the browser the frames run after RunGame has given its stack back (the page's
// frame callback calls them), so the run lives on the heap, for the life of the page; elsewhere RunGame owns
// it and it goes when RunGame returns. Members are destroyed in reverse order: the engine before the clock,
// the clock before the store, the context last.
struct GameRun {
  explicit GameRun(const AppOptions& given) : options(given) {}
  AppOptions options;
  // Everything process-wide of this run (generator, clock, store, outside services, managers) lives in its
  // context; it outlives the engine and goes with the run.
  GameContext context;
  std::unique_ptr<SqlitePrefStore> store;
  // A recorded or replayed run plays as a new player in this store, with this scripted clock.
  std::unique_ptr<MemoryPrefStore> memoryStore;
  std::unique_ptr<RunTape> tape;
  std::string scratchDir;  // the data folder of a recorded or replayed run, removed at its end
  std::atomic<double> gameSeconds{0};
  bool diverged = false;
  std::unique_ptr<CheatClock> clock;
  std::unique_ptr<Engine> engine;
  std::vector<WindowEvent> events;
  int64_t frame = 0;
  std::chrono::steady_clock::time_point last;
};

Recording::Kind KindOf(InputState::EventType type) {
  switch (type) {
    case InputState::EventType::PointerDown:
      return Recording::Kind::Down;
    case InputState::EventType::PointerMove:
      return Recording::Kind::Move;
    case InputState::EventType::PointerUp:
      return Recording::Kind::Up;
    case InputState::EventType::KeyDown:
      return Recording::Kind::KeyDown;
    case InputState::EventType::KeyUp:
      return Recording::Kind::KeyUp;
    case InputState::EventType::Text:
      return Recording::Kind::Text;
  }
  return Recording::Kind::Text;
}

// Opens the recording to replay, or the file to record into, before anything starts; the message says why
// it cannot be used.
std::unique_ptr<RunTape> OpenTape(AppOptions& options, std::string& why) {
  Recording recording;
  if (!options.replayFile.empty()) {
    if (!LoadRecording(options.replayFile, recording, why)) {
      why = "Cannot replay " + options.replayFile + ": " + why;
      return nullptr;
    }
    options.seed = recording.seed;
    options.seedGiven = true;
    options.game.level = recording.level;
    return std::make_unique<RunTape>(RunTape::Mode::Replay, std::move(recording));
  }
  // The file is made now, so that a run is not played for a recording that cannot be written.
  if (!std::ofstream(options.recordFile, std::ios::trunc)) {
    why = "Cannot write the recording " + options.recordFile;
    return nullptr;
  }
  if (!options.seedGiven) {
    options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    options.seedGiven = true;
  }
  recording.seed = options.seed;
  recording.clockStart = DateTime::SystemUtcNow().Ticks();
  recording.level = options.game.level;
  recording.autoCloseAdverts = options.headless || options.game.autoplay > 0;
  return std::make_unique<RunTape>(RunTape::Mode::Record, std::move(recording));
}

// The end of a recorded or replayed run, as soon as its last frame is done: the final state's hash is
// printed, and written with the recording or compared with the recorded one.
int FinishTape(GameRun& run) {
  RunTape& tape = *run.tape;
  run.engine->input().SetAppliedEventObserver(nullptr);
  const uint64_t hash = StateHash(*run.memoryStore);
  std::printf("final state hash: %s\n", HashText(hash).c_str());
  std::fflush(stdout);
  Recording& data = tape.Data();
  if (tape.Recording()) {
    data.frames = run.frame;
    data.hash = hash;
    std::ofstream out(run.options.recordFile, std::ios::trunc);
    out << FormatRecording(data);
    out.close();
    if (!out) {
      Console::LogError("Cannot write the recording " + run.options.recordFile);
      return 1;
    }
    Console::Log("Recorded " + std::to_string(run.frame) + " frames and " + std::to_string(data.events.size()) +
                 " inputs in " + run.options.recordFile);
    return 0;
  }
  if (run.diverged) return 1;
  if (run.frame != data.frames) {
    Console::LogError("replay diverged: the run ended at frame " + std::to_string(run.frame) + ", the recording at " +
                      std::to_string(data.frames));
    return 1;
  }
  if (hash != data.hash) {
    Console::LogError("replay diverged: final state hash " + HashText(hash) + ", the recording says " +
                      HashText(data.hash));
    return 1;
  }
  Console::Log("Replay matches the recording (" + std::to_string(data.frames) + " frames)");
  return 0;
}
}  // namespace

int RunGame(const AppOptions& givenOptions) {
  auto* run = new GameRun(givenOptions);
#ifndef __EMSCRIPTEN__
  std::unique_ptr<GameRun> owner(run);
#endif
  const AppOptions& options = run->options;
  Console::SetVerbose(options.verbose);
  if (!options.recordFile.empty() || !options.replayFile.empty()) {
    std::string why;
    run->tape = OpenTape(run->options, why);
    if (!run->tape) {
      Console::LogError(why);
      return 2;
    }
  }
  RunTape* tape = run->tape.get();
  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (tape) {
    // A recorded run starts as a new player, in memory, in a folder of its own, on a clock that starts at the
    // recorded instant and runs with the game's own time, with dates in UTC: everything that seeds the run
    // is in the recording, and the player's own data is neither read nor changed.
    std::string folder = (std::filesystem::temp_directory_path() / "spirebound-run-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
      Console::LogError("Cannot make a folder for the recorded run in " +
                        std::filesystem::temp_directory_path().string());
      return 2;
    }
    run->scratchDir = dataDir = folder;
    setenv("TZ", "UTC0", 1);
    tzset();
    run->memoryStore = std::make_unique<MemoryPrefStore>();
    PlayerPrefs::SetStore(run->memoryStore.get());
    const int64_t start = tape->Data().clockStart;
    run->clock = std::make_unique<CheatClock>(
        run->memoryStore.get(),
        [run, start] {
          return DateTime(start + static_cast<int64_t>(run->gameSeconds.load() * DateTime::TicksPerSecond),
                          DateTimeKind::Utc);
        },
        [run] { return run->gameSeconds.load(); });
  } else {
    // The data folder and the store come first: the clock keeps its trusted time there.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Console::LogError("Cannot create the data folder " + dataDir + ": " + ec.message());
    run->store = SqlitePrefStore::Open(dataDir + "/prefs.db");
    if (run->store) PlayerPrefs::SetStore(run->store.get());
    run->clock = std::make_unique<CheatClock>(run->store.get());
  }
  CheatClock& clock = *run->clock;
  CheatClock::SetGlobal(&clock);

  uint64_t seed = options.seedGiven
                      ? options.seed
                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Global().Seed(seed);

  OutsideServices::SetDataFolder(dataDir);
  if (!options.gameServicesUrl.empty()) RestClient::SetBaseUrl(options.gameServicesUrl);

  int exitCode = 0;
  {
    run->engine = std::make_unique<Engine>();
    Engine& engine = *run->engine;
    OutsideServices::Start(engine.assets());
    AdNetworks::Start(engine.assets());
    // Without a player to tap the close button (headless, or the bot playing), adverts watch themselves to
    // the end.
    if (tape ? tape->Data().autoCloseAdverts : options.headless || options.game.autoplay > 0)
      AdNetworks::SetAutoClose(true);
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::Create(options.headless, 540, 960, "Spirebound");
    if (!renderer) {
      Console::LogError(options.headless ? "Cannot start the offscreen renderer"
                                         : "Cannot open a window; try --headless, or run under xvfb-run");
      exitCode = 1;
    } else {
      SdlRenderer* raw = renderer.get();
#ifdef __EMSCRIPTEN__
      webRenderer = raw;
      webEngine = &engine;
#endif
      engine.SetRenderer(std::move(renderer));
      engine.SetEventPump([run, raw] {
        PumpWindow(*raw, run->engine->input(), *run->engine, run->events, run->tape.get(), run->frame);
      });
      if (tape && tape->Recording()) {
        tape->Data().screen = engine.ScreenSize();
        engine.input().SetAppliedEventObserver([run](const InputState::QueuedEvent& e) {
          run->tape->Note(run->frame, KindOf(e.type), e.position, e.key);
        });
      }
      if (tape && tape->Replaying()) engine.SetScreenSize(tape->Data().screen);
      engine.SetDrawEveryFrame(!options.headless);
      // The loading screen's pictures are read on a thread of their own while the rest starts up, so that
      // the first frame need not decode them (headless runs draw no first frame).
      if (!options.headless)
        for (const char* document : {"ui/Loading", "scenes/Startup"})
          for (const std::string& picture : engine.assets().PictureNames(document)) raw->Prefetch(picture);

      RegisterAllComponents();
      RegisterScenes(engine);
      AdNetworks::Attach(engine);
      engine.input().SetPointerBlockedQuery([] { return AdOverlay::IsCovering(); });
      StartAudio(options.headless);
      // The outside services live for the whole run, across scene loads.
      if (auto services = Template::Load("prefabs/Services")) SceneObject::DontDestroyOnLoad(services->Instantiate());
      SetGameOptions(options.game);
#ifdef __EMSCRIPTEN__
      // The page reads the game's state from here (its tests tap and drag by it).
      SceneObject* probe = SceneObject::Create("PageProbe");
      probe->AddComponent<PageProbe>();
      SceneObject::DontDestroyOnLoad(probe);
#endif
      if (!options.game.screenshotDir.empty() && !options.game.layoutCheck) {
        SceneObject* recorder = SceneObject::Create("ScreenshotRecorder");
        recorder->AddComponent<ScreenshotRecorder>()->folder = options.game.screenshotDir;
        SceneObject::DontDestroyOnLoad(recorder);
      }
      // A level asked for on the command line skips the loading and home screens.
      engine.LoadSceneNow(options.game.level > 0 || options.game.layoutCheck ? "GameplayScene" : "StartupScene");
      if (!options.attributionFile.empty() && !OutsideServices::DeliverAttributionFile(options.attributionFile))
        exitCode = 1;

      using clk = std::chrono::steady_clock;
      run->last = clk::now();
      RunFrameLoop([run]() -> bool {
        Engine& engine = *run->engine;
        const AppOptions& options = run->options;
        if (engine.QuitRequested()) return false;
        ++run->frame;
        RunTape* tape = run->tape.get();
        bool lastFrame = (options.frames > 0 && run->frame >= options.frames) ||
                         (tape && tape->Replaying() && run->frame >= tape->Data().frames);
        if (lastFrame && !options.screenshot.empty()) engine.RequestDraw();
        // Headless, recorded and replayed runs step by the same fixed time, so that a replay is exact.
        float dt = 1.0f / 60.0f;
        if (!options.headless && !tape) {
          auto now = clk::now();
          dt = std::chrono::duration<float>(now - run->last).count();
          run->last = now;
          if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, breakpoint) is not a leap in game time
          if (dt < 0.0005f) dt = 0.0005f;
        }
        OutsideWorker::RunDueOnMainThread();
        engine.Tick(dt);
        run->gameSeconds = engine.time().unscaledTime;
        if (tape) {
          std::string why;
          if (!tape->Check(run->frame, *run->memoryStore, why)) {
            Console::LogError(why);
            run->diverged = true;
            return false;
          }
        }
        if (lastFrame) return false;
#ifndef __EMSCRIPTEN__
        // In a window frames come at 60 a second: a still screen presents nothing and the software
        // renderer has no vsync, so nothing else may pace the loop (with vsync this waits for nothing). In
        // the browser the page's frame callback paces the frames.
        if (!options.headless) std::this_thread::sleep_until(run->last + std::chrono::microseconds(16667));
#endif
        return true;
      });
      if (tape) exitCode = FinishTape(*run);
      // A headless run goes faster than the outside services answer (they take real time): before the end,
      // give requests on their way and the analytics start a few real seconds to land, so nothing that was
      // measured is lost.
      for (int i = 0; i < 300; ++i) {
        bool settled = HttpClient::Global().InFlight() == 0 && GameAnalytics::isFirebaseInitialized();
        if (settled) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.Tick(1.0f / 60.0f);
      }
      HttpClient::Global().CancelAll();
      if (exitCode == 0) exitCode = GameplayExitCode();
      if (!options.screenshot.empty()) {
        // The run may have ended by itself (a bot done, a quit) on a frame that drew nothing headless: the
        // picture is of the state the run ended in.
        engine.renderer()->DrawFrame(engine);
        if (!engine.renderer()->SaveScreenshot(options.screenshot)) exitCode = 1;
      }
      StopAudio();
      AdNetworks::Detach();
    }
    OutsideServices::Shutdown();
    run->engine.reset();
  }
  clock.Persist();
  // The clock and the store are about to go; nothing reads them through the context after this.
  CheatClock::SetGlobal(nullptr);
  PlayerPrefs::SetStore(nullptr);
  if (!run->scratchDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(run->scratchDir, ec);
  }
  return exitCode;
}
