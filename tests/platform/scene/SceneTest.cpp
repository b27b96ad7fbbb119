// Life cycle, activation, destruction at the end of the frame, keep-alive objects, templates and lookups.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace {
// Components are built by the engine or by a template and get no reference to the fixture, so
// their callbacks write through this pointer. SetUp aims it at the running test's log, which must
// happen before any Recorder wakes.
std::vector<std::string>* journal = nullptr;

// Update only counts and writes nothing, so after a tick log.back() is still the latest life cycle
// entry.
struct Recorder : Component {
  std::string label = "r";
  int updates = 0;
  void Awake() override { journal->push_back(label + ".Awake"); }
  void OnEnable() override { journal->push_back(label + ".OnEnable"); }
  void Start() override { journal->push_back(label + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { journal->push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal->push_back(label + ".OnDestroy"); }
  // Reads the label that a template gives. An entry such as "root.Awake" can only come out if this
  // ran before Awake.
  void ReadFields(const Fields& f) override { f.Read("label", label); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &log;
    // Templates name component types by string, so "type": "Recorder" in the JSON below resolves
    // through this registration.
    ComponentRegistry::Register<Recorder>("Recorder");
  }
  std::vector<std::string> log;
  Engine engine;  // after the log: its teardown callbacks still write into it
};
}  // namespace

// Awake and OnEnable run inside AddComponent, while Start waits for the next tick and comes before
// that tick's Update. SetActive calls OnDisable and OnEnable at once, with no tick in between.
TEST_F(SceneTest, LifeCycleRunsInOrderAndStartPrecedesFirstUpdate) {
  SceneObject* obj = SceneObject::Create("A");
  auto* r = obj->AddComponent<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  EXPECT_EQ(r->updates, 0);
  engine.Tick(1 / 60.f);
  EXPECT_EQ(log.back(), "r.Start");
  EXPECT_EQ(r->updates, 1);

  obj->SetActive(false);
  EXPECT_EQ(log.back(), "r.OnDisable");
  engine.Tick(1 / 60.f);
  EXPECT_EQ(r->updates, 1) << "inactive objects do not update";
  obj->SetActive(true);
  EXPECT_EQ(log.back(), "r.OnEnable");
}

TEST_F(SceneTest, ComponentsOnInactiveObjectsWakeOnFirstActivation) {
  SceneObject* parent = SceneObject::Create("P");
  // The parent is switched off before the child exists, so the child is inactive through its
  // parent only. AddComponent then holds back even Awake, and activating the parent delivers Awake
  // and OnEnable together.
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("C", parent);
  child->AddComponent<Recorder>();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(SceneTest, DestroyHappensAtTheEndOfTheFrame) {
  SceneObject* obj = SceneObject::Create("A");
  obj->AddComponent<Recorder>();
  // The id can still be asked after the object is gone, which the raw pointer must not be. Between
  // Destroy and the end of the tick the object is both marked destroyed and alive.
  ObjectId id = obj->Id();
  SceneObject::Destroy(obj);
  EXPECT_TRUE(id.Alive()) << "still there until the frame ends";
  EXPECT_TRUE(obj->IsDestroyed());
  engine.Tick(1 / 60.f);
  EXPECT_FALSE(id.Alive());
  EXPECT_EQ(log.back(), "r.OnDestroy");
  EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
}

TEST_F(SceneTest, DestroyingFromUpdateIsSafeForTheRestOfTheFrame) {
  struct Killer : Component {
    SceneObject* victim = nullptr;
    void Update() override { SceneObject::Destroy(victim); }
  };
  SceneObject* victim = SceneObject::Create("V");
  auto* r = victim->AddComponent<Recorder>();
  SceneObject::Create("K")->AddComponent<Killer>()->victim = victim;
  // The victim is destroyed while the frame's updates are running. Just one tick is run, because
  // the killer keeps its raw pointer and would pass it to Destroy again. The killer's own object
  // is the one root left.
  engine.Tick(1 / 60.f);
  EXPECT_EQ(engine.activeScene().rootCount(), 1);
  (void)r;
}

TEST_F(SceneTest, KeepAliveObjectsSurviveASceneLoad) {
  // The builder runs when the scene is loaded, not here, so finding "FromNext" later shows that
  // the load called it.
  engine.RegisterScene("Next", [](Scene&) { SceneObject::Create("FromNext"); });
  SceneObject* keep = SceneObject::Create("Keep");
  // The label is set after AddComponent, so Awake and OnEnable were already logged under "r".
  // Later callbacks use "keep", which is what the count at the end looks for.
  keep->AddComponent<Recorder>()->label = "keep";
  SceneObject* gone = SceneObject::Create("Gone");
  ObjectId keepId = keep->Id(), goneId = gone->Id();
  SceneObject::DontDestroyOnLoad(keep);

  // The load is only requested here and finishes while frames run, so the test ticks until isDone
  // before it looks at the scene.
  auto op = engine.LoadSceneAsync("Next");
  ASSERT_TRUE(op);
  EXPECT_TRUE(engine.RunUntil([&] { return op->isDone; }, 10));
  EXPECT_TRUE(keepId.Alive());
  EXPECT_FALSE(goneId.Alive());
  EXPECT_EQ(engine.activeScene().name(), "Next");
  EXPECT_NE(SceneObject::FindByName("FromNext"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "keep.OnDestroy"), 0);
}

TEST_F(SceneTest, UnknownSceneLogsAndLoadsNothing) {
  Console::Capture cap;
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneTest, WorldTransformsFollowTheParentChain) {
  SceneObject* parent = SceneObject::Create("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  SceneObject* child = SceneObject::Create("C", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2,
  // 0), then moved by the parent's position to (10, 2, 0).
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // SetPosition takes a world position and has to undo the parent chain. World (0, 0, 0) becomes
  // local (0, 5, 0): scaled to (0, 10, 0), turned to (-10, 0, 0), moved by 10 back to zero.
  child->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 0, 1e-4);

  // Reparenting keeps the world position and look.
  SceneObject* other = SceneObject::Create("O");
  other->transform().SetLocalPosition({-3, 4, 0});
  child->transform().SetPosition({5, 5, 0});
  // The new parent has no turn or scale, so the local position has to become (8, 1, 0) to stay at
  // (5, 5, 0). The scale of 2 came from the old parent and must move into the child's own scale.
  child->SetParent(other);
  EXPECT_NEAR(child->transform().position().x, 5, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-4);
}

TEST_F(SceneTest, ParentingIntoOwnSubtreeIsRefused) {
  Console::Capture cap;
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B", a);
  // B already hangs below A, so this would close a loop in the hierarchy. The refused call must
  // leave both parent links as they were.
  a->SetParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "descendant"));
}

