#include "battle/FloorControllerVorn.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "battle/BattleEffect.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

void FloorControllerVorn::ReadFields(const Fields& fields) {
  RecylableObjectController::ReadFields(fields);
  fields.Read("entityPos", slotPaths);
}

void FloorControllerVorn::Awake() {
  if (!resolved) {
    resolved = true;
    SceneObject* self = gameObject();
    colliderTower = self->GetComponent<BoxCollider2D>();
    if (!colliderTower) colliderTower = self->GetComponentInChildren<BoxCollider2D>(true);
    entityPos.clear();
    // Looked up before any entity stands on the floor, so the names cannot match an entity's parts.
    for (const std::string& p : slotPaths)
      if (SceneObject* slot = self->FindRecursive(p)) entityPos.push_back(slot);
    Chain = self->FindRecursive("Chain");
    BodyChoose = self->FindRecursive("BodyChoose");
    roof = self->FindRecursive("Roof");
    wall = self->FindRecursive("Wall");
    body = self->FindOrNull("Body");
    if (SceneObject* fx = self->FindRecursive("UnlockFx")) particle = fx->GetComponent<BattleEffect>();
    if (colliderTower) wideColliderSize = colliderTower->size;
  }
  // A floor starts without its highlight.
  if (BodyChoose) BodyChoose->SetActive(false);
}

Vec3 FloorControllerVorn::FirstPosition() const {
  return entityPos.empty() ? transform().position() : entityPos.front()->transform().position();
}

void FloorControllerVorn::OnInit(const TowerBodyDataVorn& record, int towerIndex) {
  currentData = record;
  IsActivated = true;
  IsAttackAll = record.AttackAll;
  disapearTween.Kill();
  transform().SetLocalScale({1, 1, 1});
  TowerIndex = towerIndex;
  TurnOn();
  IsLocked = record.IsLocked;
  if (Chain) Chain->SetActive(IsLocked);
  if (BodyChoose) BodyChoose->SetActive(false);
  entities.clear();
}

void FloorControllerVorn::AddEntity(TowerEntityController* entity, int totalEntity) {
  if (!entity) return;
  int slots = SlotCount();
  int slot = slots + static_cast<int>(entities.size()) - totalEntity;
  if (slots > 0 && (slot < 0 || slot >= slots)) {
    // More records than slots is an authoring error: keep the entity on the floor at the nearest slot.
    Console::LogError("Floor holds " + std::to_string(totalEntity) + " entities but has " + std::to_string(slots) +
                      " slots");
    slot = slot < 0 ? 0 : slots - 1;
  }
  if (slots > 0) entity->transform().SetPosition(entityPos[static_cast<size_t>(slot)]->transform().position());
  entities.push_back(entity);
}

TowerEntityController* FloorControllerVorn::PickFirstEnemy() const {
  return entities.empty() ? nullptr : entities.front();
}

TowerEntityController* FloorControllerVorn::DequeueFirstEnemy() {
  if (entities.empty()) return nullptr;
  TowerEntityController* first = entities.front();
  entities.pop_front();
  // An emptied floor can no longer be chosen; its chain stays as it was.
  if (entities.empty()) IsLocked = true;
  return first;
}

