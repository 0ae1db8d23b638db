// Rectangles of the user interface, laid out on a canvas of 720 x 1280 reference pixels.
//
// A UiRect hangs in a tree through its scene object's parents; the nearest ancestor with a
// rect is its parent rect, the canvas when there is none. Within its parent it is placed by:
//   anchors (min, max)  points of the parent rect, 0..1 on each axis; together they are one
//                       point, apart they stretch the rect with the parent;
//   size                the rect's size added to the anchors' span (its size, when they meet);
//   pivot               the point of the rect (0..1) that the anchored position places;
//   anchored position   the pivot's offset from the anchors' point for the pivot, in
//                       reference pixels, y up;
//   local scale         the object's own scale, about the pivot; it scales the children too.
// So with both anchors at (0.5, 0) a rect at anchored position (0, 150) sits 150 reference
// pixels above the middle of the bottom edge, whatever the window.
//
// The canvas keeps the reference size's shape where it can: on a target of another shape it
// scales by the smaller ratio and grows on the other axis (the window's letterboxed screen is
// exactly the reference size, so there the canvas is the logical screen).
//
// A window of another shape than the screen shows more than the screen (VisibleScreen); the
// canvas is then all that is seen, and the screen a part of it. Rects keep their place on the
// screen, with two exceptions that reach out: an edge of a stretching rect anchored at its
// parent's edge (0 or 1) follows that edge out to the window's, so a view's backdrop covers
// the whole window; and a rect made `toVisibleScreen` (the game's top bar, the banner) takes
// its anchors in the seen part clear of notches and rounded corners, and so does everything
// in it.
#pragma once

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_state.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"

namespace platform {

/// The canvas the interface is laid out on, for a target of some size.
struct UiCanvas {
  /// Canvas units (reference pixels) across the target.
  Vec2 size{kScreenWidth, kScreenHeight};
  /// Target pixels per canvas unit.
  float scale = 1.0f;
  /// Where the canvas's bottom left lies, target pixels (beyond the target's edges where the
  /// window shows more).
  Vec2 origin{0.0f, 0.0f};
  /// The screen's part of the canvas, canvas units from its bottom left (all of it when the
  /// canvas is just the screen).
  Vec2 screenMin{0.0f, 0.0f}, screenMax{kScreenWidth, kScreenHeight};
  /// The part clear of a phone's notch and rounded corners, canvas units.
  Vec2 safeMin{0.0f, 0.0f}, safeMax{kScreenWidth, kScreenHeight};

  /// The canvas over a target of `targetSize` pixels.
  static UiCanvas ForTarget(Vec2 targetSize, Vec2 reference = {kScreenWidth, kScreenHeight}) {
    float s = std::min(targetSize.x / reference.x, targetSize.y / reference.y);
    if (!(s > 0.0f)) s = 1.0f, targetSize = reference;
    const Vec2 size{targetSize.x / s, targetSize.y / s};
    return {size, s, {0.0f, 0.0f}, {0.0f, 0.0f}, size, {0.0f, 0.0f}, size};
  }
  /// The canvas over the logical screen (what the pointer's positions are in).
  static UiCanvas Screen() { return ForTarget({kScreenWidth, kScreenHeight}); }
  /// The canvas over all that is seen of the logical screen and around it (logical pixels,
  /// one canvas unit each), with its safe part.
  static UiCanvas Seen(const ScreenRect& visible, const ScreenRect& safe) {
    UiCanvas c;
    c.size = visible.Size();
    c.origin = visible.min;
    c.screenMin = Vec2{0.0f, 0.0f} - visible.min;
    c.screenMax = c.screenMin + Vec2{kScreenWidth, kScreenHeight};
    c.safeMin = safe.min - visible.min;
    c.safeMax = safe.max - visible.min;
    return c;
  }
  /// The canvas that the engine's interface is laid out and hit on.
  static UiCanvas Of(Engine& engine);
};

/// Where a rect lies on a target, and how its own units map there.
struct UiPlacement {
  /// The rect's pivot, target pixels, y up.
  Vec2 origin;
  /// Target pixels per unit of the rect (all the scales above it and its own).
  Vec2 scale{1.0f, 1.0f};
  /// The rect in its own units, measured from its pivot.
  Vec2 localMin, localMax;
  /// The opacity its images and texts are drawn with: its own alpha times its parents'.
  float alpha = 1.0f;
  /// The parts of it (own units) that its children's anchors are taken in: the screen's, and
  /// the seen part clear of notches. Unset (`parts` false), both are the rect itself.
  bool parts = false;
  Vec2 screenMin, screenMax, safeMin, safeMax;

