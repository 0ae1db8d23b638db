/*
 * Turns the editor's scene into flat outlines and into sentences about what is wrong with the
 * level. FindLayoutWarnings takes one snapshot, a Layout with the level-wide settings and a Placed
 * entry per reflect object and obstacle, then runs the rules of kRules over it; the rules append
 * to one shared list, so the table's order is the order of the warnings. The geometry works on
 * convex polygons in world space: ColliderOutline makes them, ActionReach carries them through a
 * timed action and ConvexOverlap compares two. HintMarkerFits and LevelOutlines use that geometry
 * without the rules.
 */
#include "tools/level-editor/layout_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "game/level/utilities.h"
#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/ingame_views_ui.h"
#include "game/scenes/object_templates.h"
#include "platform/math/color_difference.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "tools/level-editor/editor_scene.h"

namespace Zendrix::editor {

using platform::Vec2;

namespace {

// The game's screen in world units, about the origin.
constexpr float kHalfScreenWidth = platform::kHalfViewWidth;
constexpr float kHalfScreenHeight = platform::kHalfViewHeight;
// Overlaps shallower than this are taken as touching.
constexpr float kOverlapSlop = 0.01f;
// A full circle gets this many corners, 15 degrees apart, and each round end of a capsule half as
// many steps, so the number has to stay even.
constexpr int kRoundSegments = 24;
// The gap the hint marker keeps from every object: closer than this it touches.
constexpr float kHintClearance = 0.05f;
// Two colours at least this far apart (CIEDE2000) are told apart at a glance.
constexpr int kColorsApart = 10;

// Appends segments + 1 points, both ends of the arc included. A full turn would therefore repeat
// its first point at the end, which is why callers drawing a circle stop one step short of 360
// degrees.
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
  // The offset keeps the sign of the scale, so mirroring an object moves its shape to the other
  // side, while the sizes below use absolute values and stay positive.
  const Vec2 offset{shape.offset.x * scale.x, shape.offset.y * scale.y};
  switch (shape.kind) {
    case Kind::kCircle:
      // 23 steps from 0 to 345 degrees give 24 distinct corners. A circle stays a circle under
      // uneven scale by taking the larger factor: radius 0.5 at scale (2, 3) becomes 1.5.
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
      // The radius is half the size across the capsule and the reach is the distance from its
      // middle to the centre of each round end. A vertical capsule of 1 by 3 gives r = 0.5 and
      // reach = 1. One that is wider than long, 2 by 1, would give -0.5; the clamp makes it 0 and
      // the shape a plain circle.
      const float r = (horizontal ? size.y : size.x) / 2;
      const float reach = std::max(0.0f, (horizontal ? size.x : size.y) / 2 - r);
      if (horizontal) {
        // The two half circles run counterclockwise and the second starts on the side where the
        // first ends, so the straight flanks appear as the joins between them and the polygon
        // stays convex.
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
        // A scale with one negative factor reverses the order of the corners. The overlap test
        // does not mind, because it checks both sides of every axis.
        points.push_back({shape.points[i].x * scale.x, shape.points[i].y * scale.y});
      }
      break;
  }
  return points;
}

// Projections of a polygon on an axis.
std::pair<float, float> Project(const std::vector<Vec2>& poly, Vec2 axis) {
  // Starts from an inverted range so that the first point sets both ends. With no points the range
  // stays inverted; ConvexOverlap turns away polygons of fewer than three points before they get
  // here.
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  for (Vec2 p : poly) {
    const float d = p.x * axis.x + p.y * axis.y;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  return {lo, hi};
}

// A convex polygon moved outwards by `by` from its centre of vertices (enough for the touch test).
std::vector<Vec2> Grown(const std::vector<Vec2>& poly, float by) {
  Vec2 centre{0, 0};
  for (Vec2 p : poly) centre = centre + p;
  centre = centre * (1.0f / static_cast<float>(poly.size()));
  std::vector<Vec2> out;
  for (Vec2 p : poly) {
    const Vec2 d = p - centre;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Each corner moves by the full distance, so the sides move by less: a square's sides move by
    // about 0.7 of it. A corner lying on the centre has no direction to move in and stays put,
    // which also avoids dividing by zero.
    out.push_back(length > 1e-6f ? p + d * (by / length) : p);
  }
  return out;
}

// One half of a separating-axis test: it tries the normals of a's edges only, so ConvexOverlap has
// to call it a second time with the polygons swapped before it can conclude that they overlap.
bool SeparatedOnEdgesOf(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Vec2 edge = a[(i + 1) % a.size()] - a[i];
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    // Two corners can coincide, as where the arcs of a capsule with no straight part meet. Such an
    // edge has no normal, and dividing by its length would spoil the axis.
    if (length < 1e-6f) continue;
    const Vec2 axis{-edge.y / length, edge.x / length};
    auto [aLo, aHi] = Project(a, axis);
    auto [bLo, bHi] = Project(b, axis);
    // The axis has unit length, so these differences are depths in world units, one for each side
    // b may lie on. If a covers 0 to 1 and b covers 0.995 to 2, the depth is 0.005, within the
    // slop, and the two count as apart.
    if (aHi - bLo <= kOverlapSlop || bHi - aLo <= kOverlapSlop) return true;
  }
  return false;
}

// The small margin keeps a point placed exactly on the border from being reported because of float
// rounding.
bool OffScreen(Vec2 p) {
  return std::fabs(p.x) > kHalfScreenWidth + 1e-4f || std::fabs(p.y) > kHalfScreenHeight + 1e-4f;
}

// Looks at the height alone: points above the top of the screen pass this test too, so the rules
// ask OffScreen first to give the more fitting message.
bool InTopStrip(Vec2 p) {
  return p.y > scenes::kTopStripBottomY + 1e-4f;
}

// What every rule looks at: the level-wide settings and each object with its outline.
struct Placed {
  std::string name;
  // Points into the scene, as does `actions`; an entry is good only while that scene object
  // exists, which holds for the length of one FindLayoutWarnings call.
  const platform::SceneObject* object;
  std::vector<Vec2> outline;
  const TimedActions* actions;
  // Reflect objects only: the kind (its shape) and the colour as the level writes it.
  std::string kind;
  std::string color;
};

// The snapshot handed to each rule. `hint` is null when the scene has no marker, and
// `reflectObjects` counts the leading entries of `placed`, since the obstacles are added after
// them.
struct Layout {
  const LevelManager& manager;
  const HintController* hint;
  int reflectObjects;
  std::vector<Placed> placed;
};

using Warnings = std::vector<LayoutWarning>;

// --- the rules, each on its own; a new one goes into kRules below ---------------------------

void NoHintMarker(const Layout& l, Warnings& w) {
  if (!l.hint) w.push_back({"No hint marker: the level cannot be saved without one."});
}

void NothingToHit(const Layout& l, Warnings& w) {
  if (l.reflectObjects == 0) w.push_back({"Nothing to hit: the level has no reflect objects."});
}

// The threshold is the share of objects that may still stand when the level counts as completed.
// Nothing stands below 0%, so a negative value is out of reach, and 100 is met before the first
// shot. A level without objects is left to NothingToHit.
void ThresholdOutOfReach(const Layout& l, Warnings& w) {
  const int threshold = l.manager.percentToCompleteLevel;
  if (threshold < 0) {
    w.push_back({"Threshold " + std::to_string(threshold) +
                 "%: even hitting every object leaves 0% standing, so the level can never be "
                 "completed."});
  } else if (threshold >= 100 && l.reflectObjects > 0) {
    w.push_back({"Threshold " + std::to_string(threshold) +
                 "%: the level is completed without hitting anything."});
  }
}

void NoMoves(const Layout& l, Warnings& w) {
  if (l.manager.numberOfMoves < 1) {
    w.push_back(
        {"Moves " + std::to_string(l.manager.numberOfMoves) + ": the player gets no shot at all."});
  }
}

// One star for completing, two for clearing everything or a move to spare, three for clearing
// everything with the first move: each tier needs a completion that leaves something standing
// and a second move.
void StarTiers(const Layout& l, Warnings& w) {
  const int threshold = l.manager.percentToCompleteLevel;
  const int moves = l.manager.numberOfMoves;
  // Values that make the tiers meaningless already have a warning from an earlier rule, and the
  // check for zero objects also protects the division below.
  if (l.reflectObjects == 0 || threshold < 0 || threshold >= 100 || moves < 1) return;
  // The share left when a single object stands. With three objects it is 33: a threshold of 30
  // demands all three and is reported, one of 33 lets an object stand and passes. A lone object
  // gives 100, above each threshold that gets this far, so it is reported whatever the threshold.
  const int oneLeft = platform::RoundToInt(100.0f / static_cast<float>(l.reflectObjects));
  if (oneLeft > threshold) {
    w.push_back({"Stars: threshold " + std::to_string(threshold) +
                 "% asks for every object, so completing always earns two stars or three; let "
                 "one object stand (" +
                 std::to_string(oneLeft) + "%) for a one-star tier."});
  }
  if (moves == 1) {
    w.push_back(
        {"Stars: with one move, clearing everything earns three stars and two can never "
         "be earned; give the level a second move."});
  }
}

// The outline of `p` at the far ends of its timed action (the curves' factors are clamped, so
// nothing goes beyond them): at the end of a move, at the end scale, at every 15 degrees of a
// turn. Empty for an object that stands still.
std::vector<std::vector<Vec2>> ActionReach(const Placed& p) {
  const TimedActions* acting = p.actions;
  std::vector<std::vector<Vec2>> reach;
  if (!acting || p.outline.empty()) return reach;
  const platform::Transform& t = p.object->GetTransform();
  const Vec2 at{t.Position().x, t.Position().y};
  const platform::Vec3 end = acting->EndValue();
  // Turns the resting outline about the object's position, not about the outline's own middle, so
  // a shape with an offset swings round as it does in the scene.
  auto turned = [&](float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    std::vector<Vec2> out;
    for (Vec2 q : p.outline) {
      const Vec2 d = q - at;
      out.push_back(at + Vec2{d.x * c - d.y * s, d.x * s + d.y * c});
    }
    return out;
  };
  switch (acting->ActionType()) {
    case Zendrix::ActionType::MOVE: {
      std::vector<Vec2> out;
      // The end value of a move is a position, not a distance, so the outline shifts by the
      // difference from where the object stands now.
      for (Vec2 q : p.outline) out.push_back(q + Vec2{end.x - at.x, end.y - at.y});
      reach.push_back(out);
      break;
    }
    case Zendrix::ActionType::SCALE: {
      const platform::Vec3 scale = t.LocalScale();
      const float fx = std::fabs(scale.x) > 1e-6f ? std::fabs(end.x / scale.x) : 1.0f;
      const float fy = std::fabs(scale.y) > 1e-6f ? std::fabs(end.y / scale.y) : 1.0f;
      // The outline is already rotated into world space, so separate x and y factors no longer
      // line up with its axes. The larger one is applied to both, which can overstate the reach
      // but not understate a point's distance from the object. Going from (0.5, 0.5) to (1.5, 1)
      // gives factors 3 and 2, and 3 is used. A scale near zero counts as factor 1 to avoid the
      // division.
      const float f = std::max(fx, fy);
      std::vector<Vec2> out;
      for (Vec2 q : p.outline) out.push_back(at + (q - at) * f);
      reach.push_back(out);
      break;
    }
    case Zendrix::ActionType::ROTATE: {
      const float from = 0.0f;
      const float to = acting->RotatingType() == Zendrix::RotatingType::CONTINUOUS
                           ? 360.0f
                           : end.z - t.EulerAngles().z;
      // Rounding up keeps each step at 15 degrees or less: a turn of 100 takes 7 steps of about
      // 14.3, a continuous one 24 of 15. At least one step is taken so that a turn of zero does
      // not divide by zero. The loop starts at 1 because the resting outline is tested by the
      // caller.
      const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / 15.0f)));
      for (int i = 1; i <= steps; ++i) reach.push_back(turned(from + (to - from) * i / steps));
      break;
    }
    default:
      break;
  }
  return reach;
}

