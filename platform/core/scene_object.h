// Scene objects and the components that give them behaviour.
//
// A `SceneObject` has a name, a transform, an active flag, children and a list
// of components; the `Engine` owns every object. A `Component` overrides the
// lifecycle steps it needs:
//   OnCreated      once, when the object is first active (right after it is built)
//   OnActivated    each time the object becomes active in the hierarchy
//   OnDeactivated  each time it stops being active (its routines stop first)
//   OnFirstFrame   once, before its first per-frame step
//   OnFrame        once per frame while active
//   OnDestroyed    once, when the object is destroyed
// Objects built together (a scene, a clone, a BuildBatch) run their creation
// and activation steps only when the whole batch is built, so the builder's
// settings are in place when OnCreated runs.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;
class SceneObject;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  /// True while the object is active in the hierarchy.
  bool IsActive() const;

  /// Starts a routine on this component's object; it runs its first step now.
  /// On an inactive object nothing starts (the routine is dropped).
  RoutineId StartRoutine(Routine routine) const;
  void StopRoutine(RoutineId id) const;
  /// Seconds of scaled game time of this frame.
  float DeltaTime() const;

 protected:
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnDestroyed() {}

 private:
  friend class Engine;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  bool created_ = false;         // OnCreated has run
  bool activeNotified_ = false;  // OnActivated ran without a matching OnDeactivated
  bool firstFrameDone_ = false;
  bool destroyed_ = false;
  // Deactivated before its first frame: out of the engine's waiting list until activated again.
  bool parked_ = false;
  uint64_t createdOrder_ = 0;  // the engine's count of creation steps when OnCreated ran
  size_t index_ = 0;           // place in the engine's list of components
};

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name, bool isTemplate);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Engine& GetEngine() const { return *engine_; }

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active; never true for templates and destroyed objects.
  bool ActiveInHierarchy() const;
  /// Runs activation or deactivation steps on every object whose state changes.
  void SetActive(bool active);

  bool IsTemplate() const { return isTemplate_; }
  bool IsDestroyed() const { return destroyed_; }

  SceneObject* Parent() const;
  /// Re-parents; nullptr makes it a root. Keeps the world pose.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  /// A new child (a template's children are template parts too).
  SceneObject& CreateChild(std::string name);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    Attach(std::move(owned));
    return c;
  }

  /// The first component of type T on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// The first component of type T on this object or below it (depth first), or nullptr.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->Object().GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  RoutineOwner& Routines() { return routines_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);

  Engine* engine_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  RoutineOwner routines_;
  bool activeSelf_ = true;
  bool isTemplate_;
  bool destroyed_ = false;
  bool keptAlive_ = false;
};

}  // namespace platform