  /// A point of the rect's own units, in target pixels.
  Vec2 ToTarget(Vec2 local) const {
    return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
  }
  Vec2 Min() const {
    Vec2 a = ToTarget(localMin), b = ToTarget(localMax);
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
  }
  Vec2 Max() const {
    Vec2 a = ToTarget(localMin), b = ToTarget(localMax);
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  Vec2 Center() const { return ToTarget((localMin + localMax) * 0.5f); }
  /// True for a point inside the rect (edges included); a rect scaled to nothing holds none.
  bool Contains(Vec2 p) const {
    Vec2 lo = Min(), hi = Max();
    return hi.x > lo.x && hi.y > lo.y && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }
  /// The canvas as the parent of the root rects.
  static UiPlacement OfCanvas(const UiCanvas& canvas) {
    UiPlacement p{canvas.origin, {canvas.scale, canvas.scale}, {0.0f, 0.0f}, canvas.size};
    p.parts = true;
    p.screenMin = canvas.screenMin;
    p.screenMax = canvas.screenMax;
    p.safeMin = canvas.safeMin;
    p.safeMax = canvas.safeMax;
    return p;
  }
};

class UiRect : public Component {
 public:
  struct Settings {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Reference pixels from the anchors' point to the pivot, y up.
    Vec2 anchoredPosition{};
    /// Reference pixels added to the anchors' span.
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    /// A root rect drawn (and hit) above every other root rect but the modal layers, whenever
    /// it was made: a banner over the views.
    bool overViews = false;
    /// Anchors in the part of the window that is seen and clear of notches, not in the
    /// screen, where the window shows more than the screen (a top bar, a banner).
    bool toVisibleScreen = false;
  };

  UiRect() : UiRect(Settings{}) {}
  explicit UiRect(Settings settings) : s_(settings) {}

  Vec2 AnchorMin() const { return s_.anchorMin; }
  Vec2 AnchorMax() const { return s_.anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max) {
    s_.anchorMin = min;
    s_.anchorMax = max;
  }
  Vec2 AnchoredPosition() const { return s_.anchoredPosition; }
  void SetAnchoredPosition(Vec2 position) { s_.anchoredPosition = position; }
  Vec2 Size() const { return s_.size; }
  void SetSize(Vec2 size) { s_.size = size; }
  Vec2 Pivot() const { return s_.pivot; }
  bool IsOverViews() const { return s_.overViews; }
  bool IsToVisibleScreen() const { return s_.toVisibleScreen; }
  void SetPivot(Vec2 pivot) { s_.pivot = pivot; }
  /// The opacity of the rect with everything in it, 0..1 (multiplies their colours' alpha):
  /// what fades a whole group in or out. It still takes presses at any opacity.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }
  /// The object's local scale (z unused).
  Vec3 LocalScale() const { return GetTransform().LocalScale(); }
  void SetLocalScale(Vec3 scale) { GetTransform().SetLocalScale(scale); }

  /// This rect placed in a parent placed at `parent`.
  UiPlacement PlaceIn(const UiPlacement& parent) const;
  /// The nearest rect above this one, or nullptr when its parent is the canvas.
  UiRect* ParentRect() const;
  /// This rect placed on `canvas` through its parents (the logical screen by default; the
  /// engine's is UiCanvas::Of).
  UiPlacement Placement(const UiCanvas& canvas = UiCanvas::Screen()) const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Settings s_;
  float alpha_ = 1.0f;
};

}  // namespace platform
