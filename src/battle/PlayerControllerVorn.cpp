#include "battle/PlayerControllerVorn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/BattleEffect.h"
#include "battle/BattleRules.h"
#include "battle/BattleSound.h"
#include "battle/CameraController.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/LevelKinds.h"
#include "battle/TowerEntityController.h"
#include "battle/presentation/AnimationEventTrigger.h"
#include "battle/presentation/HealthTextController.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "battle/presentation/PlayerModel.h"
#include "battle/presentation/RallDog.h"
#include "core/PoolObjectsController.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
constexpr float kNormalModelScale = 12;
// Grown for the boss smash: clearly bigger than the boss, who stands three times the usual size.
constexpr float kSmashModelScale = 48;
const Vec3 kHeroDeathImpulse{0, 50, 50};
// The power label counts from the old power to the new one in this time.
constexpr float kLabelCountSeconds = 0.5f;
// A power of 0 kills this long after it is reached.
constexpr float kDeathDelaySeconds = 1;
// The boss smash: the hero grows in kSmashGrowSeconds and the tower breaks kSmashBreakAt into it.
constexpr float kSmashGrowSeconds = 1;
constexpr float kSmashBreakAt = 0.75f;
// The win clip and pose come this long after the victory starts.
constexpr float kWinPoseDelaySeconds = 1;
// A dragged hero hangs this far below the finger, so that the finger does not hide him.
constexpr float kDragBelowFinger = 0.5f;
// A struck entity reacts 0.2 s into the strike and twice more half a second apart; the strike's sequence
// runs one second past the last reaction.
constexpr float kHitReactions[] = {0.2f, 0.7f, 1.2f};
constexpr float kHitTailSeconds = 1;
// Where the hero stands to strike: this far right of the entity's position, less his interactRange.
constexpr float kStrikeStandOffset = 0.25f;
// The run to the next entity of the floor.
constexpr float kRunSeconds = 0.5f;
// The slide through a sweep floor: this far to the right in this time, each entity passed a step later.
constexpr float kSlideDistance = 0.5f;
constexpr float kSlideSeconds = 0.3f;
constexpr float kSlidePassStepSeconds = 0.1f;

// The label shows the counted value rounded to the nearest integer, halves to the even neighbour.
std::string RoundedLabel(double v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }
}  // namespace

void PlayerControllerVorn::ReadFields(const Fields& fields) {
  authored = fields.Keep();
  fields.Read("interactRange", interactRange);
  fields.Read("timeDelayAnim", timeDelayAnim);
  fields.Read("actionFallbackSeconds", actionFallbackSeconds);
  fields.Read("healthTextTemplate", healthTextTemplate);
  fields.Read("grabDown", grabDown);
  winAudio = fields.Strings("winAudio", winAudio);
  listLoseAudio = fields.Strings("listLoseAudio", listLoseAudio);
  fields.Read("openChest", openChest);
  fields.Read("breakTower", breakTower);
}

void PlayerControllerVorn::Awake() {
  SceneObject* self = gameObject();
  const Fields& f = authored;
  auto child = [&](const char* key, const char* def) -> SceneObject* {
    std::string path = f.String(key, def);
    return path.empty() ? nullptr : self->FindOrNull(path);
  };
  if (SceneObject* o = child("playerHPText", "Power")) playerHPText = o->GetComponent<TextRenderer>();
  if (SceneObject* o = child("textStart", "TextStart")) textStart = &o->transform();
  if (SceneObject* o = child("smokeParticles", "Fx/Smoke")) smokeParticles = o->GetComponent<BattleEffect>();
  if (SceneObject* o = child("playerDieParticles", "Fx/Die")) playerDieParticles = o->GetComponent<BattleEffect>();
  model = child("model", "ModelRoot/Model");
  particleSystems.clear();
  for (const std::string& path : f.Strings("particleSystems"))
    particleSystems.push_back(path.empty() ? nullptr : [&]() -> BattleEffect* {
      SceneObject* o = self->FindOrNull(path);
      return o ? o->GetComponent<BattleEffect>() : nullptr;
    }());
  playerAnimationController = self->GetComponentInChildren<PlayerAnimationController>(true);
  ragDoll = self->GetComponentInChildren<RallDog>(true);
  playerModelController = self->GetComponentInChildren<PlayerModel>(true);
  animationEventTrigger = self->GetComponentInChildren<AnimationEventTrigger>(true);
}

