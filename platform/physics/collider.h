// Colliders on scene objects, and the circle queries the game asks of the scene.
//
// A `Collider` component puts its shape into its engine's collision world while
// its object is active, on its layer, following the object's world position,
// rotation about z and scale. Switched-off colliders and colliders of inactive
// objects are never found. Poses are brought up to date at each query, and
// only for objects that moved since the last one.
//
//   auto* hit = Physics::OverlapCircle(engine, centre, radius);  // the default layer mask
//   if (auto cast = Physics::CircleCast(engine, origin, r, dir, 1.0f, obstacleMask)) {
//     cast->collider->Object().GetComponent<ObstacleController>()->Bounce();
//   }
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collision_world.h"

namespace platform {

class Collider : public Component {
 public:
  explicit Collider(ColliderShape shape, int layer = 0, bool enabled = true)
      : shape_(shape), layer_(layer), enabled_(enabled) {}

  /// Switched-off colliders are never found.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }
  /// 0 to 31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  const ColliderShape& Shape() const { return shape_; }
  void SetShape(const ColliderShape& shape);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsScene;
  ColliderShape shape_;
  int layer_;
  bool enabled_;
  ColliderId id_{};
  uint64_t stamp_ = ~uint64_t{0};  // pose stamp last given to the world
  const Transform* parentSeen_ = nullptr;
};

/// The first collider met by a circle cast.
struct ColliderHit {
  Collider* collider = nullptr;
  /// The collider's surface point that the circle touches.
  Vec2 point;
  /// Unit, out of the collider towards the circle's centre.
  Vec2 normal;
  /// World units travelled; 0 when the circle touched it at the start.
  float distance = 0.0f;
};

/// One engine's colliders; reached through Engine::Service<PhysicsScene>() or the Physics calls.
class PhysicsScene {
 public:
  CollisionWorld& World() { return world_; }
  /// Brings every moved collider's pose up to date (the queries do it themselves).
  void Sync();

 private:
  friend class Collider;
  CollisionWorld world_;
  std::vector<Collider*> active_;
};

/// The game's queries, on an engine's colliders.
struct Physics {
  /// A switched-on collider on `layers` that the circle touches, or nullptr.
  static Collider* OverlapCircle(Engine& engine, Vec2 centre, float radius,
                                 LayerMask layers = kDefaultLayerMask);
  /// The first switched-on collider on `layers` that the sliding circle meets, if any.
  static std::optional<ColliderHit> CircleCast(Engine& engine, Vec2 origin, float radius,
                                               Vec2 direction, float distance,
                                               LayerMask layers = kDefaultLayerMask);
};

}  // namespace platform
