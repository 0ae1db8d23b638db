// The object templates of the game scene, authored in code: the kinds of reflect object and
// obstacle that level files name, the dot of the aiming path and the hint marker's look.
//
// Shapes carry meaning, so the game reads without colour: reflect objects are bright, solid
// shapes whose colour comes from the level (circle, rounded square, triangle, hexagon, bar,
// star, capsule); obstacles are dark grey with a light outline (block, wall, post, triangle).
// Every collider matches its shape, reflect objects on layers::kReflectLayer and obstacles on
// layers::kObstacleLayer, and nothing is thinner than 0.4 world units at scale 1.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace Zendrix {

class ReflectObjectController;
class ObstacleController;
class HintController;

namespace scenes {

/// The templates of one engine.
struct ObjectTemplates {
  /// "Reflect_Object_0" upwards, in identifier order.
  std::vector<ReflectObjectController*> reflectObjects;
  /// "Obstacle_0" upwards, in identifier order.
  std::vector<ObstacleController*> obstacles;
  /// The aiming path's dot.
  platform::SceneObject* dotPath = nullptr;
  /// The hint marker, for tools that clone one (the game scene builds its own marker).
  HintController* hintMarker = nullptr;
};

/// Makes every template on `engine`.
ObjectTemplates CreateObjectTemplates(platform::Engine& engine);

/// The hint marker's reach in world units: the radius of its ring, and how far from its centre
/// the arrow's tip stands along the marker's direction (its +x, turned by its angle).
inline constexpr float kHintRingRadius = 0.45f;
inline constexpr float kHintArrowSide = 0.3f;
inline constexpr float kHintArrowGap = 0.05f;
inline constexpr float kHintArrowReach =
    kHintRingRadius + kHintArrowGap + kHintArrowSide * 0.8660254f;

/// Gives `object` the hint marker's look and behaviour: a target ring with an arrow outside it
/// that points the way the shot goes, blinking when shown.
HintController& BuildHintMarker(platform::SceneObject& object);

/// The colour behind every level: the game window's background and the editor's screenshots.
inline constexpr platform::Rgba kBackgroundColor{0.06f, 0.07f, 0.11f, 1.0f};

/// Diameter of the ball in world units, for the player's sprite.
inline constexpr float kBallDiameter = 0.45f;

/// The ball's gold: the home screen's character.
platform::Rgba BallColor();

/// Gives the ball on `object` its glow, its light and its shadow round `body`.
void AddBallLook(platform::SceneObject& object, const platform::Sprite& body);

}  // namespace scenes

}  // namespace Zendrix