void PlayerControllerVorn::Start() {
  RegisterAnimationEvents();
  rayCastMarkFloor = LayerMask::GetMask({"StandPoint"});
  bgMask = LayerMask::GetMask({"BGSelect"});
  isScale = false;
}

void PlayerControllerVorn::RegisterAnimationEvents() {
  if (eventsRegistered || !animationEventTrigger) return;
  eventsRegistered = true;
  AnimationEventTrigger* t = animationEventTrigger;
  t->RegisterEvent("Attack", [this] { OnEndActing(); });
  t->RegisterEvent("PlayParicle1", [this] { ParticleHit(2); });
  t->RegisterEvent("PlayParicle2", [this] { ParticleHit(0); });
  t->RegisterEvent("PlayParicle3", [this] { ParticleHit(6); });
  t->RegisterEvent("PlayParicle4", [this] { ParticleHit(4); });
  t->RegisterEvent("PlayParicle5", [this] { ParticleHit(5); });
  t->RegisterEvent("PlayParicle6", [this] { ParticleHit(3); });
  t->RegisterEvent("PlaySound", [this] {
    if (auto* progress = DynamicDataManagerVorn::Ins()) progress->Vibrate();
    if (playerAnimationController) playerAnimationController->PlaySound();
  });
  t->RegisterEvent("PlaySoundOpenChest", [this] { PlaySfx(openChest); });
  t->RegisterEvent("Die", [this] {
    if (playerHP > 0) return;
    TurnOffRagDoll();
    if (ragDoll) ragDoll->AddForce(kHeroDeathImpulse);
  });
  t->RegisterEvent("BreakTower", [] {
    if (auto* game = GameControllerVorn::Ins()) game->DoPariclesWhenAttackBoss();
  });
}

void PlayerControllerVorn::ParticleHit(int index) {
  if (index >= 0 && index < static_cast<int>(particleSystems.size()))
    ::PlayEffect(particleSystems[static_cast<size_t>(index)]);
  enemyHit.Invoke();
}

void PlayerControllerVorn::PlaySfx(const std::string& clip) { PlayBattleSfx(clip); }

void PlayerControllerVorn::PlayRandom(const std::vector<std::string>& clips, int limit) {
  int n = static_cast<int>(clips.size());
  if (limit > 0 && limit < n) n = limit;
  if (n <= 0) return;
  PlaySfx(clips[static_cast<size_t>(Random::Global().Range(0, n))]);
}

// ---- power -----------------------------------------------------------------------------------------------

void PlayerControllerVorn::SetPlayerHP(int32_t value) {
  const int32_t current = playerHP;
  if (value != current) {
    auto tpl = healthTextTemplate.empty() ? nullptr : Template::Load(healthTextTemplate);
    PoolObjectsController* pool = PoolObjectsController::Ins();
    if (tpl && pool)
      if (auto* number = pool->SpawnObject<HealthTextController>(tpl.get())) {
        const int32_t change = WrapSubtract(value, current);
        number->SetUp(textStart ? textStart : &transform(), change);
        // Set up again from where it covers no number on its way up, once its text can be measured.
        if (textStart && PlaceChangeNumber(number, StoredPower(value))) number->SetUp(textStart, change);
      }
  }
  const int32_t stored = StoredPower(value);
  playerHP = stored;
  hpTween.Kill();
  hpTween = DOValue(static_cast<float>(current), static_cast<float>(stored), kLabelCountSeconds,
                    [this](float v) {
                      if (playerHPText) playerHPText->text = RoundedLabel(v);
                    })
                .SetTarget(gameObject()->Id())
                .OnComplete([this] {
                  if (playerHPText) playerHPText->text = std::to_string(playerHP);
                });
  if (stored <= 0 && !deathDelay.IsValid())
    deathDelay = DOVirtualDelayedCall(kDeathDelaySeconds, [this] { Die(); }).SetTarget(gameObject()->Id());
}

// ---- set-up and the controller's calls -------------------------------------------------------------------

