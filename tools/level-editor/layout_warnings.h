// What is wrong with the layout in the editor's scene, as a designer would want to hear it
// before playing or saving: no hint marker, nothing to hit, a threshold that cannot be met (or
// needs no hit at all), no moves, star tiers that cannot all be earned, objects off the game's
// screen or reaching into the strip of the banner and the buttons at the top, objects
// overlapping one another, the hint marker off the screen or on or touching an object, and two
// reflect objects of the same shape whose colours look alike to some player: the same, or less
// than 10 apart (CIEDE2000) seen directly or with protanopia, deuteranopia or tritanopia.
//
// Each warning comes from a rule of its own (layout_warnings.cpp, kRules); a new check is one
// more rule there.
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

/// The hint marker's outline at `pose`: its ring, and the arrow outside it along its direction.
std::vector<std::vector<platform::Vec2>> HintMarkerOutlines(const HintData& pose);

/// True when the hint marker at `pose` stands whole on the screen, below the strip at the top,
/// and keeps clear of every one of `outlines` (convex polygons, as ColliderOutline gives them).
bool HintMarkerFits(const HintData& pose, const std::vector<std::vector<platform::Vec2>>& outlines);

/// The outlines of a level's reflect objects and obstacles as the editor lays the level out.
std::vector<std::vector<platform::Vec2>> LevelOutlines(const LevelData& level);

/// The world-space outline of a scene object's collider as a convex polygon (circles and round
/// ends as many-sided polygons); empty when it has no collider.
std::vector<platform::Vec2> ColliderOutline(const platform::SceneObject& object);

/// True when two convex polygons overlap by more than a hair (touching is not overlapping).
bool ConvexOverlap(const std::vector<platform::Vec2>& a, const std::vector<platform::Vec2>& b);

}  // namespace Zendrix::editor
