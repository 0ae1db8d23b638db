#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>

#include "platform/core/app_identity.h"

namespace platform {
namespace {
// Hands out service numbers; shared by every engine and thread, so atomic.
std::atomic<size_t> g_nextServiceId{0};
}  // namespace

size_t Engine::NextServiceId() {
  return g_nextServiceId.fetch_add(1, std::memory_order_relaxed);
}

Engine::Engine() {
  objects_.reserve(256);
  components_.reserve(1024);
  stepping_.reserve(1024);
  awaitingFirst_.reserve(256);
  pointerEvents_.reserve(16);
}

Engine::~Engine() {
  // The end of the run destroys everything with its steps, so single instances let go.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (!o.destroyed_ && o.Parent() == nullptr) Destroy(o);
  }
  objects_.clear();
}

SceneObject& Engine::NewObject(std::string name, bool isTemplate) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), isTemplate));
  return *objects_.back();
}

SceneObject& Engine::CreateObject(std::string name) {
  return NewObject(std::move(name), false);
}

namespace {
// The recipe a template was made with; kept on the template as an invisible component.
class TemplateRecipe final : public Component {
 public:
  explicit TemplateRecipe(Recipe r) : recipe(std::move(r)) {}
  Recipe recipe;
};
}  // namespace

SceneObject& Engine::CreateTemplate(std::string name, Recipe recipe) {
  SceneObject& t = NewObject(std::move(name), true);
  recipe(t);
  t.AddComponent<TemplateRecipe>(std::move(recipe));
  return t;
}

SceneObject& Engine::Clone(const SceneObject& tmpl) {
  const Transform& tt = tmpl.GetTransform();
  return Clone(tmpl, tt.LocalPosition(), tt.LocalRotation());
}

SceneObject& Engine::Clone(const SceneObject& tmpl, Vec3 position, Quat rotation) {
  auto* recipe = tmpl.GetComponent<TemplateRecipe>();
  assert(recipe && "Clone needs a template made with CreateTemplate");
  BuildBatch batch(*this);
  SceneObject& o = CreateObject(tmpl.Name());
  o.activeSelf_ = tmpl.ActiveSelf();
  if (recipe) recipe->recipe(o);
  Transform& t = o.GetTransform();
  t.SetLocalScale(tmpl.GetTransform().LocalScale());
  t.SetPosition(position);
  if (rotation == tmpl.GetTransform().LocalRotation()) {
    t.SetLocalEulerAngles(tmpl.GetTransform().LocalEulerAngles());
  } else {
    t.SetRotation(rotation);
  }
  return o;
}

void Engine::Register(Component& c) {
  c.index_ = components_.size();
  components_.push_back(&c);
  stepping_.push_back(0);
  if (batchDepth_ > 0) {
    batched_.push_back(&c);
  } else {
    Sync(c);
  }
}

void Engine::Restep(const Component& c) {
  stepping_[c.index_] = !c.destroyed_ && c.firstFrameDone_ && c.activeNotified_;
}

void Engine::Sync(Component& c) {
  // Brings one component's notified state in line with its object's state.
  if (c.destroyed_) return;
  SceneObject& o = *c.object_;
  if (o.ActiveInHierarchy() && !c.created_) {
    c.created_ = true;
    c.createdOrder_ = ++creations_;
    awaitingFirst_.push_back(&c);
    c.OnCreated();
  }
  if (c.destroyed_) return;
  bool active = o.ActiveInHierarchy();
  if (active && !c.activeNotified_) {
    c.activeNotified_ = true;
    if (c.parked_) {
      // Back in its place among the waiting, as if it had never left.
      c.parked_ = false;
      auto at = std::lower_bound(
          awaitingFirst_.begin(), awaitingFirst_.end(), c.createdOrder_,
          [](const Component* w, uint64_t order) { return w->createdOrder_ < order; });
      awaitingFirst_.insert(at, &c);
    }
    Restep(c);
    c.OnActivated();
  } else if (!active && c.activeNotified_) {
    c.activeNotified_ = false;
    Restep(c);
    c.OnDeactivated();
  }
}

void Engine::SyncSubtree(SceneObject& o) {
  if (!o.ActiveInHierarchy()) scheduler_.StopAll(o.Routines());
  // Inside a batch, components not yet created wait for the batch's end.
  // Index loops: a step may add components or children.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (batchDepth_ == 0 || o.components_[i]->created_) Sync(*o.components_[i]);
  }
  // Every child, also one switched off itself: a step above may have switched it off just now
  // (a view that hides its panel as it goes), and its components are still to hear of it.
  const auto& children = o.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i) SyncSubtree(children[i]->Object());
}

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Index loop: creation steps may build more objects, which join this pass.
  for (size_t i = 0; i < batched_.size(); ++i) Sync(*batched_[i]);
  batched_.clear();
}

void Engine::Destroy(SceneObject& o) {
  if (o.destroyed_) return;
  DestroyTree(o);
  o.GetTransform().SetParent(nullptr, false);
  needsSweep_ = true;
}