void PlayerControllerVorn::Setup(int32_t startHp, SceneObject* startPos) {
  isAlive = true;
  isSliding = false;
  isRunning = false;
  hitSequence.Kill();
  runTween.Kill();
  smashTween.Kill();
  deathDelay.Kill();
  hpTween.Kill();
  // The victory pose and the action timer of the level just left belong to it.
  engine().tweens().KillTarget(gameObject()->Id());
  playerHP = startHp;
  if (playerHPText) {
    playerHPText->text = std::to_string(startHp);
    playerHPText->gameObject()->SetActive(true);
  }
  Idle();
  ActiveMain(false);
  if (playerModelController) playerModelController->ResetWeapon();
  if (startPos) gameObject()->SetParent(startPos, false);
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalScale({1, 1, 1});
  prePos = {0, 0, 0};
  passingEntity = nullptr;
  standingFloor = nullptr;
  slidingFloor = nullptr;
  currentEnemyFloor = nullptr;
  dragging = false;
}

void PlayerControllerVorn::ResetSizePlayer() {
  if (model) model->transform().SetLocalScale({kNormalModelScale, kNormalModelScale, kNormalModelScale});
  if (playerHPText && labelPlaceTaken) playerHPText->transform().SetLocalPosition(labelPlace);
}

void PlayerControllerVorn::AttackBoss(TowerEntityController* bossEntity, std::function<void()> callback) {
  standingFloor = nullptr;
  if (playerAnimationController) playerAnimationController->Break();
  PlaySfx(breakTower);
  isScale = true;
  smashTween.Kill();
  smashTween = engine().tweens().Sequence();
  if (model) smashTween.Insert(0, DOScale(model, kSmashModelScale, kSmashGrowSeconds).SetEase(Ease::Linear));
  // The power label rises with his head, so that it stays above him instead of over his chest.
  if (playerHPText) {
    // The label's own place over a hero of normal size, not where it was lifted over a floor's labels.
    if (!labelPlaceTaken) {
      labelPlace = labelHomeKnown ? labelHome : playerHPText->transform().localPosition();
      labelPlaceTaken = true;
    }
    // Everything drawn of him grows about the model's own point, so his top rises by (grown - 1) times
    // its height above that point; the label keeps the gap it had over his head.
    const float grown = kSmashModelScale / kNormalModelScale;
    float rise = 0;
    if (model) {
      std::vector<SpriteRenderer*> parts;
      model->GetComponentsInChildren(parts);
      float top = -1e9f;
      for (SpriteRenderer* p : parts) {
        if (!p->enabled() || !p->gameObject()->activeInHierarchy() || p->sprite().empty() || p->color.a <= 0) continue;
        Vec2 c[4];
        p->WorldCorners(c);
        for (const Vec2& v : c) top = std::max(top, v.y);
      }
      const Transform* holder = playerHPText->transform().parent();
      const float unit = holder ? std::fabs(holder->lossyScale().y) : 1.0f;
      if (top > -1e9f && unit > 1e-6f) rise = (grown - 1) * (top - model->transform().position().y) / unit;
    }
    const Vec3 raised{labelPlace.x, labelPlace.y + std::max(rise, 0.0f), labelPlace.z};
    smashTween.Insert(0, DOLocalMove(playerHPText->gameObject(), raised, kSmashGrowSeconds).SetEase(Ease::Linear));
  }
  smashTween.InsertCallback(kSmashBreakAt, [callback = std::move(callback)] {
    if (callback) callback();
  });
  smashTween.AppendInterval(model ? 0.0f : kSmashGrowSeconds);
  smashTween.OnComplete([this, bossEntity] {
    if (bossEntity) Hit(bossEntity, true);
  });
}

void PlayerControllerVorn::Win() {
  ReturnLastPosition();
  DOVirtualDelayedCall(kWinPoseDelaySeconds, [this] {
    PlayRandom(winAudio, 0);
    WinAnim();
  }).SetTarget(gameObject()->Id());
}

void PlayerControllerVorn::GetPrinces() { WinAnim(); }

void PlayerControllerVorn::SetWeapon(int step) {
  if (playerModelController) playerModelController->SetWeapon(step);
}

