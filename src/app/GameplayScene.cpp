#include "app/GameplayScene.h"

#include "app/Autoplay.h"
#include "app/LevelShell.h"
#include "battle/BattleRegistration.h"
#include "core/AudioManager.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "ui/UIRegistration.h"

namespace {
GameOptions& Options() {
  static GameOptions options;
  return options;
}
}  // namespace

void RegisterGameplayComponents() {
  RegisterBattleComponents();
  RegisterUIComponents();
  ComponentRegistry::Register<AutoplayBot>("AutoplayBot");
}

void SetGameOptions(const GameOptions& options) { Options() = options; }

int GameplayExitCode() {
  const AutoplayBot* bot = AutoplayBot::Last();
  return bot ? bot->ExitCode() : 0;
}

void RegisterGameplayScene(Engine& engine) {
  engine.RegisterScene("GameplayScene", [](Scene&) {
    LevelShell::RegisterScreens();
    LevelShell::SetStartLevel(Options().level);
    // The audio manager keeps itself across scene loads: it is a root of its own.
    if (!AudioManager::Ins())
      if (auto audio = Template::Load("prefabs/AudioManager")) audio->Instantiate();
    auto scene = Template::Load("scenes/Gameplay");
    if (!scene) {
      Console::LogError("The gameplay scene template is missing");
      return;
    }
    scene->Instantiate();
    if (Options().autoplay > 0) {
      SceneObject* botObject = SceneObject::Create("Autoplay");
      botObject->AddComponent<AutoplayBot>()->levelsToPlay = Options().autoplay;
    }
  });
}
