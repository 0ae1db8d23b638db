#include "platform/physics/collision_world.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>  // not pulled in by box2d.h
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_math.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform {
namespace {

// Box2D's shape cast treats every shape as at least b2_polygonRadius thick and
// stops b2_polygonRadius short of the sum of the radii. The narrow phase below
// hands it skin-free proxies, adds this to the collider's radius so that it
// aims at the exact contact distance or slightly before it, and then finishes
// with exact distance steps.
constexpr float kBox2dSkin = b2_polygonRadius;

// A cast's finishing steps stop when the gap is this small.
constexpr float kCastConverged = 1e-6f;
constexpr int kCastSteps = 16;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Box2D's tree keeps b2_aabbExtension (0.1) around each proxy; colliders get
// this much more, so that one drifting a few hundredths a frame goes back into
// the tree only every several frames. The narrow phase uses the exact pose, so
// the margin costs only a few more candidates per query.
constexpr float kMoveMargin = 0.2f;
constexpr float kLeadSteps = 8.0f;
constexpr float kMaxLead = 0.06f;

b2AABB Grown(const b2AABB& box, float by) {
  b2AABB out;
  out.lowerBound = box.lowerBound - b2Vec2(by, by);
  out.upperBound = box.upperBound + b2Vec2(by, by);
  return out;
}

bool Finite(float v) {
  return std::isfinite(v);
}
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const ColliderPose& p) {
  return Finite(p.position) && Finite(p.rotation) && Finite(p.scale);
}

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

// The circle being queried is one point at its centre, placed by its transform.
const b2Vec2 kCentre(0.0f, 0.0f);

// Fields used by every move and every query come first, the rest after.
struct Slot {
  std::uint32_t generation = 1;
  std::int32_t proxy = b2_nullNode;
  bool alive = false;
  bool enabled = true;
  mutable bool rotationStale = true;
  int layer = 0;
  std::uint64_t serial = 0;  // order of addition, for ties
  b2Vec2 position;
  // Every turn of the shape lies within this distance of the position, so the
  // broad phase never needs the rotation: turning costs nothing until a query
  // comes near.
  float boundRadius = 0.0f;
  b2AABB aabb;  // position +- boundRadius
  ColliderPose pose;
  mutable b2Rot rotation;

  // The shape after the pose's scale, before its rotation: a point cloud whose
  // convex hull, thickened by `radius`, is the collider.
  int count = 0;
  float radius = 0.0f;
  b2Vec2 verts[kMaxPolygonPoints];

  void* user = nullptr;
  ColliderShape shape;
};

void BuildScaledShape(Slot& s) {
  const ColliderShape& sh = s.shape;
  Vec2 k = s.pose.scale;
  Vec2 ak{std::fabs(k.x), std::fabs(k.y)};
  auto scaled = [k](Vec2 p) { return b2Vec2(p.x * k.x, p.y * k.y); };
  switch (sh.kind) {
    case ColliderShape::Kind::kCircle:
      s.count = 1;
      s.verts[0] = scaled(sh.offset);
      s.radius = sh.radius * std::max(ak.x, ak.y);
      break;
    case ColliderShape::Kind::kBox: {
      Vec2 h = sh.size * 0.5f;
      s.count = 4;
      s.verts[0] = scaled(sh.offset + Vec2{-h.x, -h.y});
      s.verts[1] = scaled(sh.offset + Vec2{h.x, -h.y});
      s.verts[2] = scaled(sh.offset + Vec2{h.x, h.y});
      s.verts[3] = scaled(sh.offset + Vec2{-h.x, h.y});
      s.radius = 0.0f;
      break;
    }
    case ColliderShape::Kind::kCapsule: {
      float w = sh.size.x * ak.x, h = sh.size.y * ak.y;
      bool vertical = sh.direction == CapsuleDirection::kVertical;
      float across = vertical ? w : h, along = vertical ? h : w;
      float r = across * 0.5f;
      float half = std::max(0.0f, along * 0.5f - r);
      b2Vec2 c = scaled(sh.offset);
      b2Vec2 axis = vertical ? b2Vec2(0.0f, half) : b2Vec2(half, 0.0f);
      s.count = 2;
      s.verts[0] = c - axis;
      s.verts[1] = c + axis;
      s.radius = r;
      break;
    }
    case ColliderShape::Kind::kPolygon:
      s.count = sh.pointCount;
      for (int i = 0; i < sh.pointCount; ++i) s.verts[i] = scaled(sh.points[i]);
      s.radius = 0.0f;
      break;
  }
  float far = 0.0f;
  for (int i = 0; i < s.count; ++i) far = std::max(far, s.verts[i].Length());
  s.boundRadius = far + s.radius;
}

void PlaceBounds(Slot& s) {
  b2Vec2 r(s.boundRadius, s.boundRadius);
  s.aabb.lowerBound = s.position - r;
  s.aabb.upperBound = s.position + r;
}

b2Transform Placement(const Slot& s) {
  if (s.rotationStale) {
    float degrees = s.pose.rotation;
    // Wrapping first keeps a long-spinning object's angle precise.
    if (std::fabs(degrees) > 360.0f) degrees = std::fmod(degrees, 360.0f);
    float radians = degrees * kDegToRad;
    s.rotation.s = std::sin(radians);
    s.rotation.c = std::cos(radians);
    s.rotationStale = false;
  }
  return b2Transform(s.position, s.rotation);
}

// Closest points between the collider's core (its points, radius left out)
// and a point.
struct CoreDistance {
  float distance;
  b2Vec2 onShape;
};

CoreDistance DistanceToPoint(const Slot& s, const b2Transform& xf, b2Vec2 at,
                             b2SimplexCache& cache) {
  b2DistanceInput in;
  in.proxyA.Set(s.verts, s.count, 0.0f);
  in.proxyB.Set(&kCentre, 1, 0.0f);
  in.transformA = xf;
  in.transformB.Set(at, 0.0f);
  in.useRadii = false;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return {out.distance, out.pointA};
}

// Where the segment o + t d, t in [0, maxT], enters the circle (c, r): 0 when
// it starts inside, negative when it misses.
float CircleEntry(b2Vec2 c, float r, b2Vec2 o, b2Vec2 d, float maxT) {
  b2Vec2 m = o - c;
  float b = b2Dot(m, d);
  float k = b2Dot(m, m) - r * r;
  if (k <= 0.0f) return 0.0f;
  if (b >= 0.0f) return -1.0f;
  float disc = b * b - k;
  if (disc < 0.0f) return -1.0f;
  float t = -b - std::sqrt(disc);
  return t <= maxT ? t : -1.0f;
}

}  // namespace

