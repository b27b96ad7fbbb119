#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "battle/CameraController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/LevelSimulator.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/TowerEntityController.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/StaticDataManagerVorn.h"
#include "screens/BaseUIMenu.h"
#include "screens/CanvasManager.h"
#include "screens/UIConfigVorn.h"

namespace layoutcheck {
namespace {
// A number whose font is smaller than this (pixels per em on the 960-pixel-tall screen) cannot be read on
// a phone at arm's length.
constexpr float kSmallestReadablePixels = 13;

std::string Where(const Rect& r) {
  char text[80];
  std::snprintf(text, sizeof text, " [%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.w, r.h);
  return text;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

std::vector<std::string> LabelFaults(const std::vector<LabelBox>& labels, float width, float top, float bottom) {
  std::vector<std::string> faults;
  for (const LabelBox& l : labels) {
    const Rect& r = l.box;
    if (r.x < 0 || r.x + r.w > width) faults.push_back("label \"" + l.name + "\" is cut off by the screen's side");
    if (r.y < top) faults.push_back("label \"" + l.name + "\" is hidden under the top bar");
    if (r.y + r.h > bottom) faults.push_back("label \"" + l.name + "\" is hidden under the bottom buttons");
    if (l.em < kSmallestReadablePixels) faults.push_back("label \"" + l.name + "\" is too small to read");
  }
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (Overlap(labels[i].box, labels[j].box))
        faults.push_back("labels \"" + labels[i].name + "\" and \"" + labels[j].name + "\" overlap" +
                         Where(labels[i].box) + Where(labels[j].box));
  return faults;
}
}  // namespace layoutcheck

namespace {
int& LastCheckFaults() {
  static int faults = -1;
  return faults;
}

// A floor's room in the world: the wall's width and from the floorboard up to where the floor above stands.
struct Room {
  float left, right, bottom, top;
};
// Figures stand on the floorboard and may rest their feet a little into it.
constexpr float kFootTolerance = 0.12f;
constexpr float kSideTolerance = 0.02f;

// The screen's free band: below every part of the gameplay screen's top bar and above its bottom buttons.
struct Band {
  float top = 0;
  float bottom = 0;
};
Band FreeBand(float screenHeight) {
  Band band{0, screenHeight};
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas) return band;
  auto it = canvas->LoadedUI.find(UIConfigVorn::GameplayMenu);
  if (it == canvas->LoadedUI.end() || !it->second) return band;
  SceneObject* root = it->second->gameObject();
  auto extent = [&](const char* part, bool lower) {
    SceneObject* node = root->FindRecursive(part);
    if (!node || !node->activeInHierarchy()) return;
    std::vector<RectTransform*> rects;
    node->GetComponentsInChildren(rects);
    for (RectTransform* r : rects) {
      if (r->gameObject() == node || !r->gameObject()->activeInHierarchy()) continue;
      // The designer's level-jump field is not part of the player's screen.
      bool designer = false;
      for (const SceneObject* o = r->gameObject(); o && o != node; o = o->parent())
        if (o->name() == "Jump") designer = true;
      if (designer) continue;
      const Rect s = r->ScreenRect();
      if (s.h <= 0 || s.w <= 0 || s.h > screenHeight * 0.4f) continue;
      if (lower)
        band.bottom = std::min(band.bottom, s.y);
      else
        band.top = std::max(band.top, s.y + s.h);
    }
  };
  extent("Top", false);
  extent("Bottom", true);
  return band;
}
}  // namespace

int LayoutCheck::LastFaults() { return LastCheckFaults(); }

void LayoutCheck::Awake() { LastCheckFaults() = -1; }

void LayoutCheck::Update() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  switch (phase) {
    case Phase::Boot: {
      const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
      StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
      CanvasManager* canvas = CanvasManager::Ins();
      if (!progress || !progress->IsDataLoaded || !game || !data || !canvas || !canvas->IsShown(UIConfigVorn::HomeMenu))
        return;
      if (!database.empty()) {
        std::ifstream in(database);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || root.is_discarded()) {
          std::printf("layoutcheck: cannot read %s\n", database.c_str());
          ++faultCount;
          Finish();
          return;
        }
        data->MapData = MapTowersFromJson(root, database);
      }
      if (levels.empty())
        for (int n = 1; n <= data->LevelCount(); ++n) levels.push_back(n);
      canvas->CloseUI(UIConfigVorn::HomeMenu);
      StartLevel();
      return;
    }
    case Phase::Loading:
      CloseCovers();
      if (!game || !game->IsPlayingGame) {
        if (++waitFrames > 60 * 30) {
          std::printf("level %d: never became playable\n", levels[levelIndex]);
          ++faultCount;
          ++levelIndex;
          StartLevel();
        }
        return;
      }
      phase = Phase::Settling;
      quietFrames = 0;
      waitFrames = 0;
      return;
    case Phase::Settling: {
      CloseCovers();
      if (!Settled()) {
        quietFrames = 0;
        if (++waitFrames > 60 * 60) {
          std::printf("level %d: never settled after drop %zu\n", levels[levelIndex], dropIndex);
          ++faultCount;
          ++levelIndex;
          StartLevel();
        }
        return;
      }
      // Floors slide and grow for half a second after the hero is free again.
      if (++quietFrames < 45) return;
      const std::string moment = dropIndex == 0 ? "at the start" : "after drop " + std::to_string(dropIndex);
      if (!looked) {
        looked = true;
        Look(moment);
        // The picture is drawn at the end of this frame and saved on the next, before the drop.
        if (!pictures.empty() && engine().renderer()) {
          engine().RequestDraw();
          return;
        }
      } else if (!pictures.empty() && engine().renderer()) {
        std::filesystem::create_directories(pictures);
        std::string name = "level" + std::to_string(levels[levelIndex]) + "-" + moment + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        engine().renderer()->SaveScreenshot((std::filesystem::path(pictures) / name).string());
      }
      looked = false;
      if (dropIndex >= drops.size() || game->Outcome() != LevelOutcome::None) {
        ++levelIndex;
        StartLevel();
        return;
      }
      const auto [tower, floor] = drops[dropIndex++];
      FloorControllerVorn* target = nullptr;
      if (tower < static_cast<int>(game->entityFloors.size())) {
        const auto& floors = game->entityFloors[static_cast<size_t>(tower)];
        if (floor < static_cast<int>(floors.size())) target = floors[static_cast<size_t>(floor)];
      }
      if (!target || !game->player) {
        std::printf("level %d: drop %d:%d has no floor\n", levels[levelIndex], tower, floor);
        ++faultCount;
        ++levelIndex;
        StartLevel();
        return;
      }
      game->player->DropFloor(target);
      quietFrames = 0;
      waitFrames = 0;
      return;
    }
    case Phase::Done:
      return;
  }
}