void OffTheScreen(const Layout& l, Warnings& w) {
  for (const Placed& p : l.placed) {
    const platform::Vec3 at = p.object->GetTransform().Position();
    // Returns the end of the sentence, or an empty string when the test fails everywhere. The
    // resting outline comes first, so an object already over the edge at rest is not blamed on its
    // action.
    auto reaches = [&](auto test) {
      if (std::any_of(p.outline.begin(), p.outline.end(), test)) return std::string(".");
      for (const std::vector<Vec2>& o : ActionReach(p)) {
        if (std::any_of(o.begin(), o.end(), test)) return std::string(" in its action.");
      }
      return std::string();
    };
    // The branches run from the gravest finding to the mildest and give an object at most one
    // warning. Without a collider there is no outline, and just this check of the position
    // applies.
    if (OffScreen({at.x, at.y})) {
      w.push_back({p.name + " stands off screen: the player cannot see it."});
    } else if (const std::string how = reaches(OffScreen); !how.empty()) {
      w.push_back({p.name + " reaches past the edge of the screen" + how});
    } else if (const std::string how = reaches(InTopStrip); !how.empty()) {
      w.push_back(
          {p.name + " reaches into the strip of the banner and the buttons at the top" + how});
    }
  }
}

void Overlaps(const Layout& l, Warnings& w) {
  for (size_t i = 0; i < l.placed.size(); ++i) {
    // Starting at i + 1 visits each pair once, so four objects give six comparisons. Outlines at
    // rest are compared; where the actions lead plays no part here.
    for (size_t j = i + 1; j < l.placed.size(); ++j) {
      if (ConvexOverlap(l.placed[i].outline, l.placed[j].outline)) {
        w.push_back({l.placed[i].name + " overlaps " + l.placed[j].name + "."});
      }
    }
  }
}