struct CollisionWorld::Impl {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  b2DynamicTree tree;
  std::uint64_t nextSerial = 1;
  int count = 0;

  Slot* Find(ColliderId id) {
    if (!id || id.index >= slots.size()) return nullptr;
    Slot& s = slots[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }
  const Slot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

  ColliderId IdOf(std::uint32_t index) const { return {index, slots[index].generation}; }

  static bool Wanted(const Slot& s, LayerMask layers) {
    return s.enabled && ((layers >> s.layer) & 1u) != 0;
  }

  void Insert(Slot& s, std::uint32_t index) {
    s.proxy = tree.CreateProxy(Grown(s.aabb, kMoveMargin),
                               reinterpret_cast<void*>(std::uintptr_t{index}));
  }

  // Puts the collider's new bounds into the tree. Still inside its old fat
  // bounds, it stays where it is, unless it may have shrunk, when the tree
  // decides whether the old bounds are now too loose.
  void Refit(Slot& s, b2Vec2 step, bool mayHaveShrunk) {
    if (!mayHaveShrunk && tree.GetFatAABB(s.proxy).Contains(s.aabb)) return;
    // Stretched ahead along the last step, so that a steady mover stays in
    // longer; the stretch is capped so that a jump does not leave a huge box.
    float length = step.Length();
    if (length > kMaxLead) step *= kMaxLead / length;
    tree.MoveProxy(s.proxy, Grown(s.aabb, kMoveMargin), kLeadSteps / b2_aabbMultiplier * step);
  }
};

// --- shapes ------------------------------------------------------------------

ColliderShape ColliderShape::Circle(float radius, Vec2 offset) {
  ColliderShape s;
  s.kind = Kind::kCircle;
  s.radius = radius;
  s.offset = offset;
  return s;
}

ColliderShape ColliderShape::Box(Vec2 size, Vec2 offset) {
  ColliderShape s;
  s.kind = Kind::kBox;
  s.size = size;
  s.offset = offset;
  return s;
}

ColliderShape ColliderShape::Capsule(Vec2 size, CapsuleDirection direction, Vec2 offset) {
  ColliderShape s;
  s.kind = Kind::kCapsule;
  s.size = size;
  s.direction = direction;
  s.offset = offset;
  return s;
}

ColliderShape ColliderShape::Polygon(std::span<const Vec2> points) {
  ColliderShape s;
  s.kind = Kind::kPolygon;
  s.pointCount = static_cast<int>(std::min<std::size_t>(points.size(), kMaxPolygonPoints));
  std::copy_n(points.begin(), s.pointCount, s.points.begin());
  // Remember an overlong list so that CheckShape can refuse it.
  if (points.size() > kMaxPolygonPoints) s.pointCount = kMaxPolygonPoints + 1;
  return s;
}

std::string_view CollisionWorld::CheckShape(const ColliderShape& shape) {
  if (!Finite(shape.offset)) return "collider offset is not a finite number";
  switch (shape.kind) {
    case ColliderShape::Kind::kCircle:
      if (!Finite(shape.radius) || shape.radius < 0.0f)
        return "circle collider radius must be a finite number, 0 or more";
      return {};
    case ColliderShape::Kind::kBox:
    case ColliderShape::Kind::kCapsule:
      if (!Finite(shape.size) || shape.size.x < 0.0f || shape.size.y < 0.0f)
        return "box or capsule collider size must be finite numbers, 0 or more";
      if (shape.kind == ColliderShape::Kind::kCapsule &&
          shape.direction != CapsuleDirection::kVertical &&
          shape.direction != CapsuleDirection::kHorizontal)
        return "capsule collider direction is neither vertical nor horizontal";
      return {};
    case ColliderShape::Kind::kPolygon:
      if (shape.pointCount < 3 || shape.pointCount > kMaxPolygonPoints)
        return "polygon collider needs 3 to 8 points";
      for (int i = 0; i < shape.pointCount; ++i)
        if (!Finite(shape.points[i])) return "polygon collider point is not a finite number";
      return {};
  }
  return "collider shape kind is unknown";
}

// --- the world ---------------------------------------------------------------

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;
CollisionWorld::CollisionWorld(CollisionWorld&&) noexcept = default;
CollisionWorld& CollisionWorld::operator=(CollisionWorld&&) noexcept = default;

ColliderId CollisionWorld::Add(const ColliderDef& def) {
  if (!CheckShape(def.shape).empty() || def.layer < 0 || def.layer >= kLayerCount ||
      !Finite(def.pose))
    return {};
  std::uint32_t index;
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(impl_->slots.size());
    impl_->slots.emplace_back();
  }
  Slot& s = impl_->slots[index];
  s.shape = def.shape;
  s.pose = def.pose;
  s.user = def.user;
  s.layer = def.layer;
  s.enabled = def.enabled;
  s.alive = true;
  s.serial = impl_->nextSerial++;
  s.position = ToB2(def.pose.position);
  s.rotationStale = true;
  BuildScaledShape(s);
  PlaceBounds(s);
  impl_->Insert(s, index);
  ++impl_->count;
  return impl_->IdOf(index);
}

