// What is wrong with the layout in the editor's scene, as a designer would want to hear it
// before playing or saving: no hint marker, nothing to hit, a threshold that cannot be met (or
// needs no hit at all), no moves, objects off the game's screen, objects overlapping one
// another, and the hint marker standing on an object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tools/level-editor/level_manager.h"

namespace Zendrix::editor {

/// One warning, with the objects it is about ("Reflect 2", "Obstacle 1", "Hint") in its text.
struct LayoutWarning {
  std::string text;
};

/// The warnings of the scene that `manager` lays out, in a fixed order: level-wide first, then
/// per object in the order of the scene search.
std::vector<LayoutWarning> FindLayoutWarnings(const LevelManager& manager);

/// The world-space outline of a scene object's collider as a convex polygon (circles and round
/// ends as many-sided polygons); empty when it has no collider.
std::vector<platform::Vec2> ColliderOutline(const platform::SceneObject& object);

/// True when two convex polygons overlap by more than a hair (touching is not overlapping).
bool ConvexOverlap(const std::vector<platform::Vec2>& a, const std::vector<platform::Vec2>& b);

}  // namespace Zendrix::editor
