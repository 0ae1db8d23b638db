#include "game/scenes/object_templates.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "game/art/palette.h"
#include "game/level/utilities.h"
#include "game/objects/hint_controller.h"
#include "game/objects/layers.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/field_art.h"
#include "platform/physics/collider.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"

namespace Zendrix::scenes {
namespace {

using platform::Collider;
using platform::ColliderShape;
using platform::Rgba;
using platform::SceneObject;
using platform::Shape;
using platform::Vec2;
using platform::Vec3;

Rgba Hex(std::string_view hex) {
  platform::Result<Rgba> c = Utilities::HexToColor(hex);
  return c ? c.Value() : Rgba{};
}

// Reflect objects are white on the template: the level gives each one its colour.
constexpr Rgba kReflectWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Obstacles: a dark matte body inside a light rim, unlike any reflect object's bright fill.
constexpr float kObstacleRimWidth = 0.07f;
// Aiming dots: white on a dark halo, readable on the field and on the lightest object.
constexpr Rgba kDotColor{1.0f, 1.0f, 1.0f, 0.92f};
constexpr Rgba kDotHalo{0.04f, 0.055f, 0.12f, 0.55f};

// The light comes from the top left: shadows fall down and to the right, in world units.
constexpr Vec2 kReflectShadowOffset{0.045f, -0.075f};
constexpr Vec2 kObstacleShadowOffset{0.06f, -0.10f};
constexpr Rgba kShadow{0.01f, 0.02f, 0.07f, 1.0f};

// Drawing order, back to front: field_order.
namespace order = field_order;

// The shape textures keep a thin clear margin inside their bounds (4 of 256 texels a side; the
// bar's is 4 of its 64 in height). Sprites are sized so that what shows is `visible`.
Vec2 DrawnSize(Shape shape, Vec2 visible) {
  constexpr float kFill = 1.0f - 8.0f / 256.0f;
  if (shape == Shape::kBar)
    return {visible.x / (1.0f - 8.0f / 512.0f), visible.y / (1.0f - 8.0f / 64.0f)};
  if (shape == Shape::kCapsule) return {visible.x / (1.0f - 8.0f / 512.0f), visible.y / kFill};
  return {visible.x / kFill, visible.y / kFill};
}

platform::Sprite& AddLook(SceneObject& o, Shape shape, Vec2 visible, Rgba color, int order,
                          platform::ShapeFinish finish = platform::ShapeFinish::kFlat) {
  return o.AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.texture = platform::ShapeTexture(shape, finish),
                                 .size = DrawnSize(shape, visible),
                                 .color = color,
                                 .sortingOrder = order});
}

// The shadow, soft light, hit glow and flash round a reflect object's body.
void AddReflectLook(SceneObject& o, Shape shape, const platform::Sprite& body,
                    const ReflectObjectController& reflect) {
  using When = LookLayer::When;
  const platform::TexturePtr& soft = platform::ShapeTexture(shape, platform::ShapeFinish::kSoft);
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .texture = soft,
                                                .scale = 1.08f,
                                                .offset = kReflectShadowOffset,
                                                .color = kShadow.WithAlpha(0.34f),
                                                .sortingOrder = order::kShadow});
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .texture = soft,
                                                .scale = 0.5f,
                                                .towardLight = 0.34f,
                                                .color = {1.0f, 1.0f, 1.0f, 0.40f},
                                                .sortingOrder = order::kReflectLight});
  // A hit: the object swells and fades in a glow of its own colour (over it, so it keeps its
  // colour as it goes, rather than darkening into the field), after a white flash.
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .reflect = &reflect,
                                                .when = When::kHitGlow,
                                                .texture = soft,
                                                .scale = 1.5f,
                                                .color = {1.0f, 1.0f, 1.0f, 0.8f},
                                                .tinted = true,
                                                .sortingOrder = order::kReflectLight});
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .reflect = &reflect,
                                                .when = When::kHitFlash,
                                                .texture = platform::ShapeTexture(shape),
                                                .color = {1.0f, 1.0f, 1.0f, 0.9f},
                                                .sortingOrder = order::kReflectLight});
  o.AddComponent<MoveTrack>(MoveTrack::Settings{.actions = &reflect, .base = &body});
}

// N points on a circle of `radius` about `centre`, the first at `startDegrees`.
template <int N>
ColliderShape RegularPolygon(float radius, float startDegrees, Vec2 centre = {}) {
  std::array<Vec2, N> points{};
  for (int i = 0; i < N; ++i) {
    const float a =
        (startDegrees + 360.0f * static_cast<float>(i) / N) * std::numbers::pi_v<float> / 180.0f;
    points[i] = centre + Vec2{radius * std::cos(a), radius * std::sin(a)};
  }
  return ColliderShape::Polygon(std::span<const Vec2>(points));
}

