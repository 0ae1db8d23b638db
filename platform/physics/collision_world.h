// Collision queries: colliders on layers, circle overlap and circle cast.
//
// Nothing is simulated here. A CollisionWorld holds colliders (circle, box,
// capsule, convex polygon), each with a layer, an on/off switch, an opaque
// user pointer and a world pose. The game moves the ball by hand and asks two
// questions each frame: "does this circle touch anything on these layers?" and
// "what does this circle hit first when it slides along this line?".
//
// Use:
//   CollisionWorld world;
//   ColliderId id = world.Add({.shape = ColliderShape::Box({1, 0.5f}), .layer = 8,
//                              .pose = {.position = {0, 2}, .rotation = 30}});
//   world.SetPose(id, {.position = {0, 3}, .rotation = 45});   // each frame it moves
//   if (auto hit = world.CircleCast(origin, 0.2f, dir, 1.0f, 1u << 8)) { ... hit->normal ... }
//
// Geometry. A collider's local shape is scaled by the pose's scale (the centre
// offset too), rotated by the pose's rotation in degrees about z and moved to
// the pose's position. A circle under non-uniform scale keeps a round shape of
// radius r * max(|sx|, |sy|); a capsule scales its width and height. Polygons
// are taken as the convex hull of their points.
//
// Exactness. Results match the exact geometry of these shapes well within
// 1e-4 world units (about 2e-5 at worst in the tests). Box2D 2.4's distance
// and shape-cast routines run inside, on its dynamic tree, but not as Box2D
// would use them by itself: its polygon skin (b2_polygonRadius, 0.01) is left
// out of every shape, the shape cast's own 0.01 shortfall is given back, and
// each cast is finished with exact distance steps past the cast's tolerance
// (0.0025), which on its own would put hits up to 0.004 short.
//
// Choices that callers can rely on:
// - Touching counts: a circle whose edge lies on a collider's edge (within
//   kContactSlop) overlaps it, and a cast that starts so reports it at 0.
// - When several colliders qualify, the overlap returns the one added first;
//   the cast returns the nearest hit and, among equal distances, the one added
//   first. The answer does not depend on the broad phase's internal order.
// - Switched-off colliders and colliders on layers outside the mask are
//   never found.
//
// Cost. Queries never allocate. SetPose with an unchanged pose does nothing;
// a turn alone never touches the broad phase (its bounds are a circle around
// the position, and the rotation is worked out only when a query comes near);
// a move re-inserts the collider only when it leaves the margin around its old
// bounds. Queries update that cached rotation, so even queries must not run
// on two threads at once.
//
// Ids stay valid until their own collider is removed; a removed id is
// rejected by every call, even after its slot is reused. A moved-from world
// may only be destroyed or assigned to.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/math/math.h"

namespace platform {

/// Bit n stands for layer n.
using LayerMask = std::uint32_t;

/// Every layer but layer 2, which holds what the queries should pass through.
inline constexpr LayerMask kDefaultLayerMask = ~(LayerMask{1} << 2);
/// Every layer.
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
/// Number of layers; a collider's layer is 0 to kLayerCount - 1.
inline constexpr int kLayerCount = 32;
/// Most points of a polygon collider.
inline constexpr int kMaxPolygonPoints = 8;
/// World units: gaps this small count as touching.
inline constexpr float kContactSlop = 1e-5f;

/// Which way the round ends of a capsule face.
enum class CapsuleDirection { kVertical, kHorizontal };

/// The local shape of a collider, before its pose's scale.
struct ColliderShape {
  enum class Kind { kCircle, kBox, kCapsule, kPolygon };

  Kind kind = Kind::kBox;
  /// Local centre of circle, box and capsule; polygons place their points directly.
  Vec2 offset{};
  /// Circle radius, local units.
  float radius = 0.5f;
  /// Box and capsule width and height, local units.
  Vec2 size{1.0f, 1.0f};
  /// Capsule only: a vertical capsule is round at top and bottom.
  CapsuleDirection direction = CapsuleDirection::kVertical;
  /// Polygon only: the first pointCount entries, local units.
  std::array<Vec2, kMaxPolygonPoints> points{};
  int pointCount = 0;

