/*
 * Plays each requested level through a known winning sequence of drops and measures the labels and
 * figures on screen between drops, printing and counting every fault. Update drives the phases:
 * Boot waits for the data and the home screen, StartLevel loads a level and solves it, and
 * Settling waits for stillness, calls Look and makes the next drop, with NextRun choosing what
 * follows. LateUpdate meanwhile watches the popping numbers in the frames between drops. ScreenBox
 * turns a text into a pixel box, and the layoutcheck functions judge those boxes. Finish publishes
 * the fault count through a static value that outlives the component, then asks the engine to
 * quit.
 */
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
#include "battle/presentation/FloatingNumber.h"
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

// The corner and size are rounded to whole pixels, so two boxes that overlap by a fraction of a
// pixel can be printed as if they only touched.
std::string Where(const Rect& r) {
  char text[80];
  std::snprintf(text, sizeof text, " [%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.w, r.h);
  return text;
}

// One decimal is kept, so a font of 12.96 px is reported as too small yet printed as 13.0 px.
std::string Size(float em) {
  char text[32];
  std::snprintf(text, sizeof text, " (%.1f px)", em);
  return text;
}

// The comparisons are strict, so boxes that share an edge do not overlap: one from x 0 to 10 and
// one starting at x 10 pass, while one starting at x 9 is a hit if the rows cross too.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

// The strict judgement, used for the tower in play and the hero. One label can earn several lines,
// for instance cut off at the side and too small. Lying exactly on a limit passes: on a
// 540-pixel-wide screen a label at x 500 may be 40 wide but not 41.
std::vector<std::string> LabelFaults(const std::vector<LabelBox>& labels, float width, float top, float bottom) {
  std::vector<std::string> faults;
  for (const LabelBox& l : labels) {
    const Rect& r = l.box;
    if (r.x < 0 || r.x + r.w > width) faults.push_back("label \"" + l.name + "\" is cut off by the screen's side");
    if (r.y < top) faults.push_back("label \"" + l.name + "\" is hidden under the top bar");
    if (r.y + r.h > bottom) faults.push_back("label \"" + l.name + "\" is hidden under the bottom buttons");
    if (l.em < kSmallestReadablePixels) faults.push_back("label \"" + l.name + "\" is too small to read" + Size(l.em));
  }
  // Starting j after i compares each pair once and never a label with itself, so an overlap gives
  // a single line.
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (Overlap(labels[i].box, labels[j].box))
        faults.push_back("labels \"" + labels[i].name + "\" and \"" + labels[j].name + "\" overlap" +
                         Where(labels[i].box) + Where(labels[j].box));
  return faults;
}

// The lenient judgement for neighbouring towers: leaving the band or crossing the screen's side is
// no fault here. Labels in `shown` are not compared with one another, since LabelFaults does that.
std::vector<std::string> OtherLabelFaults(const std::vector<LabelBox>& shown, const std::vector<LabelBox>& others,
                                          float width, float top, float bottom) {
  std::vector<std::string> faults;
  // `inView` needs some part of the box inside the band, `wholly` needs all of it. With x -20 and
  // width 30, ten pixels show, so the label is tested for overlaps but its font size is not
  // judged.
  auto inView = [&](const Rect& r) { return r.x + r.w > 0 && r.x < width && r.y + r.h > top && r.y < bottom; };
  auto wholly = [&](const Rect& r) { return r.x >= 0 && r.x + r.w <= width && r.y >= top && r.y + r.h <= bottom; };
  for (size_t i = 0; i < others.size(); ++i) {
    const LabelBox& l = others[i];
    if (!inView(l.box)) continue;
    if (wholly(l.box) && l.em < kSmallestReadablePixels)
      faults.push_back("label \"" + l.name + "\" is too small to read" + Size(l.em));
    for (const LabelBox& s : shown)
      if (Overlap(l.box, s.box))
        faults.push_back("labels \"" + s.name + "\" and \"" + l.name + "\" overlap" + Where(s.box) + Where(l.box));
    // Both labels of a pair must be in view, so two that collide wholly outside the band are not
    // reported.
    for (size_t j = i + 1; j < others.size(); ++j)
      if (inView(others[j].box) && Overlap(l.box, others[j].box))
        faults.push_back("labels \"" + l.name + "\" and \"" + others[j].name + "\" overlap" + Where(l.box) +
                         Where(others[j].box));
  }
  return faults;
}
}  // namespace layoutcheck