TEST_F(SceneTest, TemplatesBuildTreesWithFieldsReadBeforeAwake) {
  auto tpl = Template::FromJson("test/Box", nlohmann::json::parse(R"({
    "name": "Box", "layer": "Floor", "position": [1, 2, 0],
    "components": [{"type": "Recorder", "label": "root"}],
    "children": [
      {"name": "Panel", "children": [{"name": "Button", "active": false,
        "components": [{"type": "Recorder", "label": "button"}]}]}
    ]})"));
  SceneObject* box = tpl->Instantiate();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), "Box");
  EXPECT_EQ(box->transform().position(), Vec3(1, 2, 0));
  EXPECT_EQ(box->layer(), LayerMask::NameToLayer("Floor"));
  // The button is inactive: only the root woke, with its authored label.
  EXPECT_EQ(log, (std::vector<std::string>{"root.Awake", "root.OnEnable"}));

  Console::Capture cap;
  // The path starts below the box, so its own name is not part of it. The button is found although
  // it is inactive.
  EXPECT_NE(box->Find("Panel/Button"), nullptr);
  EXPECT_EQ(box->FindOrNull("Panel/Missing"), nullptr);
  // This check has to come before the failing Find, whose error text also contains "Missing".
  EXPECT_FALSE(cap.Contains(LogLevel::Error, "Missing")) << "the may-be-missing lookup is silent";
  EXPECT_EQ(box->Find("Panel/Missing"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Panel/Missing")) << "the must-exist lookup is loud";
  EXPECT_NE(box->FindRecursive("Button"), nullptr);
}

TEST_F(SceneTest, TemplateWithUnknownComponentIsReportedAtLoad) {
  Console::Capture cap;
  auto tpl = Template::FromJson("test/Bad", nlohmann::json::parse(
                                                R"({"name": "Bad", "children": [{"name": "Kid",
                                                    "components": [{"type": "NoSuchThing"}]}]})"));
  // Both errors are checked before Instantiate, so they come from loading the template. The second
  // check wants the path of the node, which tells the author where in the tree the bad component
  // sits.
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "NoSuchThing"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Bad/Kid"));
  EXPECT_NE(tpl->Instantiate(), nullptr) << "the rest of the tree still builds";
}

TEST_F(SceneTest, StaleObjectIdsStayInvalidAfterSlotReuse) {
  SceneObject* a = SceneObject::Create("A");
  ObjectId old = a->Id();
  // DestroyImmediate does not wait for the end of the frame, so the slot is already free when B is
  // created. Both ids then share an index, and Alive and Get must tell them apart by more than
  // that.
  SceneObject::DestroyImmediate(a);
  SceneObject* b = SceneObject::Create("B");
  EXPECT_EQ(b->Id().index, old.index) << "slot reused";
  EXPECT_FALSE(old.Alive());
  EXPECT_EQ(old.Get(), nullptr);
}
