/*
 * Runs each flight as a coroutine that throws coins at intervals and then waits until its own
 * count of flying coins is back to zero. A coin makes two tweens in a row, a jump to a random
 * landing point and a move to the icon, and its arrival reports the step, gives the coin back,
 * pulses the icon and lowers the counts. Coins and icon are held by id across these delays,
 * because either may be destroyed meanwhile.
 */
#include "screens/GetCoinBar.h"

#include <nlohmann/json.hpp>

#include "core/PoolObjectsController.h"
#include "core/RecylableObjectController.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/Template.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace {
// The pulse grows to 1.3 times full size in 0.1 s and shrinks back in 0.2 s, 0.3 s in all.
constexpr float kPulseScale = 1.3f;
constexpr float kPulseUp = 0.1f;
constexpr float kPulseDown = 0.2f;
}  // namespace

Vec2 GetCoinBar::CanvasPointOf(const SceneObject* node) {
  if (!node) return {};
  UiNodeLayout layout;
  UiLayout::Of(node, layout);
  return layout.toCanvas.Apply({0, 0});  // the rectangle is laid out about the pivot
}

Vec3 GetCoinBar::LocalPositionFor(const SceneObject* node, Vec2 canvasPoint) {
  if (!node) return {};
  Vec3 now = node->transform().localPosition();
  const SceneObject* parent = node->parent();
  UiNodeLayout parentLayout;
  if (parent) UiLayout::Of(parent, parentLayout);
  UiAffine toParent;
  // A parent transform that cannot be inverted, such as one scaled to zero, leaves the node where
  // it is.
  if (!parentLayout.toCanvas.Inverse(toParent)) return now;
  Vec2 inParent = toParent.Apply(canvasPoint);
  // The pivot lies at the anchors' reference point plus the local position, in the parent's units.
  Vec2 pivotNow = toParent.Apply(UiLayout::Child(*node, parentLayout).toCanvas.Apply({0, 0}));
  // Shifts the local position by the distance the pivot still has to go, which cancels out the
  // anchors' offset. A node at local x 20 with its pivot at 70 in the parent, sent to 100, gets 20
  // + 100 - 70 = 50.
  return {now.x + inParent.x - pivotNow.x, now.y + inParent.y - pivotNow.y, now.z};
}

void GetCoinBar::ReadFields(const Fields& fields) {
  jumpPower = fields.Float("jumpPower", jumpPower);
  jumpRange = fields.Float("jumpRange", jumpRange);
  timeDelay = fields.Float("timeDelay", timeDelay);
  if (fields.Read("icon", iconPath)) iconLooked = false;
  if (std::string prefab; fields.Read("iconPrefab", prefab)) SetIconPrefab(prefab);
}

void GetCoinBar::SetIcon(SceneObject* node) {
  iconNode = node ? node->Id() : ObjectId{};
  // Passing null also counts as looked up, so the bar then has no icon and the path is not
  // searched.
  iconLooked = true;
}

SceneObject* GetCoinBar::icon() const {
  if (!iconLooked && !iconPath.empty()) {
    iconLooked = true;
    SceneObject* found = gameObject()->FindOrNull(iconPath);
    // The nearest ancestor with a match wins. The search runs once even when it fails, so the
    // error is logged once.
    for (SceneObject* up = gameObject()->parent(); !found && up; up = up->parent()) found = up->FindOrNull(iconPath);
    if (found)
      iconNode = found->Id();
    else
      Console::LogError("Coin bar: no icon at \"" + iconPath + "\"");
  }
  SceneObject* o = iconNode.Get();
  return o && !o->IsDestroyed() ? o : nullptr;
}

void GetCoinBar::SetIconPrefab(const std::string& templateName) {
  iconPrefabName = templateName;
  // Drops the cached template, so the next coin loads the new one.
  iconPrefab.reset();
}

void GetCoinBar::PlayGetPointEffect(Vec2 pos, int quantities, std::function<void()> stepFinish,
                                    std::function<void()> finish) {
  iconSeq.Kill();
  StartCoroutine(Throw(pos, quantities, std::move(stepFinish), std::move(finish)));
}