  static ColliderShape Circle(float radius, Vec2 offset = {});
  static ColliderShape Box(Vec2 size, Vec2 offset = {});
  /// A rectangle of `size` whose ends along `direction` are half circles of
  /// its width across it; shorter than wide, it is a circle of that width.
  static ColliderShape Capsule(Vec2 size, CapsuleDirection direction, Vec2 offset = {});
  /// Up to kMaxPolygonPoints points; extra points are dropped (CheckShape reports it).
  static ColliderShape Polygon(std::span<const Vec2> points);
  static ColliderShape Polygon(std::initializer_list<Vec2> points) {
    return Polygon(std::span<const Vec2>(points.begin(), points.size()));
  }
};

/// Where a collider stands in the world.
struct ColliderPose {
  Vec2 position{};
  /// Degrees about z, counter-clockwise.
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};

  friend bool operator==(const ColliderPose&, const ColliderPose&) = default;
};

/// Everything a collider starts with.
struct ColliderDef {
  ColliderShape shape{};
  /// 0 to 31.
  int layer = 0;
  bool enabled = true;
  ColliderPose pose{};
  /// Handed back by the queries; the physics never reads it.
  void* user = nullptr;
};

/// Names one collider of one world. The default value names none.
struct ColliderId {
  std::uint32_t index = 0;
  /// 0 only in the null id.
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

/// A collider found by an overlap query.
struct OverlapHit {
  ColliderId collider{};
  void* user = nullptr;
};

/// The first collider met by a circle cast.
struct CastHit {
  ColliderId collider{};
  void* user = nullptr;
  /// The point of the collider's surface that the circle touches; the circle's
  /// centre when that started inside the collider.
  Vec2 point{};
  /// Unit, out of the collider towards the circle's centre.
  Vec2 normal{};
  /// World units travelled before touching; 0 when it started touching or inside.
  float distance = 0.0f;
};

/// A set of colliders that answers circle queries.
class CollisionWorld {
 public:
  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(CollisionWorld&&) noexcept;
  CollisionWorld& operator=(CollisionWorld&&) noexcept;
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  /// Empty when `shape` can be used; otherwise what is wrong with it.
  static std::string_view CheckShape(const ColliderShape& shape);

  /// Adds a collider; the null id when its shape, layer or pose is unusable
  /// (CheckShape says why for the shape; layers are 0 to 31; poses must be finite).
  ColliderId Add(const ColliderDef& def);
  /// Removes a collider; false for an id that names none.
  bool Remove(ColliderId id);
  /// True while `id` names a collider of this world.
  bool Contains(ColliderId id) const;
  /// Number of colliders, switched off or not.
  int Count() const;

  /// Moves a collider. Unchanged poses cost nothing; false for an unknown id
  /// or a pose with a non-finite number (the old pose stays).
  bool SetPose(ColliderId id, const ColliderPose& pose);
  /// Replaces the local shape; false for an unknown id or an unusable shape.
  bool SetShape(ColliderId id, const ColliderShape& shape);
  /// Switched-off colliders are never found; false for an unknown id.
  bool SetEnabled(ColliderId id, bool enabled);
  /// False for an unknown id or a layer outside 0 to 31.
  bool SetLayer(ColliderId id, int layer);
  /// False for an unknown id.
  bool SetUser(ColliderId id, void* user);

  /// Nullptr for an unknown id.
  const ColliderPose* GetPose(ColliderId id) const;
  bool IsEnabled(ColliderId id) const;
  /// -1 for an unknown id.
  int GetLayer(ColliderId id) const;
  void* GetUser(ColliderId id) const;

  /// A switched-on collider on `layers` that the circle touches or overlaps,
  /// the one added first when there are several; none for a negative or
  /// non-finite input.
  std::optional<OverlapHit> OverlapCircle(Vec2 centre, float radius,
                                          LayerMask layers = kDefaultLayerMask) const;

  /// Slides a circle from `origin` along `direction` (normalised here) for
  /// `distance` and reports the first switched-on collider on `layers` that it
  /// touches. A collider that the circle already touches or overlaps at the
  /// start is hit at distance 0, with the normal from its nearest surface
  /// point towards the centre, or against `direction` when the centre lies
  /// inside it; unless the circle is already moving away from it (that
  /// normal points along `direction`), when the cast looks past it. None for a zero direction or a
  /// negative or non-finite input.
  std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    LayerMask layers = kDefaultLayerMask) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
