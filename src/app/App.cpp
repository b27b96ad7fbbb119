#include "app/App.h"

#include "app/AppsFlyersInitializer.h"
#include "app/SDKInitializer.h"

#include "app/GameplayScene.h"
#include "app/PageProbe.h"
#include "app/ScreenshotRecorder.h"
#include "battle/presentation/PresentationRegistration.h"
#include "rewards/RewardsRegistration.h"

#include <cctype>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <chrono>
#include <filesystem>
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

void PumpWindow(Renderer& renderer, InputState& input, Engine& engine, std::vector<WindowEvent>& events) {
  events.clear();
  renderer.PollEvents(events);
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
        break;
      case WindowEvent::Type::Quit:
        engine.RequestQuit();
        break;
      case WindowEvent::Type::TextInput:
        input.QueueTextInput(e.key);
        break;
      case WindowEvent::Type::Background:
        AppStateEventNotifier::Raise(AppState::Background);
        break;
      case WindowEvent::Type::Foreground:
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
  std::unique_ptr<CheatClock> clock;
  std::unique_ptr<Engine> engine;
  std::vector<WindowEvent> events;
  int64_t frame = 0;
  std::chrono::steady_clock::time_point last;
};
}  // namespace

int RunGame(const AppOptions& givenOptions) {
  auto* run = new GameRun(givenOptions);
#ifndef __EMSCRIPTEN__
  std::unique_ptr<GameRun> owner(run);
#endif
  const AppOptions& options = run->options;
  Console::SetVerbose(options.verbose);
  // The data folder and the store come first: the clock keeps its trusted time there.
  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) Console::LogError("Cannot create the data folder " + dataDir + ": " + ec.message());
  run->store = SqlitePrefStore::Open(dataDir + "/prefs.db");
  SqlitePrefStore* store = run->store.get();
  if (store) PlayerPrefs::SetStore(store);
  run->clock = std::make_unique<CheatClock>(store);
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
    if (options.headless || options.game.autoplay > 0) AdNetworks::SetAutoClose(true);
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
      engine.SetEventPump([run, raw] { PumpWindow(*raw, run->engine->input(), *run->engine, run->events); });
      engine.SetDrawEveryFrame(!options.headless);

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
        bool lastFrame = options.frames > 0 && run->frame >= options.frames;
        if (lastFrame && !options.screenshot.empty()) engine.RequestDraw();
        float dt = 1.0f / 60.0f;
        if (!options.headless) {
          auto now = clk::now();
          dt = std::chrono::duration<float>(now - run->last).count();
          run->last = now;
          if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, breakpoint) is not a leap in game time
          if (dt < 0.0005f) dt = 0.0005f;
        }
        OutsideWorker::RunDueOnMainThread();
        engine.Tick(dt);
        if (lastFrame) return false;
#ifndef __EMSCRIPTEN__
        // In a window frames come at 60 a second: a still screen presents nothing and the software
        // renderer has no vsync, so nothing else may pace the loop (with vsync this waits for nothing). In
        // the browser the page's frame callback paces the frames.
        if (!options.headless) std::this_thread::sleep_until(run->last + std::chrono::microseconds(16667));
#endif
        return true;
      });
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
  return exitCode;
}
