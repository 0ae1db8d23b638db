/*
 * Turns the colliders of the scene's objects into world-space polygons and tests them by geometry:
 * against the screen's edges, against one another and against the hint marker. FindLayoutWarnings
 * drives it, building one outline for each reflect object and obstacle with ColliderOutline and
 * handing pairs of them to ConvexOverlap, which looks for an axis that separates the two. The
 * scene is only read, and the findings are gathered as text in the order the checks run.
 */
#include "tools/level-editor/layout_warnings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace Zendrix::editor {

using platform::Vec2;

namespace {

// The game's screen in world units, about the origin.
constexpr float kHalfScreenWidth = platform::kHalfViewWidth;
constexpr float kHalfScreenHeight = platform::kHalfViewHeight;
// Overlaps shallower than this are taken as touching.
constexpr float kOverlapSlop = 0.01f;
constexpr int kRoundSegments = 24;

// Adds segments + 1 points, both ends included, counter-clockwise when toDegrees is the larger.
void AddArc(std::vector<Vec2>& points, Vec2 centre, float radius, float fromDegrees,
            float toDegrees, int segments) {
  for (int i = 0; i <= segments; ++i) {
    const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / segments) *
                    std::numbers::pi_v<float> / 180.0f;
    points.push_back(centre + Vec2{radius * std::cos(a), radius * std::sin(a)});
  }
}

// The shape's outline in its own space after the object's scale (as the physics scales it).
std::vector<Vec2> LocalOutline(const platform::ColliderShape& shape, Vec2 scale) {
  using Kind = platform::ColliderShape::Kind;
  std::vector<Vec2> points;
  const Vec2 offset{shape.offset.x * scale.x, shape.offset.y * scale.y};
  switch (shape.kind) {
    case Kind::kCircle:
      // A circle stays round under uneven scale, the larger factor counting: radius 0.5 at scale
      // (2, -3) becomes 1.5. The arc stops at 345 degrees, since a point at 360 would repeat the
      // first; its 23 segments give 24 points 15 degrees apart.
      AddArc(points, offset, shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0,
             360.0f * (kRoundSegments - 1) / kRoundSegments, kRoundSegments - 1);
      break;
    case Kind::kBox: {
      const Vec2 h{shape.size.x * std::fabs(scale.x) / 2, shape.size.y * std::fabs(scale.y) / 2};
      points = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                offset + Vec2{-h.x, h.y}};
      break;
    }
    case Kind::kCapsule: {
      const Vec2 size{shape.size.x * std::fabs(scale.x), shape.size.y * std::fabs(scale.y)};
      const bool horizontal = shape.direction == platform::CapsuleDirection::kHorizontal;
      const float r = (horizontal ? size.y : size.x) / 2;
      // Distance from the middle to the centre of each round end: an upright 1 by 3 capsule has r
      // 0.5 and reach 1. One no longer than it is wide gets reach 0 and becomes a circle. The
      // straight sides need no points of their own, as they join one arc's end to the next one's
      // start.
      const float reach = std::max(0.0f, (horizontal ? size.x : size.y) / 2 - r);
      if (horizontal) {
        AddArc(points, offset + Vec2{reach, 0}, r, -90, 90, kRoundSegments / 2);
        AddArc(points, offset + Vec2{-reach, 0}, r, 90, 270, kRoundSegments / 2);
      } else {
        AddArc(points, offset + Vec2{0, reach}, r, 0, 180, kRoundSegments / 2);
        AddArc(points, offset + Vec2{0, -reach}, r, 180, 360, kRoundSegments / 2);
      }
      break;
    }
    case Kind::kPolygon:
      for (int i = 0; i < shape.pointCount; ++i) {
        points.push_back({shape.points[i].x * scale.x, shape.points[i].y * scale.y});
      }
      break;
  }
  return points;
}

// Projections of a polygon on an axis.
std::pair<float, float> Project(const std::vector<Vec2>& poly, Vec2 axis) {
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  for (Vec2 p : poly) {
    const float d = p.x * axis.x + p.y * axis.y;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  return {lo, hi};
}

// Looks for a separating axis among the normals of a's edges; finding none proves nothing until
// b's edges have been tried too.
bool SeparatedOnEdgesOf(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Vec2 edge = a[(i + 1) % a.size()] - a[i];
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    // Points that coincide, as where a capsule's two arcs meet at reach 0, give no direction and
    // would divide by zero.
    if (length < 1e-6f) continue;
    // Unit length keeps the projections in world units, so kOverlapSlop means the same on every
    // axis.
    const Vec2 axis{-edge.y / length, edge.x / length};
    auto [aLo, aHi] = Project(a, axis);
    auto [bLo, bHi] = Project(b, axis);
    // Spans 0 to 1 and 0.995 to 2 share only 0.005, so they count as apart.
    if (aHi - bLo <= kOverlapSlop || bHi - aLo <= kOverlapSlop) return true;
  }
  return false;
}

