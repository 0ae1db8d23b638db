/*
 * Keeps an engine's collision world in step with its scene objects and answers circle queries from
 * it. Activation enters a collider both in the world and in the scene's active list, and
 * deactivation removes it from both. Movement is not pushed as it happens: Physics calls Sync
 * before each query, so code that queries World() directly must do the same or it sees the poses
 * of the last update.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Rotation about z in degrees: the exact angle when the rotation is about z only.
float AngleAboutZ(const Transform& t) {
  if (!t.Parent()) return t.LocalEulerAngles().z;
  Quat q = t.Rotation();
  if (std::abs(q.x) < 1e-7f && std::abs(q.y) < 1e-7f) {
    // For a turn by a about z alone, z is sin(a/2) and w is cos(a/2), so doubling the arctangent
    // gives a: 0.7071 and 0.7071 give 90.
    return static_cast<float>(2.0 * std::atan2(q.z, q.w) * 180.0 / std::numbers::pi);
  }
  return q.EulerAngles().z;
}

ColliderPose PoseOf(const Transform& t) {
  Vec3 p = t.Position();
  Vec3 s = t.LossyScale();
  return {{p.x, p.y}, AngleAboutZ(t), {s.x, s.y}};
}

}  // namespace

void Collider::OnActivated() {
  PhysicsScene& scene = GetEngine().Service<PhysicsScene>();
  // `user` carries this collider through the world; the queries cast it back to Collider, so
  // whatever is added to this world must keep a Collider there.
  ColliderDef def{.shape = shape_,
                  .layer = layer_,
                  .enabled = enabled_,
                  .pose = PoseOf(GetTransform()),
                  .user = this};
  id_ = scene.world_.Add(def);
  assert(id_ && "Collider: unusable shape, layer or pose (CollisionWorld::CheckShape says why)");
  // Noting the pose just handed over lets the next Sync skip this collider if it has not moved.
  stamp_ = GetTransform().PoseStamp();
  parentSeen_ = GetTransform().Parent();
  scene.active_.push_back(this);
}

void Collider::OnDeactivated() {
  PhysicsScene& scene = GetEngine().Service<PhysicsScene>();
  scene.world_.Remove(id_);
  // An empty id marks the collider as out of the world: the setters then only store their value,
  // and OnDestroyed does not remove it again.
  id_ = {};
  // Sync follows these raw pointers, so none may outlast its collider.
  std::erase(scene.active_, this);
}

void Collider::OnDestroyed() {
  if (id_) OnDeactivated();
}

void Collider::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // While inactive, the value is only kept; OnActivated passes it on with the rest of the
  // definition. SetLayer and SetShape work alike.
  if (id_) GetEngine().Service<PhysicsScene>().world_.SetEnabled(id_, enabled);
}

void Collider::SetLayer(int layer) {
  layer_ = layer;
  if (id_) GetEngine().Service<PhysicsScene>().world_.SetLayer(id_, layer);
}

void Collider::SetShape(const ColliderShape& shape) {
  shape_ = shape;
  if (id_) GetEngine().Service<PhysicsScene>().world_.SetShape(id_, shape);
}

void PhysicsScene::Sync() {
  for (Collider* c : active_) {
    const Transform& t = c->GetTransform();
    uint64_t stamp = t.PoseStamp();
    // The parent is compared as well, so a new parent forces an update even if the stamp is equal.
    if (stamp == c->stamp_ && t.Parent() == c->parentSeen_) continue;
    c->stamp_ = stamp;
    c->parentSeen_ = t.Parent();
    world_.SetPose(c->id_, PoseOf(t));
  }
}

Collider* Physics::OverlapCircle(Engine& engine, Vec2 centre, float radius, LayerMask layers) {
  PhysicsScene& scene = engine.Service<PhysicsScene>();
  scene.Sync();
  auto hit = scene.World().OverlapCircle(centre, radius, layers);
  return hit ? static_cast<Collider*>(hit->user) : nullptr;
}

std::optional<ColliderHit> Physics::CircleCast(Engine& engine, Vec2 origin, float radius,
                                               Vec2 direction, float distance, LayerMask layers) {
  PhysicsScene& scene = engine.Service<PhysicsScene>();
  scene.Sync();
  auto hit = scene.World().CircleCast(origin, radius, direction, distance, layers);
  // No hit gives an empty result, so a ColliderHit that is returned comes from a real contact.
  if (!hit) return std::nullopt;
  return ColliderHit{static_cast<Collider*>(hit->user), hit->point, hit->normal, hit->distance};
}

}  // namespace platform