void HintMarkerClear(const Layout& l, Warnings& w) {
  if (!l.hint) return;
  const platform::Transform& t = l.hint->GetTransform();
  const HintData pose{.Position = t.Position(), .Angles = t.EulerAngles()};
  // The ring and the arrow are tested as two polygons, because together they would not form a
  // convex one. A missing marker is reported by NoHintMarker.
  const std::vector<std::vector<Vec2>> marker = HintMarkerOutlines(pose);
  auto any = [&](auto test) {
    return std::any_of(marker.begin(), marker.end(), [&](const std::vector<Vec2>& part) {
      return std::any_of(part.begin(), part.end(), test);
    });
  };
  if (OffScreen({pose.Position.x, pose.Position.y})) {
    w.push_back({"The hint marker stands off screen."});
  } else if (any(OffScreen)) {
    w.push_back({"The hint marker reaches past the edge of the screen."});
  } else if (any(InTopStrip)) {
    w.push_back(
        {"The hint marker reaches into the strip of the banner and the buttons at the "
         "top."});
  }
  for (const Placed& p : l.placed) {
    // The plain outline goes first, since the grown one contains it and would match as well. An
    // object 0.02 from the ring misses the first test, overlaps the grown ring by about 0.03 and
    // is reported as touching.
    if (std::any_of(marker.begin(), marker.end(), [&](const std::vector<Vec2>& part) {
          return ConvexOverlap(part, p.outline);
        })) {
      w.push_back({"The hint marker stands on " + p.name + "."});
    } else if (std::any_of(marker.begin(), marker.end(), [&](const std::vector<Vec2>& part) {
                 return ConvexOverlap(Grown(part, kHintClearance), p.outline);
               })) {
      w.push_back({"The hint marker touches " + p.name + "."});
    }
  }
}

