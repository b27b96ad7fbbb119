/*
 * Runs the game one Tick at a time and controls when objects wake, update and die. Each phase of a
 * frame collects the active components anew and calls them from that list, while queued
 * destruction and scene loads wait until the updates are over. Objects are tracked by an index and
 * a generation, so code that has just run callbacks can resolve an id again to learn whether its
 * object still exists. Only the main-thread queue is guarded by a lock; the rest expects to be
 * used from one thread.
 */
#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/input/InputState.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenManager.h"

namespace {
Engine* currentEngine = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine* Engine::Current() { return currentEngine; }

Engine::Engine() {
  // Engines nest: each remembers the one before it and the destructor puts that one back. They
  // must therefore be destroyed in the reverse order of their construction.
  previous = currentEngine;
  currentEngine = this;
  tweenManager = std::make_unique<TweenManager>();
  inputState = std::make_unique<InputState>();
  assetDb = std::make_unique<AssetDatabase>();
  active = std::make_unique<Scene>(this, "Startup");
  keepAlive = std::make_unique<Scene>(this, "DontDestroyOnLoad");
}

Engine::~Engine() {
  // Scenes go first, with their callbacks, so singletons and pools see their own destruction.
  DestroyScene(*active);
  DestroyScene(*keepAlive);
  tweenManager->Clear();  // no callbacks: the objects they would touch are gone
  active.reset();
  keepAlive.reset();
  rendererPtr.reset();
  currentEngine = previous;
}

void Engine::SetRenderer(std::unique_ptr<Renderer> r) {
  rendererPtr = std::move(r);
  // Without a renderer the last known size stays in force.
  if (rendererPtr) screenSize = rendererPtr->ScreenSize();
}

// --- objects ---------------------------------------------------------------------------------------------

ObjectId Engine::Register(SceneObject* obj) {
  // Freed slots are reused first. Unregister has already raised their generation, so ids of the
  // earlier object do not match the new one.
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].obj = obj;
  return {index, slots[index].generation};
}

void Engine::Unregister(ObjectId id) {
  // A stale id is ignored; otherwise a second call would put the slot on the free list twice and
  // two objects would share it.
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].obj = nullptr;
  // Generation 0 means no object to Resolve, so a counter that wraps round goes on at 1.
  if (++slots[id.index].generation == 0) slots[id.index].generation = 1;
  freeSlots.push_back(id.index);
}

SceneObject* Engine::Resolve(ObjectId id) const {
  if (id.generation == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return nullptr;
  return slots[id.index].obj;
}

void Engine::QueueDestroy(SceneObject* obj) {
  // The flag keeps an object from being queued twice. The queue holds its id, so if it is
  // destroyed earlier by other means the entry resolves to null and is skipped.
  if (!obj || obj->destroyQueued) return;
  obj->destroyQueued = true;
  destroyQueue.push_back(obj->Id());
}

void Engine::QueueDestroy(Component* c) {
  if (!c || c->destroyed) return;
  if (std::find(componentDestroyQueue.begin(), componentDestroyQueue.end(), c) == componentDestroyQueue.end())
    componentDestroyQueue.push_back(c);
}

// Works in two passes, so every component of the object has had its OnDisable before the first
// OnDestroy runs; children follow after their parent. The loops go by index because a callback may
// add to these lists.
void Engine::TearDown(SceneObject* obj) {
  for (size_t i = 0; i < obj->components.size(); ++i) {
    Component* c = obj->components[i].get();
    scheduler.StopAll(c);
    if (c->enabledCalled) {
      // Cleared before the call, so a nested SetEnabled or teardown cannot run OnDisable a second
      // time.
      c->enabledCalled = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < obj->components.size(); ++i) {
    Component* c = obj->components[i].get();
    // A component that never woke gets no OnDestroy, but is still marked destroyed.
    if (c->awoken && !c->destroyed) {
      c->destroyed = true;
      c->OnDestroy();
    }
    c->destroyed = true;
    scheduler.StopAll(c);  // a routine started from OnDisable/OnDestroy must not outlive its object
  }
  for (size_t i = 0; i < obj->children.size(); ++i) TearDown(obj->children[i].get());
}

void Engine::DestroyDetached(std::unique_ptr<SceneObject> obj) {
  // Callbacks run while the object is still whole; memory goes afterwards.
  obj.reset();
}

void Engine::DestroyNow(SceneObject* obj) {
  if (!obj) return;
  ObjectId id = obj->Id();
  TearDown(obj);
  obj = Resolve(id);  // a callback may have destroyed it already
  if (!obj) return;
  std::unique_ptr<SceneObject> owned;
  if (obj->parentObj) {
    auto& sib = obj->parentObj->children;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == obj; });
    if (it != sib.end()) {
      // Ownership leaves the list before the object is freed, so its destructor runs when the
      // parent's list is already whole again.
      owned = std::move(*it);
      sib.erase(it);
    }
  } else if (obj->ownerScene) {
    owned = obj->ownerScene->ReleaseRoot(obj);
  }
  DestroyDetached(std::move(owned));
}

