// The common part of what the world draws (sprites, trails): a sorting order and a place in
// the engine's list of drawables.
//
// A drawable joins its engine's RenderScene when its object is first active and leaves it when
// the object is destroyed, so templates are never drawn. The render system draws the
// drawables of active objects by sorting order, lowest first; equal orders keep the order in
// which the drawables joined.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_state.h"

namespace platform {

class Painter;

class Drawable : public Component {
 public:
  /// Lower orders are drawn first (further back).
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// Place in the order in which drawables joined the scene (ties of sorting order).
  std::uint64_t JoinOrder() const { return joinOrder_; }

  /// Draws this in world space; called only while the object is active.
  virtual void Draw(Painter& painter) = 0;
  /// Draws what this shows beyond the screen's edges, within `area` (target pixels, around
  /// the target) but outside the target: a backdrop going on where a window of another shape
  /// shows more than the screen. Nothing by default: the world is seen through the screen.
  virtual void DrawBeyondScreen(Painter& painter, const ScreenRect& area) {}

 protected:
  explicit Drawable(int sortingOrder = 0) : sortingOrder_(sortingOrder) {}
  // A subclass that overrides these must call them.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  int sortingOrder_;
  std::uint64_t joinOrder_ = 0;
};

/// An engine's drawables; reached through Engine::Service<RenderScene>().
class RenderScene {
 public:
  /// Every drawable that has joined and is not destroyed, in joining order.
  const std::vector<Drawable*>& Drawables() const { return drawables_; }

 private:
  friend class Drawable;
  std::vector<Drawable*> drawables_;
  std::uint64_t joined_ = 0;
};

}  // namespace platform
