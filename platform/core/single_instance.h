// The two kinds of single instance a component can be, one per engine, reached through
// `Instance(engine)`:
//  - SceneInstance<T>: one per scene. A newer one replaces the older, whose
//    scene object is destroyed at once.
//  - LongLivedInstance<T>: one for the whole run. The first stays and survives
//    scene loads; a later copy destroys its own scene object.
// The slot lives in the engine's services, so an instance in another engine is never touched.
// Claim in OnCreated, release in OnDestroyed:
//   class PoolManager : public platform::Component, public platform::SceneInstance<PoolManager> {
//     void OnCreated() override { ClaimInstance(this); }
//     void OnDestroyed() override { ReleaseInstance(this); }
//   };
//   PoolManager* pool = PoolManager::Instance(GetEngine());
#pragma once

#include "platform/core/engine.h"

namespace platform {

/// The engine's registered instance of T (a service of the engine).
template <class T>
struct InstanceSlot {
  T* instance = nullptr;
};

template <class T>
class SceneInstance {
 public:
  /// The instance registered in `engine`, or nullptr.
  static T* Instance(const Engine& engine) {
    const auto* slot = engine.FindService<InstanceSlot<T>>();
    return slot ? slot->instance : nullptr;
  }

 protected:
  static void ClaimInstance(T* self) {
    T*& instance = self->GetEngine().template Service<InstanceSlot<T>>().instance;
    if (instance && instance != self) {
      T* older = instance;
      instance = nullptr;
      older->GetEngine().Destroy(older->Object());
    }
    instance = self;
  }
  static void ReleaseInstance(T* self) {
    T*& instance = self->GetEngine().template Service<InstanceSlot<T>>().instance;
    if (instance == self) instance = nullptr;
  }
};

template <class T>
class LongLivedInstance {
 public:
  /// The instance registered in `engine`, or nullptr.
  static T* Instance(const Engine& engine) {
    const auto* slot = engine.FindService<InstanceSlot<T>>();
    return slot ? slot->instance : nullptr;
  }

 protected:
  /// True if `self` is now the instance (its root is kept alive); false if it destroyed itself.
  static bool ClaimOrDestroySelf(T* self) {
    T*& instance = self->GetEngine().template Service<InstanceSlot<T>>().instance;
    if (instance && instance != self) {
      self->GetEngine().Destroy(self->Object());
      return false;
    }
    instance = self;
    SceneObject* root = &self->Object();
    while (root->Parent()) root = root->Parent();
    self->GetEngine().KeepAlive(*root);
    return true;
  }
  // Cleared only when the instance itself goes (the end of a run, or a test's engine).
  static void ReleaseInstance(T* self) {
    T*& instance = self->GetEngine().template Service<InstanceSlot<T>>().instance;
    if (instance == self) instance = nullptr;
  }
};

}  // namespace platform
