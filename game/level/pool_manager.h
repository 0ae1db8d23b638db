// The pools of the game scene: the dots of the aiming path and the level's reflect objects and
// obstacles, each kind made from its template and reused.
//
// A request is served by the earliest made object of the right kind that is inactive, and
// otherwise by a new clone of the template. An object counts as free while it is inactive:
// handing it back means deactivating it. The pool never destroys an object; they all live as
// long as the scene. Identifiers are compared exactly, case included; of two templates with
// the same identifier the first is used.
//
// One per game scene: a newer pool replaces the older, whose object is destroyed.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

namespace Zendrix {

class ReflectObjectController;
class ObstacleController;

class PoolManager : public platform::Component, public platform::SceneInstance<PoolManager> {
 public:
  // --- settings of the scene ---------------------------------------------------
  /// Template of the aiming path's dot.
  const platform::SceneObject* dotPathPrefab = nullptr;
  /// Reflect object templates (their controllers), one per kind, by reflectObjectID.
  std::vector<ReflectObjectController*> listReflectObjectControlPrefab;
  /// Obstacle templates (their controllers), one per kind, by obstacleID.
  std::vector<ObstacleController*> listObstacleControlPrefab;

  // --- what the pool has made, in order of creation; the lists only grow ---------
  std::vector<platform::SceneObject*> listDotPathObject;
  std::vector<ReflectObjectController*> listReflectObjectControl;
  std::vector<ObstacleController*> listObstacleControl;

  /// An inactive dot: the earliest free one, else a new clone at the template's own pose.
  platform::SceneObject& GetDotPathObject();
  /// An inactive reflect object of the kind `reflectObjectID`: the earliest free one as it was
  /// left, else a new clone at the origin, unrotated. Nullptr when no template has that
  /// identifier.
  ReflectObjectController* GetReflectObjectControl(std::string_view reflectObjectID);
  /// As GetReflectObjectControl, for obstacles by obstacleID.
  ObstacleController* GetObstacleControl(std::string_view obstacleID);

  /// The first reflect object template named `reflectObjectID`, or nullptr.
  ReflectObjectController* FindReflectObjectPrefab(std::string_view reflectObjectID) const;
  /// The first obstacle template named `obstacleID`, or nullptr.
  ObstacleController* FindObstaclePrefab(std::string_view obstacleID) const;

 protected:
  void OnCreated() override { ClaimInstance(this); }
  void OnDestroyed() override { ReleaseInstance(this); }
};

}  // namespace Zendrix