void PlayerControllerVorn::GetWeaponAnimAttack(int weaponId) {
  if (playerAnimationController) playerAnimationController->SetWeaponData(weaponId);
}

// ---- what the entities ask of the hero ------------------------------------------------------------------

void PlayerControllerVorn::BeginAction(TowerEntityController* entity) {
  passingEntity = entity;
  // Without an animated figure nothing raises the end of the action, so it ends after a fixed time.
  if (!animationEventTrigger) {
    actionFallback.Kill();
    actionFallback =
        DOVirtualDelayedCall(actionFallbackSeconds, [this] { OnEndActing(); }).SetTarget(gameObject()->Id());
  }
}

void PlayerControllerVorn::Attack(TowerEntityController* entity) {
  BeginAction(entity);
  if (playerAnimationController) playerAnimationController->Attack();
}

void PlayerControllerVorn::AttackBoss(TowerEntityController* entity) {
  BeginAction(entity);
  if (playerAnimationController) playerAnimationController->ComboAttack();
}

void PlayerControllerVorn::PickUp(TowerEntityController* entity) {
  BeginAction(entity);
  if (playerAnimationController) playerAnimationController->Move(3);
}

void PlayerControllerVorn::TrapDame(TowerEntityController* entity) {
  BeginAction(entity);
  Idle();
  if (playerAnimationController) playerAnimationController->Move(1);
}

void PlayerControllerVorn::PlayEffect(EffectType type) {
  int i = static_cast<int>(type);
  if (i >= 0 && i < static_cast<int>(particleSystems.size())) ::PlayEffect(particleSystems[static_cast<size_t>(i)]);
}

void PlayerControllerVorn::Die() {
  if (!isAlive) return;
  GameControllerVorn* game = GameControllerVorn::Ins();
  // A level won before the power ran out (its last goal took it to 0), or left meanwhile, is not lost any
  // more: the hero stays on his feet.
  if (game && !game->LevelInPlay()) return;
  isAlive = false;
  if (playerHPText) playerHPText->gameObject()->SetActive(false);
  PlayDieAnimation();
  if (game) game->Lose();
}

void PlayerControllerVorn::PlayDieAnimation() {
  if (playerModelController) playerModelController->ResetWeapon();
  PlayRandom(listLoseAudio, 3);
  ::PlayEffect(playerDieParticles);
  TurnOffRagDoll();
  if (ragDoll) ragDoll->AddForce(kHeroDeathImpulse);
}

void PlayerControllerVorn::TurnOffRagDoll() {
  if (ragDoll) ragDoll->TurnOnOff(true);
}

void PlayerControllerVorn::ActiveMain(bool active) {
  if (ragDoll) ragDoll->TurnOnOff(active);
}

void PlayerControllerVorn::Idle() {
  if (playerAnimationController) playerAnimationController->Idle();
}
void PlayerControllerVorn::WinAnim() {
  if (playerAnimationController) playerAnimationController->Win();
}
void PlayerControllerVorn::LoseAnim() {
  if (playerAnimationController) playerAnimationController->Lose();
}
void PlayerControllerVorn::OpenChest() {
  if (playerAnimationController) playerAnimationController->OpenChest();
}
void PlayerControllerVorn::RemoveWeapon() {
  if (playerAnimationController) playerAnimationController->RemoveWeapon();
}

// ---- input ---------------------------------------------------------------------------------------------

bool PlayerControllerVorn::InDropPause() const {
  return engine().time().fixedTime - lastTimePlayAnim < static_cast<double>(timeDelayAnim);
}

bool PlayerControllerVorn::IsWaitingForInput() const {
  return isAlive && !isScale && !isRunning && !isSliding && !Striking() && !InDropPause();
}

Vec3 PlayerControllerVorn::GetMousePosition() const {
  Vec2 screen = engine().input().PointerPosition();
  Vec3 world{screen.x, screen.y, 0};
  if (Camera* cam = Camera::main()) {
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(screen), hit, 100, bgMask)) world = hit.point;
  }
  // Read every frame the pointer is held: a debug line, printed only when verbose.
  Console::LogDebug("Mouse Positon " + std::to_string(world.x) + ", " + std::to_string(world.y) + ", " +
                    std::to_string(world.z));
  return world;
}