bool CollisionWorld::Remove(ColliderId id) {
  Slot* s = impl_->Find(id);
  if (!s) return false;
  impl_->tree.DestroyProxy(s->proxy);
  s->proxy = b2_nullNode;
  s->alive = false;
  s->user = nullptr;
  if (++s->generation == 0) s->generation = 1;  // 0 is the null id's
  impl_->freeSlots.push_back(id.index);
  --impl_->count;
  return true;
}

bool CollisionWorld::Contains(ColliderId id) const {
  return impl_->Find(id) != nullptr;
}

int CollisionWorld::Count() const {
  return impl_->count;
}

bool CollisionWorld::SetPose(ColliderId id, const ColliderPose& pose) {
  Slot* s = impl_->Find(id);
  if (!s || !Finite(pose)) return false;
  if (pose == s->pose) return true;
  bool rescaled = !(pose.scale == s->pose.scale);
  bool turned = pose.rotation != s->pose.rotation;
  s->pose = pose;
  b2Vec2 before = s->position;
  s->position = ToB2(pose.position);
  if (turned) s->rotationStale = true;
  if (rescaled) BuildScaledShape(*s);
  PlaceBounds(*s);
  impl_->Refit(*s, s->position - before, rescaled);
  return true;
}

bool CollisionWorld::SetShape(ColliderId id, const ColliderShape& shape) {
  Slot* s = impl_->Find(id);
  if (!s || !CheckShape(shape).empty()) return false;
  s->shape = shape;
  BuildScaledShape(*s);
  PlaceBounds(*s);
  impl_->Refit(*s, b2Vec2_zero, true);
  return true;
}

