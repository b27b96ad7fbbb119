#include "app/GameplayScene.h"

#include "ads/AdLog.h"
#include "app/Autoplay.h"
#include "app/LayoutCheck.h"
#include "battle/BattleRegistration.h"
#include "battle/GameControllerVorn.h"
#include "castle/CastleRegistration.h"
#include "core/AudioManager.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreensRegistration.h"
#include "screens/UIConfigVorn.h"
#include "ui/GameplayUIControllerVorn.h"
#include "ui/UIRegistration.h"

namespace {
// The options of the run, kept in its game context.
GameOptions& Options() { return GameContext::Current().Get<GameOptions>(); }

// --level N: once the game data is in and the home screen is up, plays level N straight away, as the
// home screen's Play button would.
class StartLevelDirector : public Component {
 public:
  int level = 0;

 protected:
  void Update() override {
    const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    GameControllerVorn* game = GameControllerVorn::Ins();
    CanvasManager* canvas = CanvasManager::Ins();
    if (!progress || !progress->IsDataLoaded || !game || !canvas || !canvas->IsShown(UIConfigVorn::HomeMenu)) return;
    DynamicDataManagerVorn::Ins()->SetCurLevel(level);
    game->LoadNewLevel([] {
      if (CanvasManager* c = CanvasManager::Ins()) c->CloseUI(UIConfigVorn::HomeMenu);
    });
    SceneObject::Destroy(gameObject());
  }
};
}  // namespace

void RegisterGameplayComponents() {
  RegisterScreenComponents();
  RegisterBattleComponents();
  RegisterCastleComponents();
  RegisterUIComponents();
  ComponentRegistry::Register<AutoplayBot>("AutoplayBot");
}

void SetGameOptions(const GameOptions& options) {
  Options() = options;
  GameplayUIControllerVorn::State().showDeveloperTools = options.dev;
  AdLog::DrawOnScreen(options.dev);
}

int GameplayExitCode() {
  if (const int faults = LayoutCheck::LastFaults(); faults >= 0) return faults > 0 ? 1 : 0;
  const AutoplayBot* bot = AutoplayBot::Last();
  return bot ? bot->ExitCode() : 0;
}

void RegisterGameplayScene(Engine& engine) {
  engine.RegisterScene("GameplayScene", [](Scene&) {
    // The audio manager keeps itself across scene loads: it is a root of its own.
    if (!AudioManager::Ins())
      if (auto audio = Template::Load("prefabs/AudioManager")) audio->Instantiate();
    auto scene = Template::Load("scenes/Gameplay");
    if (!scene) {
      Console::LogError("The gameplay scene template is missing");
      return;
    }
    scene->Instantiate();
    if (Options().layoutCheck) {
      auto* check = SceneObject::Create("LayoutCheck")->AddComponent<LayoutCheck>();
      if (Options().level > 0) check->levels.push_back(Options().level);
      check->database = Options().levelData;
      check->SkipParts(Options().layoutCheckSkip);
      check->pictures = Options().screenshotDir;
      Options().level = 0;
      return;
    }
    // The level is asked for once: a later load of the scene starts at the stored level.
    if (Options().level > 0) {
      SceneObject::Create("StartLevel")->AddComponent<StartLevelDirector>()->level = Options().level;
      Options().level = 0;
    }
    if (Options().autoplay > 0) {
      SceneObject* botObject = SceneObject::Create("Autoplay");
      botObject->AddComponent<AutoplayBot>()->levelsToPlay = Options().autoplay;
    }
  });
}

void RegisterStartupScene(Engine& engine) {
  engine.RegisterScene("StartupScene", [](Scene&) {
    auto scene = Template::Load("scenes/Startup");
    if (!scene) {
      Console::LogError("The start-up scene template is missing");
      return;
    }
    scene->Instantiate();
  });
}