// Supplies the end of the LookAlikes sentence. The final return covers a value outside the four
// named ones.
const char* SeenBy(platform::ColorVision vision) {
  switch (vision) {
    case platform::ColorVision::kNormal:
      return "for every player";
    case platform::ColorVision::kProtanopia:
      return "with protanopia";
    case platform::ColorVision::kDeuteranopia:
      return "with deuteranopia";
    case platform::ColorVision::kTritanopia:
      return "with tritanopia";
  }
  return "";
}

// Reflect objects are told apart by shape and colour: two of one kind look alike when their
// colours do, to any player: the same colour, or colours closer than kColorsApart seen directly
// or with any of the three colour-vision deficiencies.
void LookAlikes(const Layout& l, Warnings& w) {
  for (size_t i = 0; i < l.placed.size(); ++i) {
    for (size_t j = i + 1; j < l.placed.size(); ++j) {
      const Placed& a = l.placed[i];
      const Placed& b = l.placed[j];
      // Obstacles carry an empty kind, which keeps them out of the comparison.
      if (a.kind.empty() || a.kind != b.kind) continue;
      if (a.color == b.color) {
        w.push_back({a.name + " and " + b.name + " have the same shape and colour (#" + a.color +
                     "): the player cannot tell them apart."});
        continue;
      }
      auto first = Utilities::HexToColor(a.color), second = Utilities::HexToColor(b.color);
      // A colour that cannot be parsed has no distance to measure, so the pair is passed over.
      if (!first || !second) continue;
      platform::ColorVision worst = platform::ColorVision::kNormal;
      double apart = std::numeric_limits<double>::infinity();
      for (platform::ColorVision v : platform::kColorVisions) {
        const double d = platform::ColorDifference(first.Value(), second.Value(), v);
        // Keeps the smallest distance and the vision it was measured with; on a tie the earlier
        // vision stays. A pair 14 apart seen directly but 6.2 with deuteranopia ends as 6.2 and is
        // reported for deuteranopia.
        if (d < apart) apart = d, worst = v;
      }
      if (apart >= kColorsApart) continue;
      char figure[16];
      std::snprintf(figure, sizeof figure, "%.1f", apart);
      w.push_back({a.name + " and " + b.name + " have the same shape, and their colours (#" +
                   a.color + ", #" + b.color + ") are only " + figure + " apart " + SeenBy(worst) +
                   " (CIEDE2000, under " + std::to_string(kColorsApart) +
                   "): give one another colour or another shape."});
    }
  }
}

