// The engine: owns the scenes, time, routines, tweens, input, physics queries, the main-thread queue and
// the optional renderer, and runs one frame in a fixed order (Tick). One engine is current at a time;
// game code reaches it through Engine::Current() or a component's engine().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

class TweenManager;
class InputState;
class Renderer;
class AssetDatabase;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the last one constructed and not yet destroyed).
  static Engine* Current();

  TimeState& time() { return timeState; }
  RoutineScheduler& routines() { return scheduler; }
  TweenManager& tweens() { return *tweenManager; }
  InputState& input() { return *inputState; }
  AssetDatabase& assets() { return *assetDb; }
  Renderer* renderer() const { return rendererPtr.get(); }
  void SetRenderer(std::unique_ptr<Renderer> r);

  // --- scenes ---
  Scene& activeScene() { return *active; }
  Scene& keepAliveScene() { return *keepAlive; }
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders.count(name) != 0; }
  // Starts loading a registered scene; it replaces the active scene at the end of a later frame (objects
  // marked keep-alive survive). Unknown names log an error and answer nullptr.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Replaces the active scene now (start-up and tests; never from inside a component callback).
  void LoadSceneNow(const std::string& name);

  // --- the frame ---
  // Runs one frame of `dt` real seconds: events and main-thread work, fixed steps, Start/Update, routines,
  // tweens, LateUpdate and end-of-frame routines, destruction and scene loads, drawing.
  void Tick(float dt);
  // Runs frames of dt until the predicate holds or maxFrames ran; answers whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);
  void RunFrames(int frames, float dt = 1.0f / 60.0f);
  // Whether the frame should be drawn (a window, or a screenshot asked for); step 8 draws only then.
  void SetDrawEveryFrame(bool on) { drawEveryFrame = on; }
  bool DrawsEveryFrame() const { return drawEveryFrame; }
  void RequestDraw() { drawRequested = true; }

  // Called at the start of each frame to turn platform events into input state (the window backend).
  void SetEventPump(std::function<void()> pump) { eventPump = std::move(pump); }
  // Work handed to the main thread from any thread (HTTP completions, outside-service callbacks); it runs at
  // the start of the next frame, in the order posted.
  void PostToMainThread(std::function<void()> work);
  // Work run once at the start of every frame, on the main thread (polling of outside services).
  Event<>& onFrameStart() { return frameStart; }
  // Raised after drawing, once per frame.
  Event<>& onFrameEnd() { return frameEnd; }
  // Raised at every fixed step, after FixedUpdate (the physics of rigid bodies steps here).
  Event<float>& onFixedStep() { return fixedStep; }

  // Size of the screen in pixels (set by the renderer; headless default 540x960).
  Vec2 ScreenSize() const { return screenSize; }
  void SetScreenSize(Vec2 s) { screenSize = s; }

  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

  // --- objects ---
  ObjectId Register(SceneObject* obj);
  void Unregister(ObjectId id);
  SceneObject* Resolve(ObjectId id) const;
  void QueueDestroy(SceneObject* obj);
  // Destroys a subtree now, with its OnDisable/OnDestroy callbacks (never from the object's own callbacks).
  void DestroyNow(SceneObject* obj);
  void QueueDestroy(Component* c);
  // Collects every component of the loaded scenes (both scenes), active or not.
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Scene* s : {active.get(), keepAlive.get()})
      for (auto& r : s->Roots()) r->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    std::vector<T*> v;
    FindObjectsOfType(v, includeInactive);
    return v.empty() ? nullptr : v.front();
  }

  // Objects being built from a template do not wake up one by one: the builder wakes the whole tree once
  // its fields are read.
  void SuspendAwake() { ++awakeSuspended; }
  void ResumeAwake() { --awakeSuspended; }
  bool AwakeSuspended() const { return awakeSuspended > 0; }
  // Runs Awake/OnEnable on the not yet awake components of an active subtree.
  void WakeTree(SceneObject* obj) {
    if (obj) obj->RunAwake();
  }

 private:
  void CollectComponents(std::vector<Component*>& out);
  void TearDown(SceneObject* obj);
  void DestroyScene(Scene& scene);
  void DestroyDetached(std::unique_ptr<SceneObject> obj);
  void RunDestroyQueue();
  void CompleteSceneLoads();
  void ReplaceActiveScene(const std::string& name);

  TimeState timeState;
  RoutineScheduler scheduler;
  std::unique_ptr<TweenManager> tweenManager;
  std::unique_ptr<InputState> inputState;
  std::unique_ptr<AssetDatabase> assetDb;
  std::unique_ptr<Renderer> rendererPtr;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> keepAlive;
  std::map<std::string, SceneBuilder> builders;
  std::vector<std::shared_ptr<AsyncOperation>> pendingLoads;

  struct Slot {
    SceneObject* obj = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<ObjectId> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  std::vector<Component*> scratch;  // reused every phase: no allocation per frame in steady state

  std::mutex mainThreadMutex;
  std::vector<std::function<void()>> mainThreadQueue;
  std::vector<std::function<void()>> mainThreadRunning;
  std::function<void()> eventPump;
  Event<> frameStart;
  Event<> frameEnd;
  Event<float> fixedStep;
  Vec2 screenSize{540, 960};
  double fixedAccumulator = 0;
  bool drawEveryFrame = false;
  bool drawRequested = false;
  bool quitRequested = false;
  int awakeSuspended = 0;
  Engine* previous = nullptr;
};