void LayoutCheck::StartLevel() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  if (levelIndex >= levels.size() || !game || !data) {
    Finish();
    return;
  }
  const int number = levels[levelIndex];
  const InforMapVorn* record = data->GetLevel(number);
  drops = record ? LevelSimulator::Solve(*record) : std::vector<LevelSimulator::Drop>{};
  dropIndex = 0;
  looked = false;
  waitFrames = 0;
  quietFrames = 0;
  ++levelsSeen;
  phase = Phase::Loading;
  game->JumpLevel(number);
}

bool LayoutCheck::Settled() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game || !game->player) return false;
  if (game->cameraController && game->cameraController->IsMoving()) return false;
  // A level that has ended stays as it is: the last look is at the winning moment's scene.
  if (game->Outcome() != LevelOutcome::None) return true;
  return game->player->IsWaitingForInput();
}

// The offers and the weapon choice stand over a level until answered; the check looks at the battle itself.
void LayoutCheck::CloseCovers() {
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas) return;
  for (const std::string* name :
       {&UIConfigVorn::SelectWeapon, &UIConfigVorn::AskToPlayBonusPopup, &UIConfigVorn::AskToPlayHardPopup})
    if (canvas->IsShown(*name)) canvas->CloseUI(*name);
}

void LayoutCheck::Look(const std::string& moment) {
  GameControllerVorn* game = GameControllerVorn::Ins();
  Camera* camera = game && game->cameraController ? game->cameraController->camera() : nullptr;
  if (!game || !camera) return;
  // A won level's scene belongs to its finish, not to the layout of play.
  if (game->Outcome() == LevelOutcome::Won) return;
  const Vec2 screen = camera->ScreenSize();
  const float ppu = camera->PixelsPerUnit();
  const Band band = FreeBand(screen.y);
  Renderer* renderer = engine().renderer();

  std::vector<layoutcheck::LabelBox> labels;
  auto addLabel = [&](const TextRenderer* text, const std::string& owner) {
    if (!text || !text->enabled() || !text->gameObject()->activeInHierarchy() || text->text.empty() ||
        text->color.a <= 0)
      return;
    const float scale = std::fabs(text->transform().lossyScale().y);
    TextStyle style;
    style.pixelSize = text->fontSize * ppu * scale;
    style.outlinePx = text->outlineWidth * ppu * scale;
    Vec2 size = renderer ? renderer->MeasureText(text->text, style)
                         : Vec2{style.pixelSize * 0.6f * static_cast<float>(text->text.size()), style.pixelSize};
    const Vec3 at = camera->WorldToScreenPoint(text->transform().position());
    const float pivotX = text->alignment == TextAlign::Left ? 0.0f : text->alignment == TextAlign::Right ? 1.0f : 0.5f;
    labels.push_back(
        {owner + " " + text->text, Rect{at.x - size.x * pivotX, at.y - size.y / 2, size.x, size.y}, style.pixelSize});
  };

  std::vector<std::string> faults;
  const int tower = game->CurrentTower();
  if (tower >= 0 && tower < static_cast<int>(game->entityFloors.size())) {
    int floorNumber = 0;
    for (FloorControllerVorn* floor : game->entityFloors[static_cast<size_t>(tower)]) {
      ++floorNumber;
      if (!floor->IsActivated) continue;
      const bool bossFloor = floor->CurrentData().IsBoss;
      std::vector<SpriteRenderer*> wallSprites;
      if (floor->wall) floor->wall->GetComponentsInChildren(wallSprites);
      Room room{0, 0, 0, 0};
      bool hasRoom = false;
      if (!wallSprites.empty()) {
        Vec2 c[4];
        wallSprites.front()->WorldCorners(c);
        const Vec3 base = floor->transform().position();
        room = {std::min(c[0].x, c[3].x), std::max(c[1].x, c[2].x), base.y, base.y + 2.075f};
        hasRoom = true;
      }
      for (TowerEntityController* e : floor->entities) {
        const std::string owner = "floor " + std::to_string(floorNumber) + " " + e->gameObject()->name();
        addLabel(e->valueText, owner);
        if (!hasRoom || bossFloor || !e->gameObject()->activeInHierarchy()) continue;
        std::vector<SpriteRenderer*> parts;
        e->gameObject()->GetComponentsInChildren(parts);
        // The figure's box: every part drawn, weapons included.
        float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
        for (SpriteRenderer* p : parts) {
          if (!p->enabled() || !p->gameObject()->activeInHierarchy() || p->sprite().empty() || p->color.a <= 0)
            continue;
          Vec2 c[4];
          p->WorldCorners(c);
          for (const Vec2& v : c) {
            lo = std::min(lo, v.y);
            hi = std::max(hi, v.y);
            left = std::min(left, v.x);
            right = std::max(right, v.x);
          }
        }
        if (lo > hi) continue;
        std::string where;
        if (left < room.left - kSideTolerance || right > room.right + kSideTolerance) where = "out of its floor's side";
        if (hi > room.top) where = "into the floor above";
        if (lo < room.bottom - kFootTolerance) where = "through its floorboard";
        if (!where.empty()) {
          char box[160];
          std::snprintf(box, sizeof box, " (box x %.2f..%.2f y %.2f..%.2f, floor x %.2f..%.2f y %.2f..%.2f)", left,
                        right, lo, hi, room.left, room.right, room.bottom, room.top);
          faults.push_back("figure " + owner + " reaches " + where + box);
        }
      }
    }
  }
  if (game->player && game->player->isAlive) addLabel(game->player->playerHPText, "hero");
  if (std::getenv("LAYOUTCHECK_DEBUG")) std::printf("  band %.0f..%.0f of %.0f\n", band.top, band.bottom, screen.y);
  if (std::getenv("LAYOUTCHECK_DEBUG"))
    for (const auto& l : labels)
      std::printf("  %s %.0f,%.0f %.0fx%.0f, %.0f px\n", l.name.c_str(), l.box.x, l.box.y, l.box.w, l.box.h, l.em);
  for (const std::string& f : layoutcheck::LabelFaults(labels, screen.x, band.top, band.bottom)) faults.push_back(f);
  // One line per fault; a figure's part is named once.
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  for (const std::string& f : faults) std::printf("level %d %s: %s\n", levels[levelIndex], moment.c_str(), f.c_str());
  faultCount += static_cast<int>(faults.size());
}

void LayoutCheck::Finish() {
  phase = Phase::Done;
  LastCheckFaults() = faultCount;
  std::printf("layoutcheck: %d level(s) checked, %d fault(s)\n", levelsSeen, faultCount);
  std::fflush(stdout);
  engine().RequestQuit();
}
