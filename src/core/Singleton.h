// The singleton bases the game's managers and the service layer stand on:
//  - UCExtension::Singleton<T>: a scene component that registers itself as the one T when it wakes; a
//    second one destroys its own object. Reached through T::Ins (never creates).
//  - Singleton<T>: found in the loaded scenes or created on first use (T::Instance); after any T was
//    destroyed (quit, or its scene unloaded) Instance answers nullptr and logs "applicationIsQuitting".
//  - SingletonObject<T>: a plain object with one shared instance.
//  - SingletonAsset<T>: a settings asset loaded by its type's simple name from the game's data, or created
//    empty (OnCreate runs once).
// What each base keeps per T (the registered instance, the quitting flag, the shared object, the cached
// asset) lives in the current game context, so a fresh context starts every T afresh.
#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace SingletonDetail {
// Simple (unqualified) and full names of a type, from the compiler's demangled name.
std::string FullTypeName(const std::type_info& info);
std::string SimpleTypeName(const std::type_info& info);
}  // namespace SingletonDetail

namespace UCExtension {

template <typename T>
class Singleton : public Component {
 public:
  static T* Ins() { return Registered().instance; }
  // Set per object when authored: the object survives scene loads.
  bool needDontDestroy = false;

  void ReadFields(const Fields& f) override { f.Read("needDontDestroy", needDontDestroy); }

 protected:
  // The creation step; subclasses that wake up themselves call this first.
  void Awake() override {
    T*& instance = Registered().instance;
    if (!instance) {
      instance = static_cast<T*>(this);
    } else if (instance != this) {
      SceneObject::Destroy(gameObject());
    }
    if (needDontDestroy) SceneObject::DontDestroyOnLoad(gameObject());
    SetUp();
  }
  void OnDestroy() override {
    T*& instance = Registered().instance;
    if (instance == this) instance = nullptr;
  }
  virtual void SetUp() {}

 private:
  struct Slot {
    T* instance = nullptr;
  };
  static Slot& Registered() { return GameContext::Current().Get<Slot>(); }
};

}  // namespace UCExtension

template <typename T>
class Singleton : public Component {
 public:
  static T* Instance() {
    Slot& slot = Shared();
    if (slot.applicationIsQuitting) {
      Console::LogError("applicationIsQuitting");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(slot.lock);
    T*& instance = slot.instance;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (!instance) instance = e->FindObjectOfType<T>(true);
    std::vector<T*> all;
    e->FindObjectsOfType(all, true);
    if (all.size() >= 2) return instance;
    if (!instance) {
      SceneObject* obj = SceneObject::Create(SingletonDetail::FullTypeName(typeid(T)));
      instance = obj->AddComponent<T>();
      static_cast<Singleton<T>*>(instance)->OnCreated();
      SceneObject::DontDestroyOnLoad(obj);
    }
    return instance;
  }

 protected:
  virtual void OnCreated() {}
  void OnDestroy() override {
    Slot& slot = Shared();
    slot.applicationIsQuitting = true;
    if (slot.instance == this) slot.instance = nullptr;
  }

 private:
  struct Slot {
    std::recursive_mutex lock;
    T* instance = nullptr;
    bool applicationIsQuitting = false;
  };
  static Slot& Shared() { return GameContext::Current().Get<Slot>(); }
};

template <typename T>
class SingletonObject {
 public:
  virtual ~SingletonObject() = default;
  // The one T of the current game context, made (and OnCreated run) on first use; it lives as long as the
  // context.
  static T& Instance() {
    Slot& slot = GameContext::Current().Get<Slot>();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (!slot.shared) {
      slot.shared.reset(new T());
      static_cast<SingletonObject<T>*>(slot.shared.get())->OnCreated();
    }
    return *slot.shared;
  }

 protected:
  virtual void OnCreated() {}

 private:
  struct Slot {
    std::mutex lock;
    std::unique_ptr<T> shared;
  };
};

template <typename T>
class SingletonAsset {
 public:
  virtual ~SingletonAsset() = default;
  static std::string FileName() { return SingletonDetail::SimpleTypeName(typeid(T)); }
  static std::string ResourcePath() { return FileName(); }

  // Loads "settings/<FileName>" from the game's data on first use; absent → a fresh empty T (OnCreate once).
  static T& Instance() {
    std::unique_ptr<T>& cached = GameContext::Current().Get<Slot>().cached;
    if (!cached) {
      Engine* e = Engine::Current();
      const nlohmann::json* j = e ? e->assets().LoadJson("settings/" + ResourcePath()) : nullptr;
      if (j && j->is_object()) {
        cached = std::make_unique<T>();
        static_cast<SingletonAsset<T>*>(cached.get())->Read(Fields(*j, "settings/" + ResourcePath()));
      }
      if (!cached) {
        cached = std::make_unique<T>();
        static_cast<SingletonAsset<T>*>(cached.get())->OnCreate();
      }
    }
    return *cached;
  }

 protected:
  virtual void OnCreate() {}
  // Reads the stored fields.
  virtual void Read(const Fields&) {}

 private:
  struct Slot {
    std::unique_ptr<T> cached;
  };
};