// An upright equilateral triangle of side `side`, centred on its bounds as the texture draws it.
ColliderShape Triangle(float side) {
  const float h = side * std::numbers::sqrt3_v<float> / 2.0f;
  return ColliderShape::Polygon(
      {{0.0f, h / 2.0f}, {-side / 2.0f, -h / 2.0f}, {side / 2.0f, -h / 2.0f}});
}

// A square of `side` whose corners are cut where the texture rounds them (radius side / 6):
// each cut touches the arc at its middle.
ColliderShape RoundedSquare(float side) {
  const float h = side / 2.0f;
  const float cut = side / 6.0f * (2.0f - std::numbers::sqrt2_v<float>);
  return ColliderShape::Polygon({{h, -h + cut},
                                 {h, h - cut},
                                 {h - cut, h},
                                 {-h + cut, h},
                                 {-h, h - cut},
                                 {-h, -h + cut},
                                 {-h + cut, -h},
                                 {h - cut, -h}});
}

// The five-pointed star drawn as wide as `width`: its points lie at radius r about a centre a
// little below the middle of its bounds, its notches at r / 2. The collider is the pentagon
// halfway between, as far outside the notches as inside the points.
ColliderShape Star(float width) {
  const float r = width / 1.9021130f;
  return RegularPolygon<5>(0.829f * r, 90.0f, {0.0f, -0.0954915f * r});
}

struct Kind {
  const char* id;
  Shape shape;
  Vec2 visible;  // world units at scale 1
  ColliderShape collider;
  Vec2 bodyOffset{};  // obstacles: where the inner body sits (a triangle's centroid is low)
};

// Sizes: the ball is 0.45 across and moves 0.25 a frame; nothing here is thinner than 0.4.
std::vector<Kind> ReflectKinds() {
  return {
      {"Reflect_Object_0", Shape::kCircle, {0.8f, 0.8f}, ColliderShape::Circle(0.4f)},
      {"Reflect_Object_1", Shape::kRoundedSquare, {0.8f, 0.8f}, RoundedSquare(0.8f)},
      {"Reflect_Object_2", Shape::kTriangle, {1.0f, 1.0f}, Triangle(1.0f)},
      // Corner up, 1 high and 0.87 wide.
      {"Reflect_Object_3", Shape::kHexagon, {1.0f, 1.0f}, RegularPolygon<6>(0.5f, 90.0f)},
      {"Reflect_Object_4", Shape::kBar, {2.0f, 0.45f}, ColliderShape::Box({2.0f, 0.45f})},
      {"Reflect_Object_5", Shape::kStar, {1.15f, 1.15f}, Star(1.15f)},
      {"Reflect_Object_6",
       Shape::kCapsule,
       {1.0f, 0.5f},
       ColliderShape::Capsule({1.0f, 0.5f}, platform::CapsuleDirection::kHorizontal)},
  };
}

std::vector<Kind> ObstacleKinds() {
  const float side = 1.1f, rim = kObstacleRimWidth;
  const float h = side * std::numbers::sqrt3_v<float> / 2.0f;
  // The body is the triangle inset by the rim on every side: same centroid, smaller bounds.
  const float innerH = h - 3.0f * rim;
  return {
      {"Obstacle_0", Shape::kSquare, {0.9f, 0.9f}, ColliderShape::Box({0.9f, 0.9f})},
      {"Obstacle_1", Shape::kSquare, {2.4f, 0.45f}, ColliderShape::Box({2.4f, 0.45f})},
      {"Obstacle_2", Shape::kCircle, {0.7f, 0.7f}, ColliderShape::Circle(0.35f)},
      {"Obstacle_3", Shape::kTriangle, {side, side}, Triangle(side), {0.0f, -(h - innerH) / 6.0f}},
  };
}

// The body of an obstacle: its shape again, smaller by the rim on every side.
Vec2 BodySize(const Kind& kind) {
  if (kind.shape == Shape::kTriangle) {
    // An equilateral triangle inset by w loses 2·sqrt(3)·w of its side.
    const float side = kind.visible.x - 2.0f * std::numbers::sqrt3_v<float> * kObstacleRimWidth;
    return {side, side};
  }
  return {kind.visible.x - 2.0f * kObstacleRimWidth, kind.visible.y - 2.0f * kObstacleRimWidth};
}

}  // namespace

