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
constexpr float kShrunkLabelGap = 0.14f;
constexpr float kLabelLift = 0.2f;
constexpr float kSideMargin = 0.16f;
constexpr float kFootRoom = 0.05f;
constexpr float kLabelOverhang = 0.5f;
// Figures are never scaled below this share of their size: a floor that still cannot hold them is a level
// the layout check reports.
constexpr float kSmallestFigure = 0.45f;

struct Box {
  float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
  bool Empty() const { return left > right; }
};

// The box of every sprite drawn for the entity (its weapon and shadow too), in world units.
Box FigureBox(const TowerEntityController* e) {
  std::vector<SpriteRenderer*> parts;
  e->gameObject()->GetComponentsInChildren(parts);
  Box b;
  for (SpriteRenderer* p : parts) {
    if (!p->enabled() || !p->gameObject()->activeInHierarchy() || p->sprite().empty() || p->color.a <= 0) continue;
    Vec2 c[4];
    p->WorldCorners(c);
    for (const Vec2& v : c) {
      b.left = std::min(b.left, v.x);
      b.right = std::max(b.right, v.x);
      b.low = std::min(b.low, v.y);
      b.high = std::max(b.high, v.y);
    }
  }
  return b;
}

// The label's width in world units: measured by the renderer when there is one, else by a plain estimate.
float LabelWidth(const TextRenderer* text, float fontSize) {
  if (Renderer* r = text->engine().renderer()) {
    TextStyle style;
    style.pixelSize = fontSize * 100;
    style.outlinePx = text->outlineWidth * 100;
    return r->MeasureText(text->text, style).x / 100;
  }
  return fontSize * 0.62f * static_cast<float>(text->text.size()) + 2 * text->outlineWidth;
}
}  // namespace

Rect FloorControllerVorn::LabelBounds(const TextRenderer* text) {
  const float scale = std::fabs(text->transform().lossyScale().y);
  const float width = LabelWidth(text, text->fontSize) * scale;
  const float height = kLabelRow * scale * text->fontSize / kAuthoredLabelFont;
  const Vec3 at = text->transform().position();
  return {at.x - width / 2, at.y - height / 2, width, height};
}

void FloorControllerVorn::ArrangeEntities(float roomHeight) {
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
    float x, width;
  };
  std::vector<Label> labels;
  for (TowerEntityController* e : entities)
    if (e->valueText && e->valueText->gameObject()->activeSelf() && !e->valueText->text.empty())
      labels.push_back({e, 0, 0});
  // Two rows when a neighbour's label would touch at the authored size.
  bool twoRows = false;
  for (Label& l : labels) {
    l.width = LabelWidth(l.owner->valueText, l.owner->labelHomeFontSize);
    l.x = l.owner->transform().position().x + l.owner->labelHome.x;
  }
  for (size_t i = 1; i < labels.size(); ++i)
    if (labels[i].x - labels[i - 1].x < (labels[i].width + labels[i - 1].width) / 2 + kLabelGap) twoRows = true;
  const float labelBand = kLabelRow * (twoRows ? 2 : 1);
  // A figure's head may reach a little into the air under its label.
  const float figureRoom = roomHeight - labelBand - kLabelLift + kLabelLift / 2;

  // Each figure scaled to fit the room, then the whole line moved in from the wall together (each one on
  // its own would close up on its neighbour; only a line wider than the wall needs that at its ends), and
  // each lifted out of the floorboard.
  float figuresTop = base.y;
  Box line;
  std::vector<Box> boxes;
  for (TowerEntityController* e : entities) {
    Box b = FigureBox(e);
    if (!b.Empty()) {
      const Vec3 at = e->transform().position();
      const float height = b.high - at.y;
      const float width = b.right - b.left;
      const float wallRoom = wallRight - wallLeft - 2 * kSideMargin;
      float scale = 1;
      if (height > figureRoom && height > 0) scale = figureRoom / height;
      if (width > wallRoom && width > 0) scale = std::min(scale, wallRoom / width);
      scale = std::max(scale, kSmallestFigure);
      if (scale < 1) {
        e->transform().SetLocalScale({scale, scale, scale});
        b = {at.x + (b.left - at.x) * scale, at.x + (b.right - at.x) * scale, at.y + (b.low - at.y) * scale,
             at.y + (b.high - at.y) * scale};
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
    Box& b = boxes[i];
    if (b.Empty()) continue;
    const Vec3 at = e->transform().position();
    // Up out of the floorboard (an item's picture hangs a little under its point).
    const float rise = b.low < base.y - kFootRoom ? base.y - kFootRoom - b.low : 0;
    // A line wider than the wall: the figures at its ends are moved in on their own.
    float own = shift;
    if (b.right + own > wallRight - kSideMargin) own = wallRight - kSideMargin - b.right;
    if (b.left + own < wallLeft + kSideMargin) own = wallLeft + kSideMargin - b.left;
    if (own != 0 || rise != 0) e->transform().SetPosition({at.x + own, at.y + rise, at.z});
    figuresTop = std::max(figuresTop, b.high + rise);
  }

  // The label rows: just over the tallest figure, never into the floor above.
  const float top = base.y + roomHeight - kLabelRow / 2;
  const float lower = std::min(figuresTop + kLabelLift, top - (twoRows ? kLabelRow : 0));
  for (size_t i = 0; i < labels.size(); ++i) {
    TowerEntityController* e = labels[i].owner;
    TextRenderer* text = e->valueText;
    const float scale = e->transform().localScale().y;
    const float y = twoRows && i % 2 == 1 ? lower + kLabelRow : lower;
    // The label keeps its size when its figure is scaled down, and stays over the figure's middle.
    text->transform().SetLocalScale({1 / scale, 1 / scale, 1});
    const Vec3 owner = e->transform().position();
    labels[i].x = owner.x + e->labelHome.x * scale;
    text->transform().SetPosition({labels[i].x, y, text->transform().position().z});
  }
  // Labels of a row stand two slots apart with two rows, one with one: a label too wide for the room
  // between its row neighbours (or the wall and a little beyond it) is made smaller.
  const size_t step = twoRows ? 2 : 1;
  for (size_t i = 0; i < labels.size(); ++i) {
    const float x = labels[i].x;
    // The outer labels may reach a little past the wall, over the air beside the tower.
    // (Not on a narrow floor: a row's floors stand almost wall to wall.)
    float room = 2 * std::min(x - wallLeft, wallRight - x) + (compact ? 0 : 2 * kLabelOverhang);
    if (i >= step) room = std::min(room, 2 * (x - labels[i - step].x - labels[i - step].width / 2 - kShrunkLabelGap));
    if (i + step < labels.size()) room = std::min(room, (labels[i + step].x - x) - kShrunkLabelGap);  // an even share
    TowerEntityController* e = labels[i].owner;
    float font = e->labelHomeFontSize;
    if (labels[i].width > room && room > 0) {
      font *= room / labels[i].width;
      labels[i].width = room;
    }
    e->valueText->fontSize = font;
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