bool CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
  Slot* s = impl_->Find(id);
  if (!s) return false;
  s->enabled = enabled;
  return true;
}

bool CollisionWorld::SetLayer(ColliderId id, int layer) {
  Slot* s = impl_->Find(id);
  if (!s || layer < 0 || layer >= kLayerCount) return false;
  s->layer = layer;
  return true;
}

bool CollisionWorld::SetUser(ColliderId id, void* user) {
  Slot* s = impl_->Find(id);
  if (!s) return false;
  s->user = user;
  return true;
}

const ColliderPose* CollisionWorld::GetPose(ColliderId id) const {
  const Slot* s = impl_->Find(id);
  return s ? &s->pose : nullptr;
}

bool CollisionWorld::IsEnabled(ColliderId id) const {
  const Slot* s = impl_->Find(id);
  return s && s->enabled;
}

int CollisionWorld::GetLayer(ColliderId id) const {
  const Slot* s = impl_->Find(id);
  return s ? s->layer : -1;
}

void* CollisionWorld::GetUser(ColliderId id) const {
  const Slot* s = impl_->Find(id);
  return s ? s->user : nullptr;
}

// --- queries -----------------------------------------------------------------

std::optional<OverlapHit> CollisionWorld::OverlapCircle(Vec2 centre, float radius,
                                                        LayerMask layers) const {
  if (!Finite(centre) || !Finite(radius) || radius < 0.0f) return std::nullopt;

  struct Search {
    const Impl* world;
    b2Vec2 centre;
    float radius;
    LayerMask layers;
    const Slot* best = nullptr;
    std::uint32_t bestIndex = 0;

    bool QueryCallback(std::int32_t proxy) {
      auto index = static_cast<std::uint32_t>(
          reinterpret_cast<std::uintptr_t>(world->tree.GetUserData(proxy)));
      const Slot& s = world->slots[index];
      if (!Impl::Wanted(s, layers) || (best && s.serial > best->serial)) return true;
      float near = radius + s.boundRadius + kContactSlop;
      if (b2DistanceSquared(centre, s.position) > near * near) return true;
      b2SimplexCache cache;
      cache.count = 0;
      CoreDistance d = DistanceToPoint(s, Placement(s), centre, cache);
      if (d.distance <= radius + s.radius + kContactSlop) {
        best = &s;
        bestIndex = index;
      }
      return true;
    }
  };

  b2Vec2 c = ToB2(centre);
  Search search{impl_.get(), c, radius, layers};
  b2AABB box;
  box.lowerBound = c - b2Vec2(radius + kContactSlop, radius + kContactSlop);
  box.upperBound = c + b2Vec2(radius + kContactSlop, radius + kContactSlop);
  impl_->tree.Query(&search, box);
  if (!search.best) return std::nullopt;
  return OverlapHit{impl_->IdOf(search.bestIndex), search.best->user};
}