FloorControllerVorn* PlayerControllerVorn::FloorAt(Vec3 world) const {
  std::vector<BoxCollider2D*> hits;
  Physics2D::OverlapPointAll(world.xy(), hits, rayCastMarkFloor);
  for (BoxCollider2D* c : hits) {
    // A floor shrunk away keeps its collider; a touch area of no size catches no finger.
    Vec3 scale = c->transform().lossyScale();
    if (std::fabs(scale.x) < 1e-4f || std::fabs(scale.y) < 1e-4f) continue;
    if (auto* floor = c->gameObject()->GetComponentInParent<FloorControllerVorn>()) return floor;
  }
  return nullptr;
}

void PlayerControllerVorn::Update() {
  HandleDrag();
  HandleInput();
  PlaceLabel();
  AnchorChangeNumber();
}

// The hero's power label stands over his left shoulder. Where it would touch a power label of an enemy
// floor (his tower stands beside the one he plays, a stacked level's row side by side), or reach under the
// gameplay screen's top bar, it moves: aside as little as it takes while it still stands over him, else up
// over the labels it touches, else down under them; where nothing fits, it stays where it was authored.
void PlayerControllerVorn::PlaceLabel() {
  if (!playerHPText) return;
  Transform& label = playerHPText->transform();
  if (!labelHomeKnown) {
    labelHome = label.localPosition();
    labelHomeKnown = true;
  }
  // Grown for the boss smash, he carries his label above his head until the next level.
  if (isScale) return;
  label.SetLocalPosition(labelHome);
  if (!playerHPText->gameObject()->activeInHierarchy()) return;
  const GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) return;
  const std::vector<Rect> others = game->PowerLabelBounds(false);
  constexpr float kAir = 0.08f;
  // A move clears a label by a little more than the air, so that the move itself is clear.
  constexpr float kStep = kAir + 0.01f;
  // Half the width of his figure: a label moved aside still reaches over him.
  constexpr float kOverHim = 0.3f;
  // Worked out where his floor and the labels will stand once the towers have closed up (the labels are
  // answered that way): he moves with his floor.
  const Vec3 settling = game->SettlingOffset(standingFloor);
  Rect mine = FloorControllerVorn::LabelBounds(playerHPText);
  mine.x += settling.x;
  mine.y += settling.y;
  auto touches = [&](Vec2 by, const Rect& r) {
    return r.x < mine.x + by.x + mine.w + kAir && mine.x + by.x < r.x + r.w + kAir &&
           r.y < mine.y + by.y + mine.h + kAir && mine.y + by.y < r.y + r.h + kAir;
  };
  auto clear = [&](Vec2 by) {
    for (const Rect& r : others)
      if (touches(by, r)) return false;
    return true;
  };
  // Where the screen leaves the battle free: under the top bar, over the bottom buttons.
  float bandTop = 1e9f, bandBottom = -1e9f, screenLeft = -1e9f, screenRight = 1e9f;
  if (const Camera* cam = game->cameraController ? game->cameraController->camera() : nullptr) {
    const CameraView view = cam->View();
    const ScreenBand band;
    bandTop = view.ToWorld({0, view.screenSize.y * band.top}).y;
    bandBottom = view.ToWorld({0, view.screenSize.y * (1 - band.bottom)}).y;
    screenLeft = view.ToWorld({0, 0}).x;
    screenRight = view.ToWorld({view.screenSize.x, 0}).x;
  }
  auto inView = [&](Vec2 by) {
    return mine.y + by.y + mine.h <= bandTop && mine.y + by.y >= bandBottom && mine.x + by.x >= screenLeft &&
           mine.x + by.x + mine.w <= screenRight;
  };
  if (clear({0, 0}) && inView({0, 0})) return;
  const float heroX = transform().position().x + settling.x;
  std::vector<Vec2> tries{{0, 0}};
  // Aside, left then right, past every label it touches, as long as it still stands over him.
  for (float sign : {-1.0f, 1.0f}) {
    float dx = 0;
    for (int pass = 0; pass < 6; ++pass) {
      bool moved = false;
      for (const Rect& r : others)
        if (touches({dx, 0}, r)) {
          dx = sign < 0 ? std::min(dx, r.x - kStep - (mine.x + mine.w)) : std::max(dx, r.x + r.w + kStep - mine.x);
          moved = true;
        }
      if (!moved) break;
    }
    if (dx != 0 && mine.x + dx <= heroX + kOverHim && heroX - kOverHim <= mine.x + dx + mine.w)
      tries.push_back({dx, 0});
  }
  // In from the screen's side, where he stands at it (a view ending at the tower's far wall).
  float inside = 0;
  if (mine.x + mine.w > screenRight - kAir) inside = screenRight - kAir - (mine.x + mine.w);
  if (mine.x + inside < screenLeft + kAir) inside = screenLeft + kAir - mine.x;
  if (inside != 0 && mine.x + inside <= heroX + kOverHim && heroX - kOverHim <= mine.x + inside + mine.w)
    tries.push_back({inside, 0});
  std::sort(tries.begin() + 1, tries.end(), [](Vec2 a, Vec2 b) { return std::fabs(a.x) < std::fabs(b.x); });
  // Up over what it touches, then down under it, again and again until nothing is touched; straight up or
  // down first, then from each place aside.
  const std::vector<Vec2> asides(tries.begin(), tries.end());
  for (const Vec2& from : asides)
    for (float sign : {1.0f, -1.0f}) {
      float dy = 0;
      for (int pass = 0; pass < 6; ++pass) {
        bool moved = false;
        for (const Rect& r : others)
          if (touches({from.x, dy}, r)) {
            dy = sign > 0 ? std::max(dy, r.y + r.h + kStep - mine.y) : std::min(dy, r.y - kStep - (mine.y + mine.h));
            moved = true;
          }
        if (!moved) break;
      }
      if (dy != 0) tries.push_back({from.x, dy});
    }
  Vec2 by{0, 0};
  bool found = false;
  for (const Vec2& t : tries)
    if (clear(t) && inView(t)) {
      by = t;
      found = true;
      break;
    }
  if (!found || (by.x == 0 && by.y == 0)) return;
  const Vec3 at = label.position();
  label.SetPosition({at.x + by.x, at.y + by.y, at.z});
}