// Fetches the last root afresh each time, since callbacks may add or remove roots. Objects created
// during the teardown are destroyed as well.
void Engine::DestroyScene(Scene& scene) {
  while (!scene.roots.empty()) DestroyNow(scene.roots.back().get());
}

void Engine::RunDestroyQueue() {
  // Destroying may queue more (OnDestroy of one object destroying another): run until empty.
  for (int round = 0; round < 16 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++round) {
    // Each queue is swapped out before it is walked, so callbacks can queue more without changing
    // the list in use. Whatever is left after 16 rounds stays queued for the next call, which
    // keeps endless requeueing from hanging the frame.
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue);
    for (Component* c : comps) {
      // The component may have gone with its object already this frame.
      bool found = false;
      SceneObject* o = c->owner;
      if (o && Resolve(o->Id()) == o)
        for (auto& own : o->components) found |= own.get() == c;
      if (!found || c->destroyed) continue;
      scheduler.StopAll(c);
      if (c->enabledCalled) {
        c->enabledCalled = false;
        c->OnDisable();
      }
      if (c->awoken) c->OnDestroy();
      c->destroyed = true;
      o->RemoveDestroyedComponents();
    }
    std::vector<ObjectId> ids;
    ids.swap(destroyQueue);
    for (ObjectId id : ids)
      if (SceneObject* o = Resolve(id)) DestroyNow(o);
  }
}

// --- scenes --------------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders[name] = std::move(builder); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  if (!builders.count(name)) {
    Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  // Progress doubles as the load's state: 0.1 is new, 0.9 has waited. A load requested in an
  // Update goes to 0.9 at the end of that frame and can replace the scene at the end of the next.
  op->progress = 0.1f;
  pendingLoads.push_back(op);
  return op;
}

