// The two kinds of single instance a component can be, reached through a
// class-wide `Instance()`:
//  - SceneInstance<T>: one per scene. A newer one replaces the older, whose
//    scene object is destroyed at once.
//  - LongLivedInstance<T>: one for the whole run. The first stays and survives
//    scene loads; a later copy destroys its own scene object.
// Claim in OnCreated, release in OnDestroyed:
//   class PoolManager : public platform::Component, public platform::SceneInstance<PoolManager> {
//     void OnCreated() override { ClaimInstance(this); }
//     void OnDestroyed() override { ReleaseInstance(this); }
//   };
#pragma once

#include "platform/core/engine.h"

namespace platform {

template <class T>
class SceneInstance {
 public:
  /// The registered instance, or nullptr.
  static T* Instance() { return instance_; }

 protected:
  static void ClaimInstance(T* self) {
    if (instance_ && instance_ != self) {
      T* older = instance_;
      instance_ = nullptr;
      older->GetEngine().Destroy(older->Object());
    }
    instance_ = self;
  }
  static void ReleaseInstance(T* self) {
    if (instance_ == self) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

template <class T>
class LongLivedInstance {
 public:
  static T* Instance() { return instance_; }

 protected:
  /// True if `self` is now the instance (its root is kept alive); false if it destroyed itself.
  static bool ClaimOrDestroySelf(T* self) {
    if (instance_ && instance_ != self) {
      self->GetEngine().Destroy(self->Object());
      return false;
    }
    instance_ = self;
    SceneObject* root = &self->Object();
    while (root->Parent()) root = root->Parent();
    self->GetEngine().KeepAlive(*root);
    return true;
  }
  // Cleared only when the instance itself goes (the end of a run, or a test's engine).
  static void ReleaseInstance(T* self) {
    if (instance_ == self) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace platform
