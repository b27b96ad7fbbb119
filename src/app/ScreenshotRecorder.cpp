#include "app/ScreenshotRecorder.h"

#include <cstdio>
#include <filesystem>

#include "battle/GameControllerVorn.h"
#include "platform/base/Console.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/BaseUIMenu.h"
#include "screens/CanvasManager.h"

void ScreenshotRecorder::Queue(const std::string& label, double delay, bool managedScreen) {
  pending.push_back({label, engine().time().unscaledTime + delay, managedScreen});
}

void ScreenshotRecorder::WatchScreens() {
  std::vector<BaseUIMenu*> screens;
  if (CanvasManager* manager = CanvasManager::Ins()) {
    for (const auto& [name, ui] : manager->LoadedUI) {
      bool shown = manager->IsShown(name);
      bool& before = wasShown[name];
      if (shown && !before) Queue(name, settleSeconds, true);
      before = shown;
    }
    return;
  }
  // Before the screen manager exists (the start-up scene) the loading screen stands on its own.
  engine().FindObjectsOfType(screens);
  for (BaseUIMenu* ui : screens) {
    const std::string& name = ui->gameObject()->name();
    bool& before = wasShown[name];
    if (!before) Queue(name, settleSeconds, false);
    before = true;
  }
}

void ScreenshotRecorder::WatchOutcome() {
  const GameControllerVorn* game = GameControllerVorn::Ins();
  int outcome = game ? static_cast<int>(game->Outcome()) : 0;
  if (outcome != lastOutcome && outcome != static_cast<int>(LevelOutcome::None)) {
    const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    bool won = outcome == static_cast<int>(LevelOutcome::Won);
    // A win has already moved the stored level on.
    int level = progress ? progress->CurLevel() - (won ? 1 : 0) : 0;
    Queue("level" + std::to_string(level) + (won ? "-win" : "-loss"), 0, false);
    // A boss level's finish goes on after the win: the beaten boss is pictured lying, before the win screen.
    if (won && game->curMap.MapType == MapType::Boss) Queue("level" + std::to_string(level) + "-boss-down", 1.2, false);
  }
  lastOutcome = outcome;
}

void ScreenshotRecorder::Update() {
  Renderer* renderer = engine().renderer();
  if (!renderer) return;
  // The frame asked for last time has been drawn by now.
  if (!drawnLabel.empty()) {
    if (counter == 0) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (ec) Console::LogError("Cannot create the screenshot folder " + folder + ": " + ec.message());
    }
    char name[32];
    std::snprintf(name, sizeof name, "%03d-", ++counter);
    std::string path = (std::filesystem::path(folder) / (name + drawnLabel + ".png")).string();
    if (renderer->SaveScreenshot(path))
      written.push_back(path);
    else
      Console::LogError("Cannot save the screenshot " + path);
    drawnLabel.clear();
  }
  const double now = engine().time().unscaledTime;
  WatchScreens();
  WatchOutcome();
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].due > now) continue;
    // A screen that closed before it settled is not worth a picture of whatever came next.
    CanvasManager* manager = CanvasManager::Ins();
    if (pending[i].managedScreen && (!manager || !manager->IsShown(pending[i].label))) {
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i--));
      continue;
    }
    drawnLabel = pending[i].label;
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    engine().RequestDraw();
    break;  // one picture a frame
  }
}