void Engine::DestroyTree(SceneObject& o) {
  // Children first are detached from the world with their parent; steps run parent first.
  bool wasActive = o.ActiveInHierarchy();
  scheduler_.StopAll(o.Routines());
  o.destroyed_ = true;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    if (wasActive && c.activeNotified_) {
      c.activeNotified_ = false;
      Restep(c);
      c.OnDeactivated();
    }
  }
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    Restep(c);
    if (c.created_) c.OnDestroyed();
  }
  // The list may change while children's steps run: copy it.
  std::vector<Transform*> children = o.GetTransform().Children();
  for (Transform* child : children) {
    if (!child->Object().destroyed_) DestroyTree(child->Object());
  }
}

void Engine::KeepAlive(SceneObject& o) {
  assert(o.Parent() == nullptr && "only a root object can be kept alive across scene loads");
  o.keptAlive_ = true;
}

void Engine::RemoveSystem(FrameSystem* system) {
  std::erase(systems_, system);
}

size_t Engine::ObjectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                           [](const auto& o) { return !o->destroyed_; }));
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  assert(HasScene(name) && "LoadScene: no scene registered under that name");
  pendingScene_ = name;
  pendingStatus_.reset();
}

std::shared_ptr<const SceneLoadStatus> Engine::LoadSceneInBackground(const std::string& name) {
  LoadScene(name);
  pendingStatus_ = std::make_shared<SceneLoadStatus>();
  pendingStatus_->scene = name;
  return pendingStatus_;
}

void Engine::ApplySceneLoad() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto status = std::move(pendingStatus_);
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    PrintNote("no scene named \"%s\"", name.c_str());
    return;
  }
  // Roots that are not kept alive go, with their children.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (!o.destroyed_ && !o.keptAlive_ && o.Parent() == nullptr) Destroy(o);
  }
  activeScene_ = name;
  {
    BuildBatch batch(*this);
    it->second(*this);
  }
  if (status) status->isDone = true;
  if (onSceneLoaded) onSceneLoaded(activeScene_);
}

void Engine::Sweep() {
  size_t kept = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_) continue;
    c->index_ = kept;
    components_[kept] = c;
    stepping_[kept] = stepping_[i];
    ++kept;
  }
  components_.resize(kept);
  stepping_.resize(kept);
  std::erase_if(awaitingFirst_, [](Component* c) { return c->destroyed_; });
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
  needsSweep_ = false;
}

void Engine::Step(float dt) {
  assert(!inFrame_ && "Engine::Step is not re-entrant");
  inFrame_ = true;
  ++stepsStarted_;
  realDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  scaledTime_ += deltaTime_;
  realTime_ += dt;
  scheduler_.SetClock(stepsStarted_, scaledTime_, realTime_);

  // 1. Input.
  pointer_.wentDown = false;
  pointer_.wentUp = false;
  for (const PointerEvent& e : pointerEvents_) {
    pointer_.position = e.position;
    if (e.kind == PointerEvent::Kind::kDown) {
      pointer_.wentDown = true;
      pointer_.held = true;
    } else if (e.kind == PointerEvent::Kind::kUp) {
      pointer_.wentUp = pointer_.wentUp || pointer_.held || pointer_.wentDown;
      pointer_.held = false;
    }
  }
  pointerEvents_.clear();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);

  // 2. Scene load.
  if (!pendingScene_.empty()) ApplySceneLoad();

  // 3. First-frame steps (components made active during this pass get theirs too). A
  // component's activation flag follows its object's place in the hierarchy at once (every
  // change of activity or parent syncs it), so it stands in for walking up the parents.
  for (size_t i = 0; i < awaitingFirst_.size(); ++i) {
    Component* c = awaitingFirst_[i];
    if (c->destroyed_ || c->firstFrameDone_ || !c->activeNotified_) continue;
    assert(c->object_->ActiveInHierarchy());
    c->firstFrameDone_ = true;
    Restep(*c);
    c->OnFirstFrame();
  }
  std::erase_if(awaitingFirst_, [](Component* c) {
    if (c->destroyed_ || c->firstFrameDone_) return true;
    if (c->activeNotified_) return false;
    c->parked_ = true;  // inactive: waits apart until activated again
    return true;
  });

  // 4. Per-frame steps, over the components that existed when the step began (the activation
  // flag again standing in for the hierarchy).
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    if (!stepping_[i]) continue;
    Component* c = components_[i];
    assert(!c->destroyed_ && c->firstFrameDone_ && c->activeNotified_);
    assert(c->object_->ActiveInHierarchy());
    c->OnFrame();
  }

  // 5. Timed routines.
  scheduler_.ResumeWaits();

  // 6. Drawing.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnDraw(*this);

  // 7. End of frame.
  scheduler_.ResumeEndOfFrame();

  if (needsSweep_) Sweep();
  inFrame_ = false;
}

}  // namespace platform
