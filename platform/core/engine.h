// The engine: owns every scene object, runs the frame, keeps time and scenes.
//
// One thread per engine: engines share no mutable state, so several may run side by side, on
// one thread or on several. `Step(dt)` runs one frame in this order:
//   1. input: queued pointer events become this frame's pointer state; systems
//      (the UI) see it first;
//   2. a scene load asked for earlier takes effect: every object not kept alive
//      is destroyed and the new scene is built;
//   3. every active component that has not had its first-frame step gets it;
//   4. every active component's per-frame step, in order of creation (objects
//      created during this step start stepping next frame);
//   5. timed routines whose wait is over resume, in the order they began waiting;
//   6. drawing (systems' OnDraw; nothing headless);
//   7. routines waiting for the end of the frame resume;
//   then destroyed objects are freed.
// Destroying an object takes effect at once (its steps run, it is no longer
// found or drawn); its memory is freed after the frame, so code running on it
// may finish safely.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_state.h"
#include "platform/math/math.h"

namespace platform {

/// Builds an object (its components and children); a template keeps its recipe to clone from.
using Recipe = std::function<void(SceneObject&)>;
/// Builds a whole scene's objects.
using SceneBuilder = std::function<void(Engine&)>;

/// A part of the engine that takes part in the frame (UI input, drawing).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  /// Step 1, after the pointer state is updated.
  virtual void OnInput(Engine&) {}
  /// Step 6.
  virtual void OnDraw(Engine&) {}
};

/// The progress of a background scene load.
struct SceneLoadStatus {
  std::string scene;
  bool isDone = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects ---------------------------------------------------------------
  /// A new, active root object of the current scene.
  SceneObject& CreateObject(std::string name);
  /// A template: built once by `recipe`, never active, never found; cloned by running the recipe
  /// again.
  SceneObject& CreateTemplate(std::string name, Recipe recipe);
  /// A clone of a template at the template's own pose, without a parent.
  SceneObject& Clone(const SceneObject& tmpl);
  /// A clone of a template at a given world pose, without a parent.
  SceneObject& Clone(const SceneObject& tmpl, Vec3 position, Quat rotation);
  /// Destroys the object and its children at once.
  void Destroy(SceneObject& object);
  /// The object (a root) and its children survive scene loads.
  void KeepAlive(SceneObject& object);