// The number of a power change rises from over the hero's own label; where on its way up it would cover
// his label or a figure's, it rises beside his label instead, on the side that is clear. It keeps to that
// side of his label while it rises (the label moves aside and grows as it counts).
bool PlayerControllerVorn::PlaceChangeNumber(HealthTextController* number, int32_t finalPower) {
  const TextRenderer* text = number ? number->text() : nullptr;
  const GameControllerVorn* game = GameControllerVorn::Ins();
  if (!text || !textStart || !playerHPText || !game) return false;
  // The numbers rise under the anchor: while an earlier one is still on its way it keeps its side.
  for (int i = 0; i < textStart->childCount(); ++i) {
    const Transform* other = textStart->GetChild(i);
    if (other != &number->transform() && other->gameObject()->activeInHierarchy()) return false;
  }
  const Rect own = FloorControllerVorn::LabelBounds(text);
  changeSize = {own.w, own.h};
  // The label as wide as it will be once it has counted to the new power.
  const std::string shown = playerHPText->text;
  playerHPText->text = std::to_string(finalPower);
  changeLabelWidth = std::max(FloorControllerVorn::LabelBounds(playerHPText).w, 0.0f);
  playerHPText->text = shown;
  // Worked out where everything will stand once his floor and those above have closed up: he moves with
  // his floor, and the number with him.
  const Vec3 settling = game->SettlingOffset(standingFloor);
  const float scale = std::fabs(textStart->lossyScale().y);
  const std::vector<Rect> others = game->PowerLabelBounds(true);
  std::vector<Vec2> starts;
  for (int side = 0; side < 3; ++side) {
    const Vec2 at = ChangeNumberCentre(side);
    starts.push_back({at.x + settling.x, at.y + settling.y});
  }
  // The whole rise where one side is clear for it, else a short one, else the whole rise over the label.
  if (changeRise < 0) changeRise = number->distance;
  float rise = changeRise;
  Vec2 chosen = starts.front();
  for (float r : {changeRise, kShortRise}) {
    bool found = false;
    for (const Vec2& at : starts)
      if (FloorControllerVorn::RiseIsClear(changeSize, r * scale, at, others)) {
        chosen = at;
        rise = r;
        found = true;
        break;
      }
    if (found) break;
    chosen = starts.front();
    rise = changeRise;
  }
  number->distance = rise;
  changeSide = static_cast<int>(std::find(starts.begin(), starts.end(), chosen) - starts.begin());
  AnchorChangeNumber();
  return true;
}