// A turn shows only on a shape that is not round.
void TurnsThatDoNotShow(const Layout& l, Warnings& w) {
  for (const Placed& p : l.placed) {
    // The shape is read from the collider because the outline cannot tell: a circle arrives there
    // as an ordinary polygon with 24 corners.
    const auto* collider = p.object->GetComponent<platform::Collider>();
    if (p.actions && p.actions->ActionType() == Zendrix::ActionType::ROTATE && collider &&
        collider->Shape().kind == platform::ColliderShape::Kind::kCircle) {
      w.push_back({p.name + " turns, but it is round: nothing shows the turn."});
    }
  }
}

// In this order: level-wide first, then per object.
constexpr void (*kRules[])(const Layout&, Warnings&) = {
    NoHintMarker, NothingToHit, ThresholdOutOfReach, NoMoves,    StarTiers,
    OffTheScreen, Overlaps,     HintMarkerClear,     LookAlikes, TurnsThatDoNotShow,
};

}  // namespace

// Applies scale, then rotation, then position; another order would skew a rotated shape under
// uneven scale or swing it about the world's origin. A 1 by 1 box at (3, 0), scale 2, turned by 90
// degrees takes its corner (-1, -1) to (4, -1).
std::vector<Vec2> ColliderOutline(const platform::SceneObject& object) {
  const auto* collider = object.GetComponent<platform::Collider>();
  if (!collider) return {};
  const platform::Transform& t = object.GetTransform();
  const platform::Vec3 scale = t.LossyScale();
  std::vector<Vec2> points = LocalOutline(collider->Shape(), {scale.x, scale.y});
  const float angle = t.EulerAngles().z * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const platform::Vec3 at = t.Position();
  for (Vec2& p : points) p = Vec2{at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
  return points;
}

// Convex shapes that are apart have a gap along the normal of an edge of one of them, so finding
// none from either side means overlap. Fewer than three points, as from an object without a
// collider, never overlap anything.
bool ConvexOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  return !SeparatedOnEdgesOf(a, b) && !SeparatedOnEdgesOf(b, a);
}

