// The singleton bases: self-registration and self-destroying duplicates, find-or-create with the quitting
// flag, and the settings asset created once.
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"

namespace {
// Exercises four kinds of shared instance through tiny subclasses that count their creation hooks.
// Manager registers itself when added and is looked up without being created, Service is found in
// the scene or made on demand, Shared is a plain object, and NoSuchSettings is an asset with
// nothing stored. Every test builds its own GameContext, and those that need scenes add an Engine
// after it, so instances and the quitting flag don't leak from one test to the next.
struct Manager : UCExtension::Singleton<Manager> {
  int setUps = 0;
  void SetUp() override { ++setUps; }
};

struct Service : Singleton<Service> {
  int created = 0;
  void OnCreated() override { ++created; }
};

struct Shared : SingletonObject<Shared> {
  int created = 0;
  void OnCreated() override { ++created; }
};

struct NoSuchSettings : SingletonAsset<NoSuchSettings> {
  int creates = 0;
  void OnCreate() override { ++creates; }
};
}  // namespace

TEST(SingletonTest, ASecondManagerDestroysItsOwnObject) {
  GameContext context;
  Engine engine;
  EXPECT_EQ(Manager::Ins(), nullptr);
  auto* first = SceneObject::Create("First")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), first);
  SceneObject* dupObj = SceneObject::Create("Second");
  // The id is taken while the object is alive; after the tick the raw pointer can no longer be
  // used to ask.
  ObjectId dup = dupObj->Id();
  dupObj->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), first);
  engine.Tick(1 / 60.f);
  EXPECT_FALSE(dup.Alive());
  EXPECT_EQ(Manager::Ins(), first);
  EXPECT_EQ(first->setUps, 1);

  // Destroying the registered manager clears the registration, so lookups give null and not a
  // dangling pointer.
  SceneObject::DestroyImmediate(first->gameObject());
  EXPECT_EQ(Manager::Ins(), nullptr);
}

TEST(SingletonTest, NeedDontDestroyKeepsTheManagerAcrossSceneLoads) {
  GameContext context;
  Engine engine;
  engine.RegisterScene("Other", [](Scene&) {});
  SceneObject* obj = SceneObject::Create("Keeper");
  // Waking is held back so that the flag is already set when the manager wakes; AddComponent would
  // otherwise wake it with the default value.
  engine.SuspendAwake();
  obj->AddComponent<Manager>()->needDontDestroy = true;
  engine.ResumeAwake();
  engine.WakeTree(obj);
  engine.LoadSceneNow("Other");
  EXPECT_NE(Manager::Ins(), nullptr);
  // The manager survives the load because it has moved to the keep-alive scene.
  EXPECT_EQ(Manager::Ins()->gameObject()->scene(), &engine.keepAliveScene());
}

TEST(SingletonTest, FindOrCreateThenQuittingAnswersNothing) {
  GameContext context;
  Engine engine;
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->created, 1);
  EXPECT_EQ(s->gameObject()->scene(), &engine.keepAliveScene());
  EXPECT_NE(s->gameObject()->name().find("Service"), std::string::npos);
  EXPECT_EQ(Service::Instance(), s);

  // Destroying the service sets the quitting flag. From then on Instance() logs an error and
  // returns null instead of creating a replacement, so callers must handle null.
  SceneObject::DestroyImmediate(s->gameObject());
  Console::Capture cap;
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "applicationIsQuitting"));

  // The flag belongs to the context: the next launch finds or creates again.
  GameContext nextLaunch;
  Engine nextEngine;
  EXPECT_NE(Service::Instance(), nullptr);
}

TEST(SingletonTest, FindOrCreateFindsAnExistingComponent) {
  GameContext context;
  Engine engine;
  auto* placed = SceneObject::Create("Placed")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(placed->created, 0) << "found, not created";
}

TEST(SingletonTest, PlainSingletonIsSharedAndCreatedOncePerContext) {
  GameContext context;
  Shared& a = Shared::Instance();
  Shared& b = Shared::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.created, 1);
  // Constructing a second context makes it the current one. The first is still alive, so comparing
  // with the address of its instance is meaningful.
  GameContext fresh;
  EXPECT_NE(&Shared::Instance(), &a);
  EXPECT_EQ(Shared::Instance().created, 1);
}

TEST(SingletonTest, SettingsAssetWithNoStoredFileIsCreatedEmptyOnce) {
  GameContext context;
  Engine engine;
  EXPECT_EQ(NoSuchSettings::FileName(), "NoSuchSettings");
  EXPECT_EQ(NoSuchSettings::ResourcePath(), "NoSuchSettings");
  NoSuchSettings& a = NoSuchSettings::Instance();
  NoSuchSettings& b = NoSuchSettings::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.creates, 1);
}