// Over the label (0), left of it (1), right of it (2): the centre of the change number where it starts.
Vec2 PlayerControllerVorn::ChangeNumberCentre(int side) const {
  constexpr float kAir = 0.12f;
  Rect label = FloorControllerVorn::LabelBounds(playerHPText);
  const float grow = std::max(0.0f, changeLabelWidth - label.w);
  label.x -= grow / 2;
  label.w += grow;
  const Vec2 mid{label.x + label.w / 2, label.y + label.h / 2};
  if (side == 1) return {label.x - kAir - changeSize.x / 2, mid.y};
  if (side == 2) return {label.x + label.w + kAir + changeSize.x / 2, mid.y};
  return {mid.x, label.y + label.h + kAir + changeSize.y / 2};
}

void PlayerControllerVorn::AnchorChangeNumber() {
  if (changeSide < 0 || !textStart || !playerHPText) return;
  bool rising = false;
  for (int i = 0; i < textStart->childCount(); ++i)
    if (textStart->GetChild(i)->gameObject()->activeInHierarchy()) rising = true;
  if (!rising) {
    changeSide = -1;
    return;
  }
  const Vec2 at = ChangeNumberCentre(changeSide);
  textStart->SetPosition({at.x, at.y, textStart->position().z});
}

void PlayerControllerVorn::HandleDrag() {
  InputState& in = engine().input();
  if (in.PointerDown()) {
    dragging = false;
    pressOnUi = in.IsPointerOverUI();
    Vec3 world = GetMousePosition();
    std::vector<BoxCollider2D*> hits;
    Physics2D::OverlapPointAll(world.xy(), hits);
    for (BoxCollider2D* c : hits)
      if (c->gameObject()->GetComponentInParent<PlayerControllerVorn>() == this) dragging = true;
  }
  if (!in.PointerHeld()) {
    dragging = false;
    return;
  }
  if (!dragging) return;
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game || !game->Interactable() || in.IsPointerOverUI() || InDropPause() || isScale || Striking()) return;
  Vec3 world = GetMousePosition();
  transform().SetPosition({world.x, world.y - kDragBelowFinger, 0});
  if (playerAnimationController) playerAnimationController->Drag();
}

void PlayerControllerVorn::HandleInput() {
  GameControllerVorn* game = GameControllerVorn::Ins();
  // A strike runs to its end (its goal is counted there), whatever the finger does meanwhile.
  if (InDropPause() || !game || !game->Interactable() || isScale || Striking()) return;
  InputState& in = engine().input();
  // A finger that pressed a button and slid off it to let go cancels that press: it sends the hero nowhere.
  const bool overUi = in.IsPointerOverUI() || ((in.PointerHeld() || in.PointerUp()) && pressOnUi);
  if (in.PointerHeld() && !overUi) {
    HighlightFloor(GetMousePosition());
    return;
  }
  if (in.PointerUp() && !overUi) {
    if (currentEnemyFloor) currentEnemyFloor->Select(false);
    currentEnemyFloor = nullptr;
    if (TryDrop(GetMousePosition())) return;
    ReturnLastPosition();
    return;
  }
  if (in.PointerHeld() || in.PointerUp()) ReturnLastPosition();
}

void PlayerControllerVorn::HighlightFloor(Vec3 world) {
  if (currentEnemyFloor) currentEnemyFloor->Select(false);
  currentEnemyFloor = nullptr;
  FloorControllerVorn* floor = FloorAt(world);
  if (floor && !floor->IsLocked) {
    currentEnemyFloor = floor;
    floor->Select(true);
  }
}

bool PlayerControllerVorn::TryDrop(Vec3 world) {
  if (currentEnemyFloor) currentEnemyFloor->Select(false);
  currentEnemyFloor = nullptr;
  FloorControllerVorn* floor = FloorAt(world);
  if (!floor || floor->IsLocked || !floor->CanPass()) return false;
  DropFloor(floor);
  return true;
}