namespace {
// A function-local static, so the result can still be read by GameplayExitCode when the component
// no longer exists. It holds -1 until Finish stores a count, and that value is how a caller tells
// "no result" from "no faults".
int& LastCheckFaults() {
  static int faults = -1;
  return faults;
}

// A floor's room in the world: the wall's width and from the floorboard up to where the floor above stands.
struct Room {
  // World units with y growing upward, so `top` is the larger value, unlike in Band.
  float left, right, bottom, top;
};
// Figures stand on the floorboard and may rest their feet a little into it.
constexpr float kFootTolerance = 0.12f;
constexpr float kSideTolerance = 0.02f;

// A label may stand this far past its floor's wall (the towers of a row stand a tenth apart), and a boss's
// label this far above or below the top of his figure.
constexpr float kLabelSideTolerance = 0.06f;
constexpr float kBossLabelReach = 1.5f;

// The screen's free band: below every part of the gameplay screen's top bar and above its bottom buttons.
struct Band {
  // Screen pixels with y growing downward, so `top` is the smaller value.
  float top = 0;
  float bottom = 0;
};
// Starts with the whole screen as the free band and narrows it by what is really drawn. Without a
// canvas or a loaded gameplay screen the whole height stays free, so labels are then held only to
// the screen's edges.
Band FreeBand(float screenHeight) {
  Band band{0, screenHeight};
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas) return band;
  auto it = canvas->LoadedUI.find(UIConfigVorn::GameplayMenu);
  if (it == canvas->LoadedUI.end() || !it->second) return band;
  SceneObject* root = it->second->gameObject();
  // Looks at the visible descendants of a named part, not at the part's own rectangle. For the
  // upper part the lowest edge counts: pieces ending at y 80 and y 110 give a band top of 110. For
  // the lower part the highest edge counts.
  auto extent = [&](const char* part, bool lower) {
    SceneObject* node = root->FindRecursive(part);
    if (!node || !node->activeInHierarchy()) return;
    std::vector<RectTransform*> rects;
    node->GetComponentsInChildren(rects);
    for (RectTransform* r : rects) {
      if (r->gameObject() == node || !r->gameObject()->activeInHierarchy()) continue;
      // The designer's level-jump field is not part of the player's screen.
      bool designer = false;
      // Walks up the parents as far as the part itself, so everything nested under "Jump" is left
      // out along with it.
      for (const SceneObject* o = r->gameObject(); o && o != node; o = o->parent())
        if (o->name() == "Jump") designer = true;
      if (designer) continue;
      const Rect s = r->ScreenRect();
      // Empty rectangles say nothing about the bar, and one taller than 0.4 of the screen (over
      // 384 pixels on a height of 960) would eat up much of the band if it were taken as a piece
      // of it.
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

// Names must match exactly: "walls,,loss" skips two parts because empty entries are dropped, but "
// loss" with a leading space counts as unknown. Unknown names are only stored here; Update prints
// and counts them in its Boot phase, so call this before the first update.
void LayoutCheck::SkipParts(const std::string& list) {
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, ',');) {
    if (part.empty()) continue;
    if (part == "walls" || part == "beside" || part == "loss" || part == "popping")
      skipped.insert(part);
    else
      unknownParts.push_back(part);
  }
}

// Clears the result of an earlier check in the same process, so LastFaults cannot return a stale
// count while this one is still running.
void LayoutCheck::Awake() { LastCheckFaults() = -1; }

void LayoutCheck::Update() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  switch (phase) {
    case Phase::Boot: {
      for (const std::string& part : unknownParts) {
        std::printf("layoutcheck: no part of the check is called \"%s\"\n", part.c_str());
        ++faultCount;
      }
      // Boot runs again each frame until the game is ready; emptying the list keeps each unknown
      // name from being printed and counted more than once.
      unknownParts.clear();
      const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
      StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
      CanvasManager* canvas = CanvasManager::Ins();
      if (!progress || !progress->IsDataLoaded || !game || !data || !canvas || !canvas->IsShown(UIConfigVorn::HomeMenu))
        return;
      // The replacement goes in before the level numbers are listed and before the first level
      // starts. Parsing runs with exceptions off, so bad JSON comes back as a discarded value. An
      // unreadable or malformed file ends the run with a fault instead of quietly checking the
      // shipped levels.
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
        // Gives up after 1800 frames of waiting, so one level that will not load cannot hang the
        // whole run. Clearing lossRun matters: StartLevel must treat the next level as a fresh
        // one, counting it and emptying floatingSeen.
        if (++waitFrames > 60 * 30) {
          std::printf("level %d: never became playable\n", levels[levelIndex]);
          ++faultCount;
          lossRun = false;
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
      // The two counters work differently. quietFrames has to reach 45 in an unbroken row, so any
      // movement sets it back to zero, while waitFrames adds up all unsettled frames since the
      // last drop and abandons the level after 3600.
      if (!Settled()) {
        quietFrames = 0;
        if (++waitFrames > 60 * 60) {
          std::printf("level %d: never settled after drop %zu\n", levels[levelIndex], dropIndex);
          ++faultCount;
          lossRun = false;
          ++levelIndex;
          StartLevel();
        }
        return;
      }
      // Floors slide and grow for half a second after the hero is free again.
      if (++quietFrames < 45) return;
      const std::string moment = lossRun          ? "at the loss"
                                 : dropIndex == 0 ? "at the start"
                                                  : "after drop " + std::to_string(dropIndex);
      // The losing run starts from the start already looked at.
      if (lossRun && dropIndex == 0) {
      } else if (!looked) {
        // `looked` splits the work over two frames when pictures are wanted: this frame looks and
        // requests a draw, and the next one takes the branch below, saves the picture and goes on
        // to the drop. Without pictures the drop follows in the same frame.
        looked = true;
        Look(moment);
        // The picture is drawn at the end of this frame and saved on the next, before the drop.
        if (!pictures.empty() && engine().renderer()) {
          engine().RequestDraw();
          return;
        }
      } else if (!pictures.empty() && engine().renderer()) {
        std::filesystem::create_directories(pictures);
        // Spaces become hyphens, so the moment "after drop 3" of level 12 is saved as
        // level12-after-drop-3.png.
        std::string name = "level" + std::to_string(levels[levelIndex]) + "-" + moment + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        engine().renderer()->SaveScreenshot((std::filesystem::path(pictures) / name).string());
      }
      // Reset before the next drop so that the following settled moment gets a look of its own.
      looked = false;
      // A decided level ends the run even if planned drops remain, since there is no play left to
      // make them in.
      if (dropIndex >= drops.size() || game->Outcome() != LevelOutcome::None) {
        NextRun();
        return;
      }
      // The pair holds zero-based indexes: {1, 2} is the third floor of the second tower. The
      // index moves on before the drop is made, so the first drop is already number 1 in messages
      // and in LateUpdate's test.
      const auto [tower, floor] = drops[dropIndex++];
      FloorControllerVorn* target = nullptr;
      if (tower < static_cast<int>(game->entityFloors.size())) {
        const auto& floors = game->entityFloors[static_cast<size_t>(tower)];
        if (floor < static_cast<int>(floors.size())) target = floors[static_cast<size_t>(floor)];
      }
      // The solver's plan and the scene built from the same level disagree here, so the remaining
      // drops would mean nothing; the level is reported and left, its losing run included.
      if (!target || !game->player) {
        std::printf("level %d: drop %d:%d has no floor\n", levels[levelIndex], tower, floor);
        ++faultCount;
        lossRun = false;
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

// Popping numbers are looked at once everything has moved in the frame, as it is drawn.
void LayoutCheck::LateUpdate() {
  // Runs in every frame after a drop, not just the settled ones, because a popping number may be
  // gone by the time Look is called. Before the first drop there is nothing to watch.
  if (phase == Phase::Settling && dropIndex > 0 && Checks("popping")) LookAtFloatingNumbers();
}

// After the winning drops, the level is played again from the start with a drop that loses at once, if it
// has one: the moment the hero is beaten is looked at too.
void LayoutCheck::NextRun() {
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  const InforMapVorn* record = data && levelIndex < levels.size() ? data->GetLevel(levels[levelIndex]) : nullptr;
  if (!lossRun && record && Checks("loss")) {
    const LevelSimulator sim(*record);
    const LevelSimulator::State start = sim.Start();
    // Only the opening position is searched, and the first legal drop that loses from there is
    // taken. A level without one goes straight on to the next level.
    for (const LevelSimulator::Drop& d : sim.LegalDrops(start))
      if (sim.Apply(start, d).outcome == LevelSimulator::Outcome::Lost) {
        // The order matters. lossRun is set first because StartLevel reads it to avoid counting
        // the level twice and to keep floatingSeen; `drops` is replaced afterwards because
        // StartLevel fills it with the winning solution.
        lossRun = true;
        StartLevel();
        drops = {d};
        return;
      }
  }
  lossRun = false;
  ++levelIndex;
  StartLevel();
}

// A number popping up over the hero or a figure, while it can still be read, must not cover another number.
void LayoutCheck::LookAtFloatingNumbers() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  Camera* camera = game && game->cameraController ? game->cameraController->camera() : nullptr;
  if (!camera || levelIndex >= levels.size()) return;
  // A picture asked for in an earlier frame has been drawn by now, so it is saved before this
  // frame's numbers are examined.
  if (!pendingPicture.empty()) {
    std::filesystem::create_directories(pictures);
    engine().renderer()->SaveScreenshot((std::filesystem::path(pictures) / pendingPicture).string());
    pendingPicture.clear();
  }
  std::vector<FloatingNumber*> numbers;
  engine().FindObjectsOfType(numbers);
  std::vector<layoutcheck::LabelBox> popping;
  for (FloatingNumber* n : numbers) {
    const TextRenderer* t = n->text();
    // A number that has faded below half opacity is treated as no longer readable, so whatever it
    // covers from then on is not a fault.
    if (!t || !t->enabled() || !t->gameObject()->activeInHierarchy() || t->text.empty() || t->color.a < 0.5f) continue;
    popping.push_back(ScreenBox(*camera, t, n->gameObject()->name()));
  }
  if (popping.empty()) return;
  std::vector<layoutcheck::LabelBox> labels;
  // Labels on activated floors of all towers are gathered, not only those in play; the ones beside
  // get a "tower N" prefix, counted from 1, so that a message says where the label stands.
  const int tower = game->CurrentTower();
  for (int t = 0; t < static_cast<int>(game->entityFloors.size()); ++t)
    for (FloorControllerVorn* floor : game->entityFloors[static_cast<size_t>(t)]) {
      if (!floor->IsActivated) continue;
      for (TowerEntityController* e : floor->entities) {
        const TextRenderer* text = e->valueText;
        if (!text || !text->enabled() || !text->gameObject()->activeInHierarchy() || text->text.empty() ||
            text->color.a <= 0)
          continue;
        labels.push_back(ScreenBox(
            *camera, text, (t == tower ? "" : "tower " + std::to_string(t + 1) + " ") + e->gameObject()->name()));
      }
    }
  if (game->player && game->player->playerHPText && game->player->playerHPText->gameObject()->activeInHierarchy())
    labels.push_back(ScreenBox(*camera, game->player->playerHPText, "hero"));
  for (const layoutcheck::LabelBox& p : popping)
    for (const layoutcheck::LabelBox& l : labels) {
      const Rect& a = p.box;
      const Rect& b = l.box;
      if (!(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)) continue;
      // One line for the number and whose label it covers, however many frames it lasts (the hero's own
      // number counts on meanwhile).
      const std::string key = std::to_string(dropIndex) + (lossRun ? "L " : " ") + p.name + " over " + l.owner;
      if (!floatingSeen.insert(key).second) continue;
      const std::string fault = "level " + std::to_string(levels[levelIndex]) + " during drop " +
                                std::to_string(dropIndex) + (lossRun ? " (the loss)" : "") + ": the number \"" +
                                p.name + "\" pops up over \"" + l.name + "\"" + layoutcheck::Where(p.box) +
                                layoutcheck::Where(l.box);
      std::printf("%s\n", fault.c_str());
      ++faultCount;
      // One picture is pending at a time; further faults in the same frame appear in the same
      // image.
      if (!pictures.empty() && engine().renderer() && pendingPicture.empty()) {
        pendingPicture = "level" + std::to_string(levels[levelIndex]) + "-popping-" + std::to_string(dropIndex) +
                         (lossRun ? "-loss" : "") + ".png";
        engine().RequestDraw();
      }
    }
}

// Computes where a text lands on screen, in pixels. The font size scales with both the camera and
// the object: size 0.5 at 60 pixels per unit and scale 1 gives 30 pixels, and that value is also
// what the readability limit is compared with.
layoutcheck::LabelBox LayoutCheck::ScreenBox(const Camera& camera, const TextRenderer* text, const std::string& owner) {
  const float scale = std::fabs(text->transform().lossyScale().y);
  const float ppu = camera.PixelsPerUnit();
  TextStyle style;
  style.pixelSize = text->fontSize * ppu * scale;
  style.outlinePx = text->outlineWidth * ppu * scale;
  Renderer* renderer = engine().renderer();
  // Without a renderer the size is estimated as one line with 0.6 em for each byte of text, so
  // "12" at 30 pixels becomes 36 by 30.
  const Vec2 size = renderer ? renderer->MeasureText(text->text, style)
                             : Vec2{style.pixelSize * 0.6f * static_cast<float>(text->text.size()), style.pixelSize};
  const Vec3 at = camera.WorldToScreenPoint(text->transform().position());
  // The text's position marks its left edge, centre or right edge depending on alignment, and its
  // middle vertically. A text 36 wide at x 100 starts at 100, 82 or 64 respectively.
  const float pivotX = text->alignment == TextAlign::Left ? 0.0f : text->alignment == TextAlign::Right ? 1.0f : 0.5f;
  return {owner + " " + text->text, Rect{at.x - size.x * pivotX, at.y - size.y / 2, size.x, size.y}, owner,
          style.pixelSize};
}

// Callers advance levelIndex and call this without checking the range; running past the last level
// is what ends the check. It resets all per-run state, and a level without a record gets no drops,
// so it is looked at only at its start.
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
  if (!lossRun) floatingSeen.clear();
  dropIndex = 0;
  looked = false;
  waitFrames = 0;
  quietFrames = 0;
  if (!lossRun) ++levelsSeen;
  phase = Phase::Loading;
  game->JumpLevel(number);
}

// The camera is tested before the outcome, so even a finished level has to stop moving. After that
// an ended level counts as settled without asking the player, who may never wait for input again.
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
  // Called on each update while loading and settling, so a cover that opens late is closed too and
  // does not stay over the battle.
  CanvasManager* canvas = CanvasManager::Ins();
  if (!canvas) return;
  for (const std::string* name :
       {&UIConfigVorn::SelectWeapon, &UIConfigVorn::AskToPlayBonusPopup, &UIConfigVorn::AskToPlayHardPopup})
    if (canvas->IsShown(*name)) canvas->CloseUI(*name);
}

// Gathers labels and figures, judges them and prints what it finds. Labels in play and the hero's
// go into `labels` for the strict rules; those of other towers go into `others` for the lenient
// ones. An early return here does not stop Update from saving its picture of the moment.
void LayoutCheck::Look(const std::string& moment) {
  GameControllerVorn* game = GameControllerVorn::Ins();
  Camera* camera = game && game->cameraController ? game->cameraController->camera() : nullptr;
  if (!game || !camera) return;
  // A won level's scene belongs to its finish, not to the layout of play.
  if (game->Outcome() == LevelOutcome::Won) return;
  const Vec2 screen = camera->ScreenSize();
  const Band band = FreeBand(screen.y);

  std::vector<layoutcheck::LabelBox> labels;
  // Accepts a null text and adds nothing for one that is hidden, empty or fully transparent. It
  // returns no result, so callers compare the size of `labels` before and after to learn whether a
  // label was added.
  auto addLabel = [&](const TextRenderer* text, const std::string& owner) {
    if (!text || !text->enabled() || !text->gameObject()->activeInHierarchy() || text->text.empty() ||
        text->color.a <= 0)
      return;
    labels.push_back(ScreenBox(*camera, text, owner));
  };

  std::vector<std::string> faults;
  const int tower = game->CurrentTower();
  std::vector<layoutcheck::LabelBox> others;
  for (int t = 0; t < static_cast<int>(game->entityFloors.size()); ++t) {
    const bool inPlay = t == tower;
    int floorNumber = 0;
    for (FloorControllerVorn* floor : game->entityFloors[static_cast<size_t>(t)]) {
      // Counted before the activation test, so the printed number is the floor's place in its
      // tower even when lower entries are inactive.
      ++floorNumber;
      if (!floor->IsActivated) continue;
      const bool bossFloor = floor->CurrentData().IsBoss;
      const std::string where =
          (inPlay ? "" : "tower " + std::to_string(t + 1) + " ") + "floor " + std::to_string(floorNumber) + " ";
      if (!inPlay) {
        if (!Checks("beside")) continue;
        for (TowerEntityController* e : floor->entities) {
          const size_t before = labels.size();
          addLabel(e->valueText, where + e->gameObject()->name());
          if (labels.size() == before) continue;
          // addLabel always appends to `labels`, so a neighbour's label is moved across at once;
          // left there it would be judged by the strict rules. Reaching this point also proves
          // that valueText is not null, which the boss test below relies on.
          others.push_back(labels.back());
          labels.pop_back();
          if (!bossFloor) continue;
          // The boss's one number, partly in view at the screen's side, is cut in two.
          const Rect& seen = others.back().box;
          if (seen.x + seen.w > 0 && seen.x < screen.x && (seen.x < 0 || seen.x + seen.w > screen.x) &&
              seen.y + seen.h > band.top && seen.y < band.bottom)
            faults.push_back("label \"" + others.back().name + "\" is cut off by the screen's side");
          // The boss's number stands over him, not floating away from his figure.
          const DrawnBounds body = DrawnBoundsOf(*e->gameObject());
          if (body.Empty()) continue;
          // Sideways the number must stay within the drawn figure, and in height within 1.5 units
          // of its top: for a boss whose top is at y 6, anywhere from 4.5 to 7.5.
          const Vec3 at = e->valueText->transform().position();
          if (at.x < body.left || at.x > body.right || at.y < body.top - kBossLabelReach ||
              at.y > body.top + kBossLabelReach)
            faults.push_back("label \"" + others.back().name + "\" stands away from its boss");
        }
        continue;
      }
      std::vector<SpriteRenderer*> wallSprites;
      if (floor->wall) floor->wall->GetComponentsInChildren(wallSprites);
      Room room{0, 0, 0, 0};
      bool hasRoom = false;
      if (!wallSprites.empty()) {
        Vec2 c[4];
        // The first wall sprite alone sets the room's sides, and the floor's own position sets its
        // base. A floor at y 4 gets a room from 4 to 6.075. Without a wall sprite there is no
        // room, and the wall and figure tests are skipped while the labels are still judged.
        wallSprites.front()->WorldCorners(c);
        const Vec3 base = floor->transform().position();
        room = {std::min(c[0].x, c[3].x), std::max(c[1].x, c[2].x), base.y, base.y + 2.075f};
        hasRoom = true;
      }
      for (TowerEntityController* e : floor->entities) {
        const std::string owner = where + e->gameObject()->name();
        const size_t before = labels.size();
        addLabel(e->valueText, owner);
        // Boss floors are exempt from the room limits, but their label has already been collected
        // above and is still checked.
        if (!hasRoom || bossFloor || !e->gameObject()->activeInHierarchy()) continue;
        // A number stands over its own floor, not over the tower beside it.
        if (labels.size() > before && Checks("walls")) {
          const Rect& r = labels.back().box;
          // The wall's sides are converted to pixels so they can be compared with the label's box;
          // only the x of the result is used. With walls at 100 and 200, a label starting at 92
          // and 50 wide is past by 8 pixels, the larger of 8 and -58.
          const float wallLeft = camera->WorldToScreenPoint({room.left - kLabelSideTolerance, 0, 0}).x;
          const float wallRight = camera->WorldToScreenPoint({room.right + kLabelSideTolerance, 0, 0}).x;
          if (r.x < wallLeft || r.x + r.w > wallRight) {
            char by[48];
            std::snprintf(by, sizeof by, " by %.0f px", std::max(wallLeft - r.x, r.x + r.w - wallRight));
            faults.push_back("label \"" + labels.back().name + "\" stands past its floor's wall" + by);
          }
        }
        const DrawnBounds b = DrawnBoundsOf(*e->gameObject());
        if (b.Empty()) continue;
        std::string fault;
        if (b.left < room.left - kSideTolerance || b.right > room.right + kSideTolerance)
          fault = "out of its floor's side";
        // Later tests overwrite earlier ones, so a figure gets one line, with the floorboard
        // winning over the floor above and that over the side. The top has no tolerance; for a
        // floor at y 4 the feet may go down to 3.88.
        if (b.top > room.top) fault = "into the floor above";
        if (b.bottom < room.bottom - kFootTolerance) fault = "through its floorboard";
        if (!fault.empty()) {
          char box[160];
          std::snprintf(box, sizeof box, " (box x %.2f..%.2f y %.2f..%.2f, floor x %.2f..%.2f y %.2f..%.2f)", b.left,
                        b.right, b.bottom, b.top, room.left, room.right, room.bottom, room.top);
          faults.push_back("figure " + owner + " reaches " + fault + box);
        }
      }
    }
  }
  // The hero's number counts while he plays and at the moment he is beaten, beside the one who beat him.
  if (game->player && (game->player->isAlive || game->Outcome() == LevelOutcome::Lost))
    addLabel(game->player->playerHPText, "hero");
  if (std::getenv("LAYOUTCHECK_DEBUG")) std::printf("  band %.0f..%.0f of %.0f\n", band.top, band.bottom, screen.y);
  if (std::getenv("LAYOUTCHECK_DEBUG"))
    for (const auto& l : labels)
      std::printf("  %s %.0f,%.0f %.0fx%.0f, %.0f px\n", l.name.c_str(), l.box.x, l.box.y, l.box.w, l.box.h, l.em);
  for (const std::string& f : layoutcheck::LabelFaults(labels, screen.x, band.top, band.bottom)) faults.push_back(f);
  for (const std::string& f : layoutcheck::OtherLabelFaults(labels, others, screen.x, band.top, band.bottom))
    faults.push_back(f);
  // One line per fault; a figure's part is named once.
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  for (const std::string& f : faults) std::printf("level %d %s: %s\n", levels[levelIndex], moment.c_str(), f.c_str());
  faultCount += static_cast<int>(faults.size());
}

// Sets Done first, so Update and LateUpdate do nothing more in frames that still run before the
// engine stops. The output is flushed before the quit is requested so that the summary is written
// out by then.
void LayoutCheck::Finish() {
  phase = Phase::Done;
  LastCheckFaults() = faultCount;
  std::printf("layoutcheck: %d level(s) checked, %d fault(s)\n", levelsSeen, faultCount);
  std::fflush(stdout);
  engine().RequestQuit();
}
