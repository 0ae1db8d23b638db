/*
 * Links components to their object and engine, and tells the engine when an object's active state
 * in the hierarchy changes. Components reach everything through object_, which Attach sets, so
 * these calls cannot be used in a component's constructor. SetActive and SetParent compare
 * ActiveInHierarchy before and after their change and call SyncSubtree only when it differs.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"

namespace platform {

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}
Engine& Component::GetEngine() const {
  return object_->GetEngine();
}
bool Component::IsActive() const {
  return object_->ActiveInHierarchy();
}
float Component::DeltaTime() const {
  return object_->GetEngine().DeltaTime();
}

RoutineId Component::StartRoutine(Routine routine) const {
  // The parameter still owns the coroutine on this return, so its frame is destroyed without
  // having run a step.
  if (!object_->ActiveInHierarchy()) return {};
  return object_->GetEngine().Routines().Start(std::move(routine), object_->Routines());
}

void Component::StopRoutine(RoutineId id) const {
  object_->GetEngine().Routines().Stop(id);
}

SceneObject::SceneObject(Engine& engine, std::string name, bool isTemplate)
    : engine_(&engine), name_(std::move(name)), transform_(*this), isTemplate_(isTemplate) {}

// Each detach also removes the child from Children(), which ends the loop; without it the children
// would point at a dead parent.
SceneObject::~SceneObject() {
  // Free memory only; the lifecycle steps ran when the object was destroyed.
  transform_.SetParent(nullptr, false);
  while (!transform_.Children().empty()) transform_.Children().back()->SetParent(nullptr, false);
}

bool SceneObject::ActiveInHierarchy() const {
  if (isTemplate_ || destroyed_) return false;
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (!t->Object().activeSelf_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  bool before = ActiveInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent both answers are false: the flag is stored and no steps run.
  if (ActiveInHierarchy() != before) engine_->SyncSubtree(*this);
}

SceneObject* SceneObject::Parent() const {
  return transform_.Parent() ? &transform_.Parent()->Object() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  bool before = ActiveInHierarchy();
  transform_.SetParent(parent ? &parent->transform_ : nullptr, keepWorldPose);
  if (ActiveInHierarchy() != before) engine_->SyncSubtree(*this);
}

SceneObject& SceneObject::CreateChild(std::string name) {
  SceneObject& child = engine_->NewObject(std::move(name), isTemplate_);
  child.SetParent(this, false);
  return child;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  assert(!destroyed_ && "AddComponent on a destroyed object");
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // A template's components are stored but not registered.
  if (!isTemplate_) engine_->Register(ref);
}

}  // namespace platform
