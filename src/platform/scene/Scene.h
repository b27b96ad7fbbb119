// A scene owns its root objects. The engine holds the active scene and a keep-alive scene for objects
// that survive scene loads; scenes are built by named builder functions registered by the app.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SceneObject;
class Engine;

class Scene {
 public:
  Scene(Engine* engine, std::string name) : eng(engine), sceneName(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return sceneName; }
  Engine* engine() const { return eng; }
  int rootCount() const { return static_cast<int>(roots.size()); }
  SceneObject* GetRoot(int i) const { return roots[static_cast<size_t>(i)].get(); }
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }

 private:
  friend class SceneObject;
  friend class Engine;
  void AdoptRoot(std::unique_ptr<SceneObject> obj);
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* obj);

  Engine* eng;
  std::string sceneName;
  std::vector<std::unique_ptr<SceneObject>> roots;
};

// Progress of an asynchronous scene load; the load completes at the end of a frame.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::function<void()> completed;  // called once, after the new scene was built
};

using SceneBuilder = std::function<void(Scene&)>;
