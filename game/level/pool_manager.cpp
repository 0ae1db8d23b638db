/*
 * Hands out dots, reflecting objects and obstacles for reuse, cloning a template only when no
 * inactive object of the wanted kind is left. Being inactive is the sole mark of a free object, so
 * callers give one back by deactivating it. What is handed out is still inactive: a caller must
 * activate it before asking again, or the same object comes back.
 */
#include "game/level/pool_manager.h"

#include <cassert>

#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/core/engine.h"

namespace Zendrix {

namespace {

// A clone made inactive before its creation steps run: it joins the collision world, and its
// components see their creation, only when its caller activates it.
template <class Controller>
Controller* CloneInactive(platform::Engine& engine, const Controller& prefab) {
  platform::Engine::BuildBatch batch(engine);
  platform::SceneObject& clone =
      engine.Clone(prefab.Object(), {0.0f, 0.0f, 0.0f}, platform::Quat::Identity());
  // Must happen while the batch is open; the batch closes when this function returns.
  clone.SetActive(false);
  Controller* made = clone.GetComponent<Controller>();
  assert(made && "a level object template lost its controller on cloning");
  return made;
}

// Linear search in creation order. With two objects of one id both active it yields null and the
// caller clones a third; once either is deactivated, the next request gets that one.
template <class Controller, class IdOf>
Controller* FreeOfKind(const std::vector<Controller*>& made, std::string_view id, IdOf idOf) {
  for (Controller* c : made) {
    if (!c->Object().ActiveInHierarchy() && idOf(*c) == id) return c;
  }
  return nullptr;
}

}  // namespace

platform::SceneObject& PoolManager::GetDotPathObject() {
  for (platform::SceneObject* dot : listDotPathObject) {
    if (!dot->ActiveInHierarchy()) return *dot;
  }
  assert(dotPathPrefab && "PoolManager::dotPathPrefab is not set");
  platform::Engine& engine = GetEngine();
  platform::Engine::BuildBatch batch(engine);
  // Without a template (a broken scene) an empty dot keeps the aiming going, unseen.
  platform::SceneObject& dot =
      dotPathPrefab ? engine.Clone(*dotPathPrefab) : engine.CreateObject("Dot");
  dot.SetActive(false);
  listDotPathObject.push_back(&dot);
  return dot;
}

ReflectObjectController* PoolManager::FindReflectObjectPrefab(std::string_view id) const {
  // Ids must match exactly, and of two templates with the same id the first in the list wins.
  for (ReflectObjectController* prefab : listReflectObjectControlPrefab) {
    if (prefab->reflectObjectID == id) return prefab;
  }
  return nullptr;
}

ObstacleController* PoolManager::FindObstaclePrefab(std::string_view id) const {
  for (ObstacleController* prefab : listObstacleControlPrefab) {
    if (prefab->obstacleID == id) return prefab;
  }
  return nullptr;
}

ReflectObjectController* PoolManager::GetReflectObjectControl(std::string_view id) {
  // The explicit reference return type avoids copying the id string for each object compared.
  auto idOf = [](const ReflectObjectController& c) -> const std::string& {
    return c.reflectObjectID;
  };
  if (ReflectObjectController* free = FreeOfKind(listReflectObjectControl, id, idOf)) return free;
  const ReflectObjectController* prefab = FindReflectObjectPrefab(id);
  if (!prefab) return nullptr;
  ReflectObjectController* made = CloneInactive(GetEngine(), *prefab);
  made->reflectObjectID = prefab->reflectObjectID;  // the kind is the template's, however built
  listReflectObjectControl.push_back(made);
  return made;
}

ObstacleController* PoolManager::GetObstacleControl(std::string_view id) {
  auto idOf = [](const ObstacleController& c) -> const std::string& { return c.obstacleID; };
  if (ObstacleController* free = FreeOfKind(listObstacleControl, id, idOf)) return free;
  const ObstacleController* prefab = FindObstaclePrefab(id);
  // An id without a template gives null and leaves the pool unchanged, so callers must check the
  // result.
  if (!prefab) return nullptr;
  ObstacleController* made = CloneInactive(GetEngine(), *prefab);
  // FreeOfKind matches on this id, so it must equal the template's for the clone to be found
  // again.
  made->obstacleID = prefab->obstacleID;
  listObstacleControl.push_back(made);
  return made;
}

}  // namespace Zendrix
