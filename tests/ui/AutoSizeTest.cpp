// The scene components around the screens: aspect adaptation of objects and of the gameplay camera (once,
// at start, against a reference screen), and the keep-alive components (GameManagerVorn as the one
// instance of its kind, Plugin) across scene loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/base/GameContext.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "ui/AutoSizeCameraControllerVorn.h"
#include "ui/AutoSizeControllerVorn.h"
#include "ui/GameManagerVorn.h"
#include "ui/Plugin.h"

namespace {

// Builds small object trees from JSON, advances the engine and looks at what the components did.
// The size components act at their start, so the screen size must be set before the object is
// built and ticked. The last test loads scenes again and again to see which objects outlive the
// change, and which manager remains when a scene brings another. The engine belongs to the
// fixture, so each test has its own.
constexpr float kDt = 1.0f / 60.0f;

class SceneComponentsTest : public ::testing::Test {
 protected:
  // Component types must be registered before JSON that names them is instantiated. The template
  // cache is emptied here and in the destructor, so no template passes from one test to the next.
  SceneComponentsTest() {
    RegisterAllComponents();
    Template::ClearCache();
  }
  ~SceneComponentsTest() override { Template::ClearCache(); }

  SceneObject* Build(const nlohmann::json& root) {
    // The name also forms the template's path, such as "test/Fitted", with "test/Root" for a node
    // without a name.
    return Template::FromJson("test/" + root.value("name", std::string("Root")), root)->Instantiate();
  }

  GameContext context;
  Engine engine;
};

// A 9:19.5 phone is taller than the 9:16 reference by 19.5/16.
constexpr float kTallPhone = 19.5f / 16.0f;

TEST_F(SceneComponentsTest, ObjectScaleFollowsTheScreenShape) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  // The scale is the screen's height over width divided by the reference's. For 1080x2340 that is
  // 2.1667 / 1.7778 = 1.21875, and for the squarer 1536x2048 it is 1.3333 / 1.7778 = 0.75, so wide
  // screens shrink the object.
  for (Case c :
       {Case{{1080, 1920}, 1}, Case{{720, 1280}, 1}, Case{{1080, 2340}, kTallPhone}, Case{{1536, 2048}, 0.75f}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    engine.SetScreenSize(c.screen);
    SceneObject* obj = Build({{"name", "Fitted"}, {"components", {{{"type", "AutoSizeControllerVorn"}}}}});
    // A single tick is enough for the component to start and apply its scale.
    engine.Tick(kDt);
    auto* fit = obj->GetComponent<AutoSizeControllerVorn>();
    EXPECT_FLOAT_EQ(fit->ratio, c.scale);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, c.scale);
    EXPECT_FLOAT_EQ(obj->transform().localScale().y, c.scale);
    EXPECT_FLOAT_EQ(obj->transform().localScale().z, c.scale);
    SceneObject::DestroyImmediate(obj);
  }
  // The reference shape itself is exact, not merely close.
  EXPECT_EQ(AutoSizeCameraControllerVorn::AspectRatio({1080, 1920}, {720, 1280}), 1.0f);
}

TEST_F(SceneComponentsTest, CameraLensGrowsOnceWithTheScreenShape) {
  engine.SetScreenSize({1080, 2340});
  // The mainCamera path is resolved from the root of the tree, not from the Fitter that holds it:
  // "Rig/Cam" lies in a sibling branch.
  SceneObject* root = Build(nlohmann::json::parse(R"({
    "name": "Level",
    "children": [
      {"name": "Rig", "children": [
        {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 8, "fieldOfView": 40}]}]},
      {"name": "Fitter", "components": [
        {"type": "AutoSizeCameraControllerVorn", "mainCamera": "Rig/Cam", "defaultScreen": [720, 1280]}]}
    ]})"));
  engine.Tick(kDt);
  Camera* cam = root->Find("Rig/Cam")->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(root->Find("Fitter")->GetComponent<AutoSizeCameraControllerVorn>()->mainCamera, cam);
  // 8 * 1.21875 = 9.75, and the field of view below becomes 48.75 by the same factor.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8 * kTallPhone);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40 * kTallPhone);
  // A second application would multiply again and give about 11.88, so further frames reveal
  // whether the factor is used once.
  engine.RunFrames(5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8 * kTallPhone) << "applied again after the start";
}

TEST_F(SceneComponentsTest, DegenerateSizesKeepTheAuthoredScale) {
  // A zero or negative side gives no usable shape, so the factor falls back to 1 and the authored
  // size stays.
  for (Vec2 reference : {Vec2{0, 1280}, Vec2{720, 0}, Vec2{-720, 1280}})
    EXPECT_EQ(AutoSizeCameraControllerVorn::AspectRatio({1080, 1920}, reference), 1);
  EXPECT_EQ(AutoSizeCameraControllerVorn::AspectRatio({0, 0}, {720, 1280}), 1);
}

TEST_F(SceneComponentsTest, KeepAliveObjectsSurviveSceneLoadsAndALaterGameManagerRemovesItself) {
  const nlohmann::json managerNode = {{"name", "GameManager"},
                                      {"components", {{{"type", "GameManagerVorn"}, {"dontDestroyOnLoad", true}}}}};
  auto plugin = [](bool keep) {
    return nlohmann::json{{"name", keep ? "KeptPlugin" : "PlainPlugin"},
                          {"components", {{{"type", "Plugin"}, {"dontDestroyOnLoad", keep}}}}};
  };
  // Each load of the scene brings its own copy of the manager, as a scene authored with one does.
  engine.RegisterScene("Level", [&](Scene&) { Build(managerNode); });
  engine.LoadSceneNow("Level");
  engine.Tick(kDt);
  GameManagerVorn* first = GameManagerVorn::Ins();
  ASSERT_NE(first, nullptr);
  // An id is kept instead of a pointer because it answers null once its object is destroyed, where
  // a pointer would dangle.
  ObjectId firstId = first->gameObject()->Id();
  ObjectId kept = Build(plugin(true))->Id();
  ObjectId plain = Build(plugin(false))->Id();
  engine.Tick(kDt);

  // This load builds a second manager while the first is still alive, so the newcomer has to give
  // way.
  engine.LoadSceneNow("Level");
  engine.RunFrames(2);
  EXPECT_NE(firstId.Get(), nullptr) << "the manager did not survive the load";
  // Still the same object, so pointers to the manager taken before the load remain good.
  EXPECT_EQ(GameManagerVorn::Ins(), first);
  std::vector<GameManagerVorn*> managers;
  engine.FindObjectsOfType(managers, true);
  EXPECT_EQ(managers.size(), 1u) << "the new scene's copy stayed";
  EXPECT_NE(kept.Get(), nullptr);
  EXPECT_EQ(plain.Get(), nullptr);

  // Without the flag the manager goes with its scene.
  SceneObject::DestroyImmediate(firstId.Get());
  // The surviving manager was destroyed just above; while it lived, this scene's own copy would
  // have removed itself.
  engine.RegisterScene("Plain", [&](Scene&) {
    Build({{"name", "GameManager"}, {"components", {{{"type", "GameManagerVorn"}}}}});
  });
  engine.LoadSceneNow("Plain");
  engine.Tick(kDt);
  ASSERT_NE(GameManagerVorn::Ins(), nullptr);
  ObjectId plainManager = GameManagerVorn::Ins()->gameObject()->Id();
  // The reload builds a new manager of its own, so the check is on the old object's id and not on
  // whether an instance exists.
  engine.LoadSceneNow("Plain");
  engine.Tick(kDt);
  EXPECT_EQ(plainManager.Get(), nullptr);
}

}  // namespace
