// A small scene that exercises the engine while the battle is being built: sprites moved by tweens and a
// routine, text labels, pooled coins from a template, and a hero the pointer can drag onto the tower.
#include <nlohmann/json.hpp>
#include <string>

#include "core/PoolObjectsController.h"
#include "platform/assets/Fields.h"
#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

namespace {

// Looks up its actors beside itself in Awake, starts the endless tweens and the coin routine in
// Start, then handles the drag in Update. A hero landing and an arriving coin both end in Bump,
// which alone changes the power and its label.
class DemoController : public Component {
 public:
  float coinEvery = 1.2f;

  void ReadFields(const Fields& f) override { f.Read("coinEvery", coinEvery); }

 protected:
  void Awake() override {
    SceneObject* root = gameObject()->parent();
    hero = root->Find("Hero");
    power = root->Find("Hero/Power")->GetComponent<TextRenderer>();
    enemyTower = root->Find("EnemyTower");
    gems = root->Find("Gems");
    title = root->Find("Title");
    coin = Template::Load("prefabs/demo/Coin");
    // Taken before any drag can move the hero, as this is where a drop outside the tower returns
    // it.
    heroHome = hero->transform().position();
  }

  void Start() override {
    for (int i = 0; i < gems->childCount(); ++i) {
      SceneObject* gem = gems->GetChild(i);
      // The move is relative, so each gem bobs around its own height; the delay grows by 0.25 s
      // per gem (0, 0.25, 0.5), making them rise as a wave.
      DOMoveY(gem, 0.18f, 0.9f).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(0.25f * i);
      DOLocalRotate(gem, {0, 0, 12}, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    DOScale(title, 1.06f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    StartCoroutine(CoinRain());
  }

  void Update() override {
    InputState& in = engine().input();
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 world = cam->ScreenToWorldPoint(in.PointerPosition());
    if (in.PointerDown()) {
      // The mask limits the query to the hero's layer; the object is still compared below, because
      // other colliders may share that layer.
      BoxCollider2D* hit = Physics2D::OverlapPoint(world.xy(), 1 << hero->layer());
      if (hit && hit->gameObject() == hero) {
        dragging = true;
        // Keeps the offset between hero and pointer, so the hero doesn't snap its origin to the
        // press point.
        grab = hero->transform().position() - Vec3{world.x, world.y, 0};
        // A jump or return still under way would otherwise go on writing the position and fight
        // the drag.
        engine().tweens().KillTarget(hero->Id());
      }
    }
    if (dragging && in.PointerHeld()) {
      Vec3 p = Vec3{world.x, world.y, 0} + grab;
      hero->transform().SetPosition({p.x, p.y, 0});
    }
    if (dragging && in.PointerUp()) {
      dragging = false;
      Vec3 p = hero->transform().position();
      Vec3 towerBase = enemyTower->transform().position();
      bool overTower = std::fabs(p.x - towerBase.x) < 0.8f && p.y > towerBase.y - 0.6f && p.y < towerBase.y + 3.2f;
      if (overTower) {
        // Land on the floor nearest to the drop.
        int floor = static_cast<int>(std::lround((p.y - towerBase.y + 0.75f) / 1.04f));
        // A drop 0.5 above the base gives 1.25 / 1.04 = 1.2, so floor 1 and a landing height of
        // 0.54. One 3.1 above gives 3.7, rounded to 4 and clamped to 2, the top floor.
        floor = floor < 0 ? 0 : floor > 2 ? 2 : floor;
        Vec3 spot{towerBase.x - 0.25f, towerBase.y + floor * 1.04f - 0.5f, 0};
        DOJump(hero, spot, 0.5f, 1, 0.45f).SetEase(Ease::OutQuad).OnComplete([this] { Bump(5); });
      } else {
        DOMove(hero, heroHome, 0.5f).SetEase(Ease::OutBack);
      }
    }
  }

 private:
  Routine CoinRain() {
    while (true) {
      co_await WaitForSeconds(coinEvery);
      // The wait comes first in the loop, so each of these early continues costs one interval and
      // can't spin without yielding.
      if (!coin) continue;
      auto* pool = PoolObjectsController::Ins();
      if (!pool) continue;
      Vec3 from = enemyTower->transform().position() + Vec3{0, 3.0f, 0};
      auto* c = pool->SpawnObject(coin.get(), from);
      if (!c) continue;
      c->transform().SetLocalScale({0.6f, 0.6f, 1});
      // The target is fixed at spawn: a coin in flight doesn't follow a hero who is dragged away.
      Vec3 to = hero->transform().position() + Vec3{0, 1.0f, 0};
      DOJump(c->gameObject(), to, 1.2f, 1, 0.8f).SetEase(Ease::Linear).OnComplete([this] { Bump(1); });
    }
  }

  void Bump(int amount) {
    heroPower += amount;
    power->text = std::to_string(heroPower);
    // Coins can land during an earlier punch. Stopping it and restoring scale 1 keeps the label
    // from starting the next punch at a swollen size and drifting.
    engine().tweens().KillTarget(power->gameObject()->Id());
    power->transform().SetLocalScale({1, 1, 1});
    DOPunchScale(power->gameObject(), {0.35f, 0.35f, 0}, 0.3f);
  }

  SceneObject* hero = nullptr;
  TextRenderer* power = nullptr;
  SceneObject* enemyTower = nullptr;
  SceneObject* gems = nullptr;
  SceneObject* title = nullptr;
  std::shared_ptr<const Template> coin;
  Vec3 heroHome;
  Vec3 grab;
  bool dragging = false;
  int heroPower = 10;
};

}  // namespace

void RegisterDemoComponents() { ComponentRegistry::Register<DemoController>("DemoController"); }

void RegisterDemoScene(Engine& engine) {
  engine.RegisterScene("Demo", [](Scene&) {
    if (auto t = Template::Load("scenes/Demo")) t->Instantiate();
  });
}