void PlayerControllerVorn::ReturnLastPosition() {
  transform().SetLocalPosition(prePos);
  ::PlayEffect(smokeParticles);
  Idle();
}

// ---- moves ---------------------------------------------------------------------------------------------

void PlayerControllerVorn::DropFloor(FloorControllerVorn* floor) {
  if (!floor) return;
  OnFirstMove().Invoke();
  lastTimePlayAnim = engine().time().fixedTime;
  gameObject()->SetParent(floor->gameObject(), true);
  PlaySfx(grabDown);
  ::PlayEffect(smokeParticles);
  Idle();
  FloorControllerVorn* previous = standingFloor;
  if (previous && previous != floor && !previous->CanPass())
    if (auto* game = GameControllerVorn::Ins()) game->RemoveFloor(previous);
  standingFloor = floor;
  if (floor->IsAttackAll)
    SlideFloor(floor);
  else
    Hit(floor->DequeueFirstEnemy(), false);
}

void PlayerControllerVorn::Hit(TowerEntityController* entity, bool isBoss) {
  if (passingEntity) passingEntity->OnPassed();
  passingEntity = nullptr;
  if (!entity) return;
  // He steps up to the entity first: the number of the power change it makes rises where he stands,
  // beside his label placed there.
  if (!isBoss) transform().SetPosition(entity->transform().position() + Vec3{kStrikeStandOffset - interactRange, 0, 0});
  PlaceLabel();
  entity->OnPlayerHit(this);
  ObjectId target = entity->gameObject()->Id();
  auto react = [entity, target] {
    if (target.Alive()) entity->DoHitAnimation();
  };
  hitSequence = engine().tweens().Sequence();
  for (float at : kHitReactions) hitSequence.InsertCallback(at, react);
  hitSequence.AppendInterval(kHitTailSeconds);
  prePos = transform().localPosition();
}

void PlayerControllerVorn::OnEndActing() {
  actionFallback.Kill();
  if (passingEntity) passingEntity->OnPassed();
  passingEntity = nullptr;
  if (!isAlive) {
    PlayDieAnimation();
    return;
  }
  Idle();
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game && !game->IsPlayingGame) Win();
  if (!standingFloor || !standingFloor->CanPass()) return;
  TowerEntityController* next = standingFloor->PickFirstEnemy();
  if (!next || !next->CurrentData().IsAutoAttack) return;
  standingFloor->DequeueFirstEnemy();
  RunToEntity(next, [this, next] { Hit(next, false); });
}

void PlayerControllerVorn::RunToEntity(TowerEntityController* entity, std::function<void()> finish) {
  isRunning = true;
  if (playerAnimationController) playerAnimationController->Run();
  runTween.Kill();
  Vec3 to = entity->transform().position() - Vec3{interactRange, 0, 0};
  runTween = DOMove(gameObject(), to, kRunSeconds).SetEase(Ease::Linear).OnComplete([this, finish = std::move(finish)] {
    Idle();
    isRunning = false;
    if (finish) finish();
  });
}

void PlayerControllerVorn::SlideFloor(FloorControllerVorn* floor) {
  if (!floor || !floor->CanPass()) return;
  isSliding = true;
  slidingFloor = floor;
  transform().SetPosition(floor->FirstPosition() - Vec3{interactRange, 0, 0});
  DOLocalMoveX(gameObject(), transform().localPosition().x + kSlideDistance, kSlideSeconds)
      .SetEase(Ease::Linear)
      .OnComplete([this] { prePos = transform().localPosition(); });
  int k = 0;
  while (TowerEntityController* e = floor->DequeueFirstEnemy()) {
    ObjectId target = e->gameObject()->Id();
    // Bound to the entity, so that recycling it with its level cancels a pass still due.
    DOVirtualDelayedCall(
        kSlidePassStepSeconds * static_cast<float>(k + 1),
        [e, target] {
          if (target.Alive()) e->OnPassed();
        },
        true)
        .SetTarget(target);
    ++k;
  }
  if (playerAnimationController) playerAnimationController->Move(2);
  isSliding = false;
}