void Engine::LoadSceneNow(const std::string& name) {
  if (!builders.count(name)) {
    Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  ReplaceActiveScene(name);
}

void Engine::ReplaceActiveScene(const std::string& name) {
  DestroyScene(*active);
  // Finishes destruction requested by the dying scene before the new one is built.
  RunDestroyQueue();
  active = std::make_unique<Scene>(this, name);
  SuspendAwake();
  // Callers must check the name first, as operator[] would insert an empty builder for an unknown
  // one. Waking is suspended meanwhile, so Awake finds the whole scene built.
  builders[name](*active);
  ResumeAwake();
  // A root may move to the keep-alive scene while it wakes: wake a snapshot of the roots.
  std::vector<ObjectId> roots;
  for (auto& r : active->roots) roots.push_back(r->Id());
  for (ObjectId id : roots)
    if (SceneObject* o = Resolve(id)) o->RunAwake();
}

void Engine::CompleteSceneLoads() {
  if (pendingLoads.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> ready;
  for (auto& op : pendingLoads) {
    // A load takes at least one whole frame, as a real asynchronous load would.
    if (op->progress < 0.9f) {
      op->progress = 0.9f;
      continue;
    }
    if (op->allowSceneActivation) ready.push_back(op);
  }
  // Works from a separate list because waking a scene may request another load and grow
  // pendingLoads. If several are ready they run in the order requested, and the last one stays
  // active.
  for (auto& op : ready) {
    pendingLoads.erase(std::find(pendingLoads.begin(), pendingLoads.end(), op));
    ReplaceActiveScene(op->sceneName);
    op->progress = 1;
    op->isDone = true;
    // Called last, when the new scene is awake and isDone is set.
    if (op->completed) op->completed();
  }
}

// --- the frame -------------------------------------------------------------------------------------------

void Engine::PostToMainThread(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mainThreadMutex);
  mainThreadQueue.push_back(std::move(work));
}

void Engine::CollectComponents(std::vector<Component*>& out) {
  // The list is a snapshot with keep-alive objects first and parents before children. An inactive
  // object hides its whole subtree, and components added during a phase wait for the next
  // collection.
  out.clear();
  auto walk = [&out](auto&& self, SceneObject* o) -> void {
    if (!o->hierarchyActive) return;
    for (auto& c : o->components)
      if (c->isEnabled && !c->destroyed) out.push_back(c.get());
    for (auto& ch : o->children) self(self, ch.get());
  };
  for (auto& r : keepAlive->roots) walk(walk, r.get());
  for (auto& r : active->roots) walk(walk, r.get());
}

void Engine::Tick(float dt) {
  timeState.Advance(dt);
  scheduler.BeginFrame(timeState.time, timeState.unscaledTime, timeState.frameCount);

  // 1. platform events, main-thread work
  inputState->BeginFrame();
  if (eventPump) eventPump();
  inputState->ApplyQueued();
  {
    std::lock_guard<std::mutex> lock(mainThreadMutex);
    // Only the swap happens under the lock. The work runs without it and may post more, which then
    // waits for the next frame.
    mainThreadRunning.swap(mainThreadQueue);
  }
  for (auto& work : mainThreadRunning) work();
  mainThreadRunning.clear();
  assetDb->PollAsync();
  frameStart.Invoke();

  // 2. fixed steps
  fixedAccumulator += timeState.deltaTime;
  const double step = timeState.fixedDeltaTime;
  // With a step of 0.02 and 0.05 seconds gathered, two steps run and 0.01 carries over. The 1e-9
  // keeps rounding from delaying a step that is due.
  for (int n = 0; fixedAccumulator + 1e-9 >= step && n < kMaxFixedStepsPerFrame; ++n) {
    fixedAccumulator -= step;
    timeState.fixedTime += step;
    CollectComponents(scratch);
    // Start comes later in the frame, so a new component gets no FixedUpdate in its first one.
    for (Component* c : scratch)
      if (c->started && c->isActiveAndEnabled()) c->FixedUpdate();
    fixedStep.Invoke(static_cast<float>(step));
  }
  // Reached only when the step limit ended the loop: at a step of 0.02, 0.5 seconds allow 8 steps
  // and the remaining 0.34 are dropped.
  if (fixedAccumulator > step) fixedAccumulator = 0;  // far behind: drop the backlog rather than spiral

  // 3. Start, then Update
  CollectComponents(scratch);
  for (Component* c : scratch)
    if (!c->started && c->isActiveAndEnabled()) {
      c->started = true;
      c->Start();
    }
  // Uses the same list as Start, so all Starts come before the first Update. A component created
  // in between gets both next frame.
  for (Component* c : scratch)
    if (c->started && c->isActiveAndEnabled()) c->Update();

  // 4. routines, 5. tweens
  scheduler.Update(timeState.time, timeState.unscaledTime, timeState.frameCount);
  tweenManager->Update(timeState.deltaTime, timeState.unscaledDeltaTime);

  // 6. LateUpdate, end of frame
  CollectComponents(scratch);
  // Newly created components may be in this list but have not started, so they are passed over.
  for (Component* c : scratch)
    if (c->started && c->isActiveAndEnabled()) c->LateUpdate();
  scheduler.EndOfFrame(timeState.frameCount);

  // 7. destruction, scene loads
  RunDestroyQueue();
  CompleteSceneLoads();

  // 8. drawing
  if (rendererPtr && (drawEveryFrame || drawRequested)) {
    rendererPtr->DrawFrame(*this);
    // Read again after each drawing, so a changed size reaches the game in the next frame.
    screenSize = rendererPtr->ScreenSize();
  }
  // Cleared even when nothing was drawn, so a request made without a renderer does not linger.
  drawRequested = false;
  frameEnd.Invoke();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Tick(dt);
  }
  // Checks once more after the last frame: with maxFrames 3 the predicate is asked up to four
  // times.
  return done();
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Tick(dt);
}
