#include "battle/FloorControllerVorn.h"

#include <nlohmann/json.hpp>

#include "battle/BattleEffect.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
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

void FloorControllerVorn::SetCompact(bool compact) {
  if (body) body->transform().SetLocalScale({compact ? compactScale : 1.0f, 1, 1});
  if (colliderTower) colliderTower->size = {wideColliderSize.x * (compact ? compactScale : 1.0f), wideColliderSize.y};
}

void FloorControllerVorn::TurnOffWall() {
  if (wall) wall->SetActive(false);
}