ObjectTemplates CreateObjectTemplates(platform::Engine& engine) {
  ObjectTemplates made;
  for (const Kind& kind : ReflectKinds()) {
    SceneObject& t = engine.CreateTemplate(kind.id, [kind](SceneObject& o) {
      auto& reflect = o.AddComponent<ReflectObjectController>();
      reflect.reflectObjectID = kind.id;
      reflect.spriteRenderer = &AddLook(o, kind.shape, kind.visible, kReflectWhite, order::kReflect,
                                        platform::ShapeFinish::kBevel);
      reflect.reflectObjectCollider =
          &o.AddComponent<Collider>(kind.collider, layers::kReflectLayer);
      AddReflectLook(o, kind.shape, *reflect.spriteRenderer, reflect);
    });
    made.reflectObjects.push_back(t.GetComponent<ReflectObjectController>());
  }
  for (const Kind& kind : ObstacleKinds()) {
    SceneObject& t = engine.CreateTemplate(kind.id, [kind](SceneObject& o) {
      auto& obstacle = o.AddComponent<ObstacleController>();
      obstacle.obstacleID = kind.id;
      // The rim is the shape itself; the body a smaller copy on top of it, so the outline
      // follows every shape.
      const platform::Sprite& rim =
          AddLook(o, kind.shape, kind.visible, Hex(art::kObstacleRimHex), order::kObstacleRim);
      SceneObject& body = o.CreateChild("Body");
      body.GetTransform().SetLocalPosition(Vec3(kind.bodyOffset));
      AddLook(body, kind.shape, BodySize(kind), Hex(art::kObstacleBodyHex), order::kObstacleBody,
              platform::ShapeFinish::kBevel);
      obstacle.obstacleCollider = &o.AddComponent<Collider>(kind.collider, layers::kObstacleLayer);
      // Heavy: a tighter, darker shadow than a reflect object's, and no light of its own.
      o.AddComponent<LookLayer>(LookLayer::Settings{
          .base = &rim,
          .texture = platform::ShapeTexture(kind.shape, platform::ShapeFinish::kSoft),
          .scale = 1.08f,
          .offset = kObstacleShadowOffset,
          .color = kShadow.WithAlpha(0.5f),
          .sortingOrder = order::kShadow});
      o.AddComponent<MoveTrack>(MoveTrack::Settings{.actions = &obstacle});
    });
    made.obstacles.push_back(t.GetComponent<ObstacleController>());
  }
  made.dotPath = &engine.CreateTemplate("Dot", [](SceneObject& o) {
    AddLook(o, Shape::kCircle, {0.12f, 0.12f}, kDotColor, order::kDot);
    AddLook(o.CreateChild("Halo"), Shape::kCircle, {0.21f, 0.21f}, kDotHalo, order::kDotHalo);
  });
  SceneObject& hint = engine.CreateTemplate("Hint", [](SceneObject& o) { BuildHintMarker(o); });
  made.hintMarker = hint.GetComponent<HintController>();
  return made;
}

Rgba BallColor() {
  return Hex(art::kBallHex);
}

void AddBallLook(SceneObject& o, const platform::Sprite& body) {
  const platform::TexturePtr& soft =
      platform::ShapeTexture(Shape::kCircle, platform::ShapeFinish::kSoft);
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .texture = soft,
                                                .scale = 1.15f,
                                                .offset = kReflectShadowOffset,
                                                .color = kShadow.WithAlpha(0.32f),
                                                .sortingOrder = order::kShadow});
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .texture = soft,
                                                .scale = 2.3f,
                                                .color = {1.0f, 0.9f, 0.6f, 0.30f},
                                                .tinted = true,
                                                .sortingOrder = order::kBallGlow});
  o.AddComponent<LookLayer>(LookLayer::Settings{.base = &body,
                                                .texture = soft,
                                                .scale = 0.46f,
                                                .towardLight = 0.36f,
                                                .color = {1.0f, 0.98f, 0.9f, 0.8f},
                                                .sortingOrder = order::kBallLight});
}

HintController& BuildHintMarker(SceneObject& object) {
  auto& hint = object.AddComponent<HintController>();
  const Rgba color = Hex(art::kHintHex);
  const float ring = 2.0f * kHintRingRadius;
  hint.spriteRenderer = &AddLook(object, Shape::kRing, {ring, ring}, color, order::kHint);
  AddLook(object.CreateChild("Centre"), Shape::kCircle, {0.16f, 0.16f}, color, order::kHint);
  // The arrow: the upright triangle turned to point along +x, just outside the ring.
  SceneObject& arrow = object.CreateChild("Arrow");
  const float height = kHintArrowSide * std::numbers::sqrt3_v<float> / 2.0f;
  arrow.GetTransform().SetLocalPosition({kHintRingRadius + kHintArrowGap + height / 2.0f, 0, 0});
  arrow.GetTransform().SetLocalEulerAngles({0, 0, -90.0f});
  AddLook(arrow, Shape::kTriangle, {kHintArrowSide, kHintArrowSide}, color, order::kHint);
  return hint;
}

}  // namespace Zendrix::scenes