namespace {

// Casts the circle against one collider. `limit` is the best distance so far:
// hits beyond it are not worth finishing.
bool CastAgainst(const Slot& s, b2Vec2 o, float r, b2Vec2 d, float length, float limit,
                 CastHit& hit) {
  const float reach = r + s.radius;
  const b2Transform xf = Placement(s);
  b2SimplexCache cache;
  cache.count = 0;

  // Touching or overlapping at the start: Box2D's cast gives no usable answer
  // there, so it is answered from the closest points.
  CoreDistance start = DistanceToPoint(s, xf, o, cache);
  if (start.distance <= reach + kContactSlop) {
    hit.distance = 0.0f;
    if (start.distance - s.radius > kContactSlop) {
      b2Vec2 n = (o - start.onShape);
      n *= 1.0f / start.distance;
      // Already moving away from it: not a hit. Reported, it would turn the circle back in, and
      // beside a collider that stays on a ball could bounce in place for ever.
      if (b2Dot(n, d) > 0.0f) return false;
      hit.normal = FromB2(n);
      hit.point = FromB2(start.onShape + s.radius * n);
    } else {
      hit.normal = FromB2(-d);
      hit.point = FromB2(o);
    }
    return true;
  }

  b2ShapeCastInput in;
  in.proxyA.Set(s.verts, s.count, s.radius + kBox2dSkin);
  in.proxyB.Set(&kCentre, 1, r);
  in.transformA = xf;
  in.transformB.Set(o, 0.0f);
  in.translationB = length * d;
  b2ShapeCastOutput out;
  float t = 0.0f;
  b2Vec2 normal = (o - start.onShape);
  normal *= 1.0f / start.distance;
  if (b2ShapeCast(&out, &in)) {
    t = out.lambda * length;
    normal = out.normal;
  } else if (out.iterations != 0) {
    return false;  // a clean miss; 0 iterations means it began within Box2D's tolerance
  }
  if (t > limit) return false;

  // Box2D stops within its tolerance short of the contact. The gap along the
  // line is a convex function of t, so Newton steps from this side never
  // overshoot: they close in on the exact contact or prove a miss.
  CoreDistance at{};
  for (int step = 0;; ++step) {
    at = DistanceToPoint(s, xf, o + t * d, cache);
    float gap = at.distance - reach;
    if (at.distance > 1e-5f) {
      normal = (o + t * d) - at.onShape;
      normal *= 1.0f / at.distance;
    }
    if (gap <= kCastConverged) break;
    float closing = -b2Dot(normal, d);
    if (closing <= 1e-9f) return false;  // moving away: it never gets closer
    if (step == kCastSteps) {
      if (gap > kContactSlop) return false;
      break;
    }
    t += gap / closing;
    if (t > length || t > limit) return false;
  }
  hit.distance = t;
  hit.normal = FromB2(normal);
  hit.point = FromB2(at.onShape + s.radius * normal);
  return true;
}

}  // namespace

std::optional<CastHit> CollisionWorld::CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                  float distance, LayerMask layers) const {
  if (!Finite(origin) || !Finite(radius) || !Finite(direction) || !Finite(distance) ||
      radius < 0.0f || distance < 0.0f)
    return std::nullopt;
  float dirLength = direction.Length();
  if (dirLength < 1e-6f) return std::nullopt;

  struct Search {
    const Impl* world;
    b2Vec2 origin, dir;
    float radius, length;
    LayerMask layers;
    const Slot* best = nullptr;
    std::uint32_t bestIndex = 0;
    CastHit hit;

    bool QueryCallback(std::int32_t proxy) {
      auto index = static_cast<std::uint32_t>(
          reinterpret_cast<std::uintptr_t>(world->tree.GetUserData(proxy)));
      const Slot& s = world->slots[index];
      if (!Impl::Wanted(s, layers)) return true;
      float limit = best ? hit.distance : length;
      float entry =
          CircleEntry(s.position, s.boundRadius + radius + kContactSlop, origin, dir, limit);
      if (entry < 0.0f) return true;
      if (best && entry == limit && s.serial > best->serial) return true;
      CastHit candidate;
      if (!CastAgainst(s, origin, radius, dir, length, limit, candidate)) return true;
      if (best && (candidate.distance > hit.distance ||
                   (candidate.distance == hit.distance && s.serial > best->serial)))
        return true;
      best = &s;
      bestIndex = index;
      hit = candidate;
      return true;
    }
  };

  b2Vec2 o = ToB2(origin);
  b2Vec2 d = (1.0f / dirLength) * ToB2(direction);
  b2Vec2 e = o + distance * d;
  float grow = radius + kContactSlop;
  b2AABB box;
  box.lowerBound = b2Min(o, e) - b2Vec2(grow, grow);
  box.upperBound = b2Max(o, e) + b2Vec2(grow, grow);
  Search search{impl_.get(), o, d, radius, distance, layers, nullptr, 0, {}};
  impl_->tree.Query(&search, box);
  if (!search.best) return std::nullopt;
  search.hit.collider = impl_->IdOf(search.bestIndex);
  search.hit.user = search.best->user;
  return search.hit;
}

}  // namespace platform