Routine GetCoinBar::Throw(Vec2 pos, int quantities, std::function<void()> stepFinish, std::function<void()> finish) {
  // Each flight counts its own coins, so overlapping flights each finish after their own last coin.
  auto inFlight = std::make_shared<int>(0);
  for (int i = 0; i < quantities; ++i) {
    if (i > 0) co_await WaitForSecondsRealtime(timeDelay);
    ThrowOne(pos, inFlight, stepFinish);
  }
  // Checked only after the last throw, so a count that touches zero between throws does not end
  // the flight early. With no coins thrown, finish still runs.
  WaitUntil allLanded([inFlight] { return *inFlight <= 0; });
  co_await allLanded;
  if (finish) finish();
}

void GetCoinBar::ThrowOne(Vec2 pos, const std::shared_ptr<int>& inFlight, const std::function<void()>& stepFinish) {
  SceneObject* coin = SpawnCoin();
  // A coin that could not be made is not counted, so the flight does not wait for it.
  if (!coin) return;
  coin->transform().SetLocalScale({1, 1, 1});
  // Worked out after spawning, because the result depends on the coin's parent.
  Vec3 start = LocalPositionFor(coin, pos);
  coin->transform().SetLocalPosition(start);
  Random& rnd = Random::Global();
  Vec3 landing{start.x + rnd.Range(-jumpRange, jumpRange), start.y + rnd.Range(-jumpRange, jumpRange), start.z};
  ++*inFlight;
  ++inFlightTotal;
  ObjectId coinId = coin->Id();
  auto arrive = [this, coinId, inFlight, stepFinish] {
    if (stepFinish) stepFinish();
    if (SceneObject* c = coinId.Get(); c && !c->IsDestroyed()) ReturnCoin(c);
    PulseIcon();
    // Lowered last, so finish comes after the final coin's stepFinish and pulse.
    --*inFlight;
    --inFlightTotal;
  };
  float throwTime = rnd.Range(0.4f, 0.6f);
  float flyTime = rnd.Range(0.5f, 0.8f);
  DOLocalJump(coin, landing, jumpPower, 1, throwTime).SetUpdate(true).OnComplete([this, coinId, flyTime, arrive] {
    SceneObject* c = coinId.Get();
    // A coin lost during its jump still counts as arrived; otherwise the flight would wait
    // forever.
    if (!c || c->IsDestroyed()) return arrive();
    SceneObject* target = icon();
    // The icon's place is read at landing time, so a bar that moved during the jump is still hit.
    // Without an icon the coin stays where it landed for flyTime and then arrives.
    Vec3 end = target ? LocalPositionFor(c, CanvasPointOf(target)) : c->transform().localPosition();
    DOLocalMove(c, end, flyTime).SetUpdate(true).OnComplete(arrive);
  });
}

SceneObject* GetCoinBar::SpawnCoin() {
  if (!iconPrefab) iconPrefab = Template::Load(iconPrefabName);  // logs when missing
  if (!iconPrefab) return nullptr;
  if (PoolObjectsController* pool = PoolObjectsController::Ins()) {
    if (RecylableObjectController* pooled = pool->SpawnObject(iconPrefab.get(), &transform()))
      return pooled->gameObject();
    // When a pool exists but yields nothing, the coin is skipped and not instantiated directly.
    return nullptr;
  }
  SceneObject* made = iconPrefab->Instantiate(gameObject());
  if (made) made->SetActive(true);
  return made;
}

void GetCoinBar::ReturnCoin(SceneObject* coin) {
  PoolObjectsController* pool = PoolObjectsController::Ins();
  auto* pooled = coin->GetComponent<RecylableObjectController>();
  if (pool && pooled)
    pool->DestroyObject(pooled);
  else
    SceneObject::Destroy(coin);
}

void GetCoinBar::PulseIcon() {
  SceneObject* target = icon();
  if (!target) return;
  // Every arrival restarts the pulse from full size, so coins landing close together never stack it up.
  iconSeq.Kill();
  target->transform().SetLocalScale({1, 1, 1});
  iconSeq = engine().tweens().Sequence();
  iconSeq.Insert(0, DOScale(target, kPulseScale, kPulseUp))
      .Insert(kPulseUp, DOScale(target, 1.0f, kPulseDown))
      .SetUpdate(true)
      .SetTarget(target->Id());
}

// The icon may hang under an ancestor and outlive this component, so a running pulse is stopped
// here.
void GetCoinBar::OnDestroy() { iconSeq.Kill(); }