bool OffScreen(Vec2 p) {
  return std::fabs(p.x) > kHalfScreenWidth + 1e-4f || std::fabs(p.y) > kHalfScreenHeight + 1e-4f;
}

// An object with its outline worked out once for all the checks; the pointer borrows from the
// scene.
struct Placed {
  std::string name;
  const platform::SceneObject* object;
  std::vector<Vec2> outline;
};

}  // namespace

std::vector<Vec2> ColliderOutline(const platform::SceneObject& object) {
  const auto* collider = object.GetComponent<platform::Collider>();
  if (!collider) return {};
  const platform::Transform& t = object.GetTransform();
  const platform::Vec3 scale = t.LossyScale();
  std::vector<Vec2> points = LocalOutline(collider->Shape(), {scale.x, scale.y});
  const float angle = t.EulerAngles().z * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const platform::Vec3 at = t.Position();
  // Turns about the object's own origin, then moves: with angle 90 and position (2, 3), the point
  // (1, 0) lands on (2, 4).
  for (Vec2& p : points) p = Vec2{at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
  return points;
}

bool ConvexOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  // Fewer than three points enclose no area; objects without a collider, whose outline is empty,
  // drop out here.
  if (a.size() < 3 || b.size() < 3) return false;
  return !SeparatedOnEdgesOf(a, b) && !SeparatedOnEdgesOf(b, a);
}

std::vector<LayoutWarning> FindLayoutWarnings(const LevelManager& manager) {
  platform::Engine& engine = manager.GetEngine();
  std::vector<LayoutWarning> warnings;
  const auto hint = engine.FindComponent<HintController>();
  const auto reflects = engine.FindComponents<ReflectObjectController>();
  const auto obstacles = engine.FindComponents<ObstacleController>();

  if (!hint) warnings.push_back({"No hint marker: the level cannot be saved without one."});
  if (reflects.empty()) {
    warnings.push_back({"Nothing to hit: the level has no reflect objects."});
  }
  const int threshold = manager.percentToCompleteLevel;
  // With no reflect objects, a threshold of 100 or more gets no warning of its own, since the one
  // above already covers the empty level.
  if (threshold < 0) {
    warnings.push_back({"Threshold " + std::to_string(threshold) +
                        "%: even hitting every object leaves 0% standing, so the level can "
                        "never be completed."});
  } else if (threshold >= 100 && !reflects.empty()) {
    warnings.push_back({"Threshold " + std::to_string(threshold) +
                        "%: the level is completed without hitting anything."});
  }
  if (manager.numberOfMoves < 1) {
    warnings.push_back(
        {"Moves " + std::to_string(manager.numberOfMoves) + ": the player gets no shot at all."});
  }

  std::vector<Placed> placed;
  for (size_t i = 0; i < reflects.size(); ++i) {
    placed.push_back(
        {"Reflect " + std::to_string(i + 1) + " (" + reflects[i]->ReflectObjectID() + ")",
         &reflects[i]->Object(), ColliderOutline(reflects[i]->Object())});
  }
  for (size_t i = 0; i < obstacles.size(); ++i) {
    placed.push_back({"Obstacle " + std::to_string(i + 1) + " (" + obstacles[i]->ObstacleID() + ")",
                      &obstacles[i]->Object(), ColliderOutline(obstacles[i]->Object())});
  }
  // The centre is tested first, so an object gets one of these warnings at most. An object without
  // an outline is judged by its centre alone.
  for (const Placed& p : placed) {
    const platform::Vec3 at = p.object->GetTransform().Position();
    if (OffScreen({at.x, at.y})) {
      warnings.push_back({p.name + " stands off screen: the player cannot see it."});
    } else if (std::any_of(p.outline.begin(), p.outline.end(), OffScreen)) {
      warnings.push_back({p.name + " reaches past the edge of the screen."});
    }
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    // Starting at i + 1 names each pair once and never pairs an object with itself.
    for (size_t j = i + 1; j < placed.size(); ++j) {
      if (ConvexOverlap(placed[i].outline, placed[j].outline)) {
        warnings.push_back({placed[i].name + " overlaps " + placed[j].name + "."});
      }
    }
  }
  if (hint) {
    const platform::Vec3 at = hint->GetTransform().Position();
    if (OffScreen({at.x, at.y})) warnings.push_back({"The hint marker stands off screen."});
    // The marker's centre dot, as a small square.
    const std::vector<Vec2> dot = {{at.x - 0.08f, at.y - 0.08f},
                                   {at.x + 0.08f, at.y - 0.08f},
                                   {at.x + 0.08f, at.y + 0.08f},
                                   {at.x - 0.08f, at.y + 0.08f}};
    for (const Placed& p : placed) {
      if (ConvexOverlap(dot, p.outline)) {
        warnings.push_back({"The hint marker stands on " + p.name + "."});
      }
    }
  }
  return warnings;
}

}  // namespace Zendrix::editor