namespace {
// The label band: one row of labels is this tall (in world units at the authored font), with this much air
// between neighbours and above the figures.
constexpr float kLabelRow = 0.68f;
// The font size the templates give the floors' labels, which kLabelRow is measured at.
constexpr float kAuthoredLabelFont = 0.38f;
constexpr float kLabelGap = 0.09f;
// Text drawn small rounds to whole pixels and its outline never gets thinner than one: labels made smaller
// keep more air between them.
constexpr float kShrunkLabelGap = 0.11f;
constexpr float kLabelLift = 0.2f;
constexpr float kSideMargin = 0.16f;
constexpr float kFootRoom = 0.05f;
// How far a label may stand past its wall (the towers of a row stand a tenth apart), and how far from over
// its own figure a label of a single row may be moved before a second row reads better.
constexpr float kLabelOverhang = 0.02f;
// The smallest a power label is drawn on the 960-pixel-tall screen: under about 13 pixels a number cannot
// be read on a phone at arm's length (a hair over, so that float rounding never takes it under).
constexpr float kSmallestLabelPixels = 13.1f;
constexpr float kLabelDrift = 0.12f;
// Between a floor's two rows of labels.
constexpr float kRowAir = 0.04f;
// Text is laid out a little wider than measured: at another zoom it rounds to other whole pixels.
constexpr float kWidthMargin = 1.03f;
// Figures are never scaled below this share of their size: a floor that still cannot hold them is a level
// the layout check reports.
constexpr float kSmallestFigure = 0.45f;

// The label's width in world units: measured by the renderer when there is one, else by a plain estimate.
float LabelWidth(const TextRenderer* text, float fontSize, float pixelsPerUnit = 100) {
  if (Renderer* r = text->engine().renderer()) {
    TextStyle style;
    style.pixelSize = fontSize * pixelsPerUnit;
    style.outlinePx = text->outlineWidth * pixelsPerUnit;
    return r->MeasureText(text->text, style).x / pixelsPerUnit;
  }
  return fontSize * 0.62f * static_cast<float>(text->text.size()) + 2 * text->outlineWidth;
}

float LabelHeight(const TextRenderer* text, float fontSize, float pixelsPerUnit = 100) {
  if (Renderer* r = text->engine().renderer()) {
    TextStyle style;
    style.pixelSize = fontSize * pixelsPerUnit;
    style.outlinePx = text->outlineWidth * pixelsPerUnit;
    return r->MeasureText(text->text, style).y / pixelsPerUnit;
  }
  return fontSize * 1.2f + 2 * text->outlineWidth;
}
}  // namespace

Rect FloorControllerVorn::LabelBounds(const TextRenderer* text) {
  const float scale = std::fabs(text->transform().lossyScale().y);
  const float width = LabelWidth(text, text->fontSize) * scale;
  const float height = LabelHeight(text, text->fontSize) * scale;
  const Vec3 at = text->transform().position();
  return {at.x - width / 2, at.y - height / 2, width, height};
}