  /// Components of type T on active objects, in order of the objects' creation.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (!o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
      }
    }
    return found;
  }
  /// Components of type T on every live object, active or not (templates left out), in order
  /// of the objects' creation: what may show soon (a tool readying textures ahead).
  template <class T>
  std::vector<T*> FindComponentsIncludingInactive() const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (o->IsTemplate() || o->IsDestroyed()) continue;
      for (const auto& c : o->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
      }
    }
    return found;
  }
  template <class T>
  T* FindComponent() const {
    for (const auto& o : objects_) {
      if (!o->ActiveInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  /// While one lives, new objects run their creation and activation steps only when it ends.
  class BuildBatch {
   public:
    explicit BuildBatch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }
    ~BuildBatch() { engine_.EndBatch(); }
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

   private:
    Engine& engine_;
  };

  // --- the frame ---------------------------------------------------------------
  /// Runs one frame of `dt` real seconds (scaled by the time scale for game time).
  void Step(float dt);
  void QueuePointerEvent(const PointerEvent& e) { pointerEvents_.push_back(e); }
  const PointerState& Pointer() const { return pointer_; }
  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  void RemoveSystem(FrameSystem* system);

  // --- time ------------------------------------------------------------------
  /// Scaled seconds of this frame.
  float DeltaTime() const { return deltaTime_; }
  /// Real seconds of this frame.
  float RealDeltaTime() const { return realDeltaTime_; }
  /// Scaled seconds since the engine started.
  double Time() const { return scaledTime_; }
  double RealTime() const { return realTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  /// Frames per second the window aims for; 0 means the display's pace.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Number of the frame being run (or last run); the first frame is 0.
  uint64_t FrameNumber() const { return stepsStarted_ == 0 ? 0 : stepsStarted_ - 1; }
  bool InFrame() const { return inFrame_; }

  // --- scenes ----------------------------------------------------------------
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.contains(name); }
  /// Replaces the current scene at the start of the next frame.
  void LoadScene(const std::string& name);
  /// Like LoadScene; the status turns done once the new scene is built.
  std::shared_ptr<const SceneLoadStatus> LoadSceneInBackground(const std::string& name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  /// True from LoadScene until the scene it asked for has been built.
  bool IsSceneLoadPending() const { return !pendingScene_.empty(); }
  /// Called with the scene's name right after a scene has been built.
  std::function<void(const std::string&)> onSceneLoaded;

  Scheduler& Routines() { return scheduler_; }

  /// The engine's one T (a collision world, the UI's state...), made on first use. Services
  /// outlive every object, so components may use them up to their destruction step.
  template <class T>
  T& Service() {
    const size_t id = ServiceId<T>();
    if (id < services_.size() && services_[id]) return *static_cast<T*>(services_[id].get());
    // Made before its slot is taken: making it may make other services, which grows the list.
    auto made = std::make_shared<T>();
    T& service = *made;
    ServiceSlot(id) = std::move(made);
    return service;
  }
  /// The engine's T if it has one, else nullptr; never makes one.
  template <class T>
  T* FindService() const {
    const size_t id = ServiceId<T>();
    return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
  }
  /// Installs `service` as the engine's T, replacing the one it had (which goes when no one
  /// else holds it).
  template <class T>
  T& SetService(std::shared_ptr<T> service) {
    T& installed = *service;
    // The replaced one goes after the swap: its destruction may touch the list.
    std::shared_ptr<void> replaced = std::exchange(ServiceSlot(ServiceId<T>()), std::move(service));
    return installed;
  }
  /// Live (not destroyed) objects, templates included, in creation order.
  size_t ObjectCount() const;

 private:
  friend class SceneObject;
  friend class Component;

  // A small number per service type, the same in every engine: services are found by index.
  static size_t NextServiceId();
  template <class T>
  static size_t ServiceId() {
    static const size_t id = NextServiceId();
    return id;
  }
  std::shared_ptr<void>& ServiceSlot(size_t id) {
    if (id >= services_.size()) services_.resize(id + 1);
    return services_[id];
  }

  SceneObject& NewObject(std::string name, bool isTemplate);
  void Register(Component& c);
  void Sync(Component& c);
  void Restep(const Component& c);
  void SyncSubtree(SceneObject& o);
  void EndBatch();
  void ApplySceneLoad();
  void Sweep();
  void DestroyTree(SceneObject& o);

  // Declared first so it is destroyed last, after the objects.
  std::vector<std::shared_ptr<void>> services_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order
  // Beside each component: 1 while it takes per-frame steps (active, first frame done, not
  // destroyed), so the frame reads a dense row of bytes instead of every component.
  std::vector<uint8_t> stepping_;
  // Created, first-frame step not yet run, in order of creation; those deactivated before it
  // wait apart (parked) so that the frame does not pass over them again and again.
  std::vector<Component*> awaitingFirst_;
  uint64_t creations_ = 0;
  std::vector<Component*> batched_;  // added during a batch
  std::vector<FrameSystem*> systems_;
  std::vector<PointerEvent> pointerEvents_;
  PointerState pointer_;
  Scheduler scheduler_;
  int batchDepth_ = 0;
  bool needsSweep_ = false;
  bool inFrame_ = false;

  float deltaTime_ = 0.0f, realDeltaTime_ = 0.0f, timeScale_ = 1.0f;
  double scaledTime_ = 0.0, realTime_ = 0.0;
  int targetFrameRate_ = 0;
  uint64_t stepsStarted_ = 0;

  std::map<std::string, SceneBuilder> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoadStatus> pendingStatus_;
};

}  // namespace platform