std::vector<std::vector<Vec2>> HintMarkerOutlines(const HintData& pose) {
  const Vec2 at{pose.Position.x, pose.Position.y};
  const float angle = pose.Angles.z * std::numbers::pi_v<float> / 180.0f;
  const Vec2 along{std::cos(angle), std::sin(angle)};
  // `across` is `along` turned a quarter counterclockwise. At angle 0 the arrow points to +x: its
  // base stands at x = base with corners half a side above and below, and its tip at
  // kHintArrowReach.
  const Vec2 across{-along.y, along.x};
  std::vector<Vec2> ring;
  AddArc(ring, at, scenes::kHintRingRadius, 0, 360.0f * (kRoundSegments - 1) / kRoundSegments,
         kRoundSegments - 1);
  const float base = scenes::kHintRingRadius + scenes::kHintArrowGap;
  const float half = scenes::kHintArrowSide / 2.0f;
  const std::vector<Vec2> arrow = {at + along * base - across * half,
                                   at + along * scenes::kHintArrowReach,
                                   at + along * base + across * half};
  return {ring, arrow};
}

// Answers yes or no on the grounds HintMarkerClear reports, stopping at the first failure. Testing
// the grown part alone is enough, since it contains the part itself. An empty list of outlines
// leaves the screen and strip tests.
bool HintMarkerFits(const HintData& pose, const std::vector<std::vector<Vec2>>& outlines) {
  for (const std::vector<Vec2>& part : HintMarkerOutlines(pose)) {
    for (Vec2 p : part) {
      if (OffScreen(p) || InTopStrip(p)) return false;
    }
    const std::vector<Vec2> grown = Grown(part, kHintClearance);
    for (const std::vector<Vec2>& o : outlines) {
      if (ConvexOverlap(grown, o)) return false;
    }
  }
  return true;
}

std::vector<std::vector<Vec2>> LevelOutlines(const LevelData& level) {
  // Builds a scene of its own, so the one being edited is not disturbed. The outlines are plain
  // points and outlive it. Records that LayOut cannot place, for an unknown ID or an unreadable
  // colour, yield no outline.
  EditorScene scene(".");
  scene.Manager().LayOut(LayoutOf(level));
  std::vector<std::vector<Vec2>> outlines;
  platform::Engine& engine = scene.Engine();
  for (const ReflectObjectController* r : engine.FindComponents<ReflectObjectController>()) {
    outlines.push_back(ColliderOutline(r->Object()));
  }
  for (const ObstacleController* o : engine.FindComponents<ObstacleController>()) {
    outlines.push_back(ColliderOutline(o->Object()));
  }
  return outlines;
}

std::vector<LayoutWarning> FindLayoutWarnings(const LevelManager& manager) {
  platform::Engine& engine = manager.GetEngine();
  const auto reflects = engine.FindComponents<ReflectObjectController>();
  const auto obstacles = engine.FindComponents<ObstacleController>();
  Layout layout{
      manager, engine.FindComponent<HintController>(), static_cast<int>(reflects.size()), {}};
  // ReadLayout lists reflect objects through the same search as above, so index i means the same
  // object in both lists; that is how each one gets the colour as the level file would write it.
  const SceneLayout written = manager.ReadLayout();
  for (size_t i = 0; i < reflects.size(); ++i) {
    const std::string color =
        i < written.reflectObjects.size() ? written.reflectObjects[i].HexColor : std::string();
    layout.placed.push_back(
        {"Reflect " + std::to_string(i + 1) + " (" + reflects[i]->ReflectObjectID() + ")",
         &reflects[i]->Object(), ColliderOutline(reflects[i]->Object()), reflects[i],
         reflects[i]->ReflectObjectID(), color});
  }
  for (size_t i = 0; i < obstacles.size(); ++i) {
    layout.placed.push_back(
        {"Obstacle " + std::to_string(i + 1) + " (" + obstacles[i]->ObstacleID() + ")",
         &obstacles[i]->Object(),
         ColliderOutline(obstacles[i]->Object()),
         obstacles[i],
         {},
         {}});
  }
  std::vector<LayoutWarning> warnings;
  for (auto rule : kRules) rule(layout, warnings);
  return warnings;
}

}  // namespace Zendrix::editor