Rect FloorControllerVorn::LabelBounds(const TextRenderer* text, float pixelsPerUnit) {
  Renderer* r = text->engine().renderer();
  if (!r || pixelsPerUnit <= 0) return LabelBounds(text);
  const float scale = std::fabs(text->transform().lossyScale().y);
  TextStyle style;
  style.pixelSize = text->fontSize * scale * pixelsPerUnit;
  style.outlinePx = text->outlineWidth * scale * pixelsPerUnit;
  const Vec2 size = r->MeasureText(text->text, style) / pixelsPerUnit;
  const Vec3 at = text->transform().position();
  return {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
}

bool FloorControllerVorn::RiseIsClear(Vec2 size, float rise, Vec2 c, const std::vector<Rect>& others) {
  // A little air all round: text drawn small rounds to whole pixels.
  constexpr float kAir = 0.05f;
  const Rect path{c.x - size.x / 2 - kAir, c.y - size.y / 2 - kAir, size.x + 2 * kAir, size.y + rise + 2 * kAir};
  for (const Rect& r : others)
    if (r.x < path.x + path.w && path.x < r.x + r.w && r.y < path.y + path.h && path.y < r.y + r.h) return false;
  return true;
}

Vec2 FloorControllerVorn::ClearRiseStart(Vec2 size, float rise, const std::vector<Vec2>& starts,
                                         const std::vector<Rect>& others) {
  for (const Vec2& c : starts)
    if (RiseIsClear(size, rise, c, others)) return c;
  return starts.empty() ? Vec2{} : starts.front();
}

namespace {
// One row of labels laid out over its figures: each label as near over its own figure as the row allows,
// the row kept between `left` and `right` with `gap` between neighbours. Labels that would touch are
// pushed apart together, as little as they must (a run of touching labels stands centred on its figures).
// Answers whether the row fits between the bounds; when it does not, the row is centred on them.
bool PlaceRow(const std::vector<float>& anchors, const std::vector<float>& widths, float left, float right, float gap,
              std::vector<float>& centres) {
  struct Run {
    size_t first, last;
    float width;   // from the first label's left edge to the last one's right edge
    float wanted;  // sum over the run of (anchor − offset of the label's centre from the run's left edge)
    float start;
  };
  std::vector<Run> runs;
  const float span = right - left;
  auto settle = [&](Run& r) {
    const float n = static_cast<float>(r.last - r.first + 1);
    r.start = r.width > span ? left + (span - r.width) / 2 : std::clamp(r.wanted / n, left, right - r.width);
  };
  for (size_t i = 0; i < anchors.size(); ++i) {
    Run r{i, i, widths[i], anchors[i] - widths[i] / 2, 0};
    settle(r);
    runs.push_back(r);
    // Merge with the run before while the two would touch.
    while (runs.size() > 1) {
      Run& a = runs[runs.size() - 2];
      Run& b = runs.back();
      if (a.start + a.width + gap <= b.start) break;
      const float offset = a.width + gap;
      a.wanted += b.wanted - offset * static_cast<float>(b.last - b.first + 1);
      a.width = offset + b.width;
      a.last = b.last;
      runs.pop_back();
      settle(runs.back());
    }
  }
  centres.assign(anchors.size(), 0);
  bool fits = true;
  for (const Run& r : runs) {
    if (r.width > span + 1e-4f) fits = false;
    float x = r.start;
    for (size_t i = r.first; i <= r.last; ++i) {
      centres[i] = x + widths[i] / 2;
      x += widths[i] + gap;
    }
  }
  return fits;
}
}  // namespace

void FloorControllerVorn::ArrangeEntities(float roomHeight, float pixelsPerUnit, float playPixelsPerUnit) {
  // Text is measured as it is drawn at the widest zoom the floor is seen at (small text rounds to whole
  // pixels, so it is not simply the large text made smaller).
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  const float smallestFont = pixelsPerUnit > 0 ? kSmallestLabelPixels / pixelsPerUnit : 0;
  if (entities.empty()) return;
  const Vec3 base = transform().position();
  float wallLeft = base.x - 1.45f, wallRight = base.x + 1.45f;
  if (wall)
    if (auto* sprite = wall->GetComponent<SpriteRenderer>()) {
      Vec2 c[4];
      sprite->WorldCorners(c);
      wallLeft = std::min(c[0].x, c[3].x);
      wallRight = std::max(c[1].x, c[2].x);
    }
  // Labels shown, in slot order (the queue runs left to right).
  struct Label {
    TowerEntityController* owner;
    float anchor = 0;
  };
  std::vector<Label> labels;
  for (TowerEntityController* e : entities)
    if (e->valueText && e->valueText->gameObject()->activeSelf() && !e->valueText->text.empty())
      labels.push_back({e, e->transform().position().x + e->labelHome.x});
  // The labels stay over their own floor: a hair past the wall at most, so that they never run into the
  // labels of the tower beside it (a narrow floor of a row stands wall to wall with the next).
  const float overhang = compact ? 0.0f : kLabelOverhang;
  const float left = wallLeft - overhang, right = wallRight + overhang;

  // The text size: the authored one, never smaller on screen than a phone can show readably at the zoom the
  // tower is framed at; made smaller only to make room, and never under that smallest size.
  float authored = 0;
  for (const Label& l : labels) authored = std::max(authored, l.owner->labelHomeFontSize);
  const float largest = std::max(authored, smallestFont);
  // The labels of one row (bit i of `upper` set: label i stands in the upper row), in slot order.
  auto rowOf = [&](unsigned upper, bool top) {
    std::vector<size_t> members;
    for (size_t i = 0; i < labels.size(); ++i)
      if (((upper >> i) & 1u) == static_cast<unsigned>(top)) members.push_back(i);
    return members;
  };
  // Labels that overflow their floor even at the smallest size stand as close as they can: their text at
  // its own width and the plain gap between them, so that they reach as little as they must past the wall.
  bool tight = false;
  auto gapAt = [&](float font) { return font < authored - 1e-4f && !tight ? kShrunkLabelGap : kLabelGap; };
  // Lays out one row: where each of its labels stands, how far the row is wider than the floor, and how far
  // its labels stand from over their figures.
  struct RowPlan {
    std::vector<float> centres;
    float overflow = 0, drift = 0;
  };
  auto planRow = [&](const std::vector<size_t>& members, float font) {
    RowPlan plan;
    std::vector<float> anchors, widths;
    float total = 0;
    for (size_t i : members) {
      anchors.push_back(labels[i].anchor);
      widths.push_back(LabelWidth(labels[i].owner->valueText, font, ppu) * (tight ? 1.0f : kWidthMargin));
      total += widths.back();
    }
    if (!members.empty()) total += gapAt(font) * static_cast<float>(members.size() - 1);
    PlaceRow(anchors, widths, left, right, gapAt(font), plan.centres);
    plan.overflow = std::max(0.0f, total - (right - left));
    for (size_t k = 0; k < anchors.size(); ++k)
      plan.drift = std::max(plan.drift, std::fabs(plan.centres[k] - anchors[k]));
    return plan;
  };
  // Of the ways to share the labels between two rows (each row keeping its labels in slot order), the one
  // that fits best, then keeps its labels nearest over their figures.
  const unsigned ways = labels.size() < 8 ? 1u << labels.size() : 0;
  auto bestSplit = [&](float font, float& overflow) {
    unsigned best = 0;
    float bestOverflow = 1e9f, bestDrift = 1e9f;
    for (unsigned upper = 1; upper + 1 < ways; ++upper) {
      const RowPlan low = planRow(rowOf(upper, false), font), high = planRow(rowOf(upper, true), font);
      const float over = std::max(low.overflow, high.overflow);
      const float drift = std::max(low.drift, high.drift);
      if (over < bestOverflow - 1e-4f || (over < bestOverflow + 1e-4f && drift < bestDrift - 1e-4f)) {
        best = upper;
        bestOverflow = over;
        bestDrift = drift;
      }
    }
    overflow = bestOverflow;
    return best;
  };
  // One row when the labels fit side by side, each still over its own figure; else two rows, and smaller
  // text only when even two rows leave no room.
  float font = largest;
  unsigned upper = 0;
  {
    const RowPlan one = planRow(rowOf(0, false), font);
    const bool split = (one.overflow > 0 || one.drift > kLabelDrift) && ways >= 4;
    for (int attempt = 0; attempt < 8; ++attempt) {
      float overflow = planRow(rowOf(0, false), font).overflow;
      if (split) upper = bestSplit(font, overflow);
      if (overflow <= 0 || font <= smallestFont + 1e-4f) break;
      const float room = right - left;
      font = std::max(smallestFont, font * room / (room + overflow) * 0.995f);
    }
    // Still no room: smaller, as long as it reads while its tower is played (seen beside the tower before,
    // zoomed further out, it is then drawn a little under the smallest size).
    const float playSmallest = playPixelsPerUnit > ppu ? kSmallestLabelPixels / playPixelsPerUnit : smallestFont;
    for (int attempt = 0; attempt < 8 && playSmallest < smallestFont; ++attempt) {
      float overflow = planRow(rowOf(0, false), font).overflow;
      if (split) upper = bestSplit(font, overflow);
      if (overflow <= 0 || font <= playSmallest + 1e-4f) break;
      const float room = right - left;
      font = std::max(playSmallest, font * room / (room + overflow) * 0.995f);
    }
  }
  {
    float overflow = planRow(rowOf(0, false), font).overflow;
    if (upper != 0) {
      overflow = std::max(planRow(rowOf(upper, false), font).overflow, planRow(rowOf(upper, true), font).overflow);
    }
    tight = overflow > 0;
  }
  const int rows = upper == 0 ? 1 : 2;
  // A row is as tall as its text drawn (its outline keeps its width when the text is made smaller).
  float rowHeight = kLabelRow * font / kAuthoredLabelFont;
  for (const Label& l : labels) rowHeight = std::max(rowHeight, LabelHeight(l.owner->valueText, font, ppu) + kRowAir);
  const float labelBand = rowHeight * static_cast<float>(rows);
  // A figure's head may reach a little into the air under its label.
  const float figureRoom = roomHeight - labelBand - kLabelLift + kLabelLift / 2;

  // Each figure scaled to fit the room, then the whole line moved in from the wall together (each one on
  // its own would close up on its neighbour; only a line wider than the wall needs that at its ends), and
  // each lifted out of the floorboard.
  float figuresTop = base.y;
  DrawnBounds line;
  std::vector<DrawnBounds> boxes;
  for (TowerEntityController* e : entities) {
    DrawnBounds b = DrawnBoundsOf(*e->gameObject());
    if (!b.Empty()) {
      const Vec3 at = e->transform().position();
      const float height = b.top - at.y;
      const float width = b.right - b.left;
      const float wallRoom = wallRight - wallLeft - 2 * kSideMargin;
      float scale = 1;
      if (height > figureRoom && height > 0) scale = figureRoom / height;
      if (width > wallRoom && width > 0) scale = std::min(scale, wallRoom / width);
      scale = std::max(scale, kSmallestFigure);
      if (scale < 1) {
        e->transform().SetLocalScale({scale, scale, scale});
        b = {at.x + (b.left - at.x) * scale, at.x + (b.right - at.x) * scale, at.y + (b.bottom - at.y) * scale,
             at.y + (b.top - at.y) * scale};
      }
      line.left = std::min(line.left, b.left);
      line.right = std::max(line.right, b.right);
    }
    boxes.push_back(b);
  }
  float shift = 0;
  if (!line.Empty()) {
    if (line.right > wallRight - kSideMargin) shift = wallRight - kSideMargin - line.right;
    if (line.left + shift < wallLeft + kSideMargin) shift = wallLeft + kSideMargin - line.left;
  }
  for (size_t i = 0; i < entities.size(); ++i) {
    TowerEntityController* e = entities[i];
    DrawnBounds& b = boxes[i];
    if (b.Empty()) continue;
    const Vec3 at = e->transform().position();
    // Up out of the floorboard (an item's picture hangs a little under its point).
    const float rise = b.bottom < base.y - kFootRoom ? base.y - kFootRoom - b.bottom : 0;
    // A line wider than the wall: the figures at its ends are moved in on their own.
    float own = shift;
    if (b.right + own > wallRight - kSideMargin) own = wallRight - kSideMargin - b.right;
    if (b.left + own < wallLeft + kSideMargin) own = wallLeft + kSideMargin - b.left;
    if (own != 0 || rise != 0) e->transform().SetPosition({at.x + own, at.y + rise, at.z});
    figuresTop = std::max(figuresTop, b.top + rise);
  }

  // The label rows: just over the tallest figure, never into the floor above; each row laid out over the
  // figures where they stand now.
  for (Label& l : labels)
    l.anchor = l.owner->transform().position().x + l.owner->labelHome.x * l.owner->transform().localScale().x;
  const float top = base.y + roomHeight - rowHeight / 2;
  const float lower = std::min(figuresTop + kLabelLift * font / kAuthoredLabelFont, top - (rows == 2 ? rowHeight : 0));
  for (bool top : {false, true}) {
    const std::vector<size_t> members = rowOf(upper, top);
    const RowPlan plan = planRow(members, font);
    for (size_t k = 0; k < members.size(); ++k) {
      TowerEntityController* e = labels[members[k]].owner;
      TextRenderer* text = e->valueText;
      const float scale = e->transform().localScale().y;
      // The label keeps its size when its figure is scaled down.
      text->transform().SetLocalScale({1 / scale, 1 / scale, 1});
      text->fontSize = font;
      const float y = top ? lower + rowHeight : lower;
      text->transform().SetPosition({plan.centres[k], y, text->transform().position().z});
    }
  }
}

void FloorControllerVorn::Select(bool isSelect) {
  if (BodyChoose) BodyChoose->SetActive(isSelect);
}

void FloorControllerVorn::Unlock() {
  PlayEffect(particle);
  IsLocked = false;
  if (Chain) Chain->SetActive(false);
}

void FloorControllerVorn::Lock() {
  IsLocked = true;
  if (Chain) Chain->SetActive(true);
}

void FloorControllerVorn::TurnOff() {
  if (colliderTower) colliderTower->SetEnabled(false);
}

void FloorControllerVorn::TurnOn() {
  if (colliderTower) colliderTower->SetEnabled(true);
}

void FloorControllerVorn::Disapear() {
  IsActivated = false;
  disapearTween.Kill();
  disapearTween = DOScale(gameObject(), 0.0f, 0.5f);
}

void FloorControllerVorn::ActiveRoof(bool isActive) {
  if (roof) roof->SetActive(isActive);
  if (wall) wall->SetActive(true);
}

void FloorControllerVorn::SetCompact(bool isCompact) {
  compact = isCompact;
  if (body) body->transform().SetLocalScale({compact ? compactScale : 1.0f, 1, 1});
  if (colliderTower) colliderTower->size = {wideColliderSize.x * (compact ? compactScale : 1.0f), wideColliderSize.y};
}

void FloorControllerVorn::TurnOffWall() {
  if (wall) wall->SetActive(false);
  // A roof does not stand on walls that are gone: left behind, it lay about the broken scene.
  if (roof) roof->SetActive(false);
}
