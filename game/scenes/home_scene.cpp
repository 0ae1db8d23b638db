// The "Home" scene: a calm gradient with a few soft glows for depth, the character (the ball
// with eyes) that wanders the screen, and the colliders it bounces off: four walls just outside
// the visible screen, a disc under the play button, and one under each text and button of the
// home view, so that it never passes over what the player reads or presses. The character
// carries no collider.
#include "game/scenes/game_scenes.h"
#include "game/scenes/home_art.h"
#include "game/scenes/object_templates.h"
#include "game/views/home_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/flattened_picture.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::Vec2;

// The visible screen in world units.
constexpr float kHalfWidth = platform::kHalfViewWidth;
constexpr float kHalfHeight = platform::kHalfViewHeight;
constexpr float kWallThickness = 1.0f;
constexpr float kCharacterSize = 0.62f;

SceneObject& SpriteObject(platform::Engine& engine, std::string name, Vec2 at,
                          platform::Sprite::Settings sprite) {
  SceneObject& o = engine.CreateObject(std::move(name));
  o.GetTransform().SetPosition({at.x, at.y, 0.0f});
  o.AddComponent<platform::Sprite>(std::move(sprite));
  return o;
}

void Wall(platform::Engine& engine, std::string name, Vec2 centre, Vec2 size) {
  SceneObject& o = engine.CreateObject(std::move(name));
  o.GetTransform().SetPosition({centre.x, centre.y, 0.0f});
  o.AddComponent<platform::Collider>(platform::ColliderShape::Box(size));
}

// A point of the interface's reference canvas (720 x 1280, y up from the bottom), in the world.
Vec2 FromCanvas(float x, float y) {
  return {(x - platform::kScreenWidth * 0.5f) / 128.0f,
          (y - platform::kScreenHeight * 0.5f) / 128.0f};
}

void RoundKeepOut(platform::Engine& engine, std::string name, Vec2 centre, float radius) {
  SceneObject& o = engine.CreateObject(std::move(name));
  o.GetTransform().SetPosition({centre.x, centre.y, 0.0f});
  o.AddComponent<platform::Collider>(platform::ColliderShape::Circle(radius));
}

}  // namespace

void BuildHomeScene(platform::Engine& engine) {
  platform::Engine::BuildBatch batch(engine);

  // The gradient and its glows never change: blended once into one picture, drawn as one sprite.
  const platform::WorldRect back = HomeBackdropArea();
  SpriteObject(engine, "Background", back.centre,
               {.texture = platform::FlattenedPicture(kHomeBackdropWidth, kHomeBackdropHeight, back,
                                                      HomeBackdropLayers()),
                .size = back.size,
                .sortingOrder = -20,
                .backdrop = true});

  // The walls stand just outside the screen, so the character turns at its edge.
  const float w = kWallThickness;
  Wall(engine, "WallTop", {0, kHalfHeight + w * 0.5f}, {2 * kHalfWidth + 2 * w, w});
  Wall(engine, "WallBottom", {0, -kHalfHeight - w * 0.5f}, {2 * kHalfWidth + 2 * w, w});
  Wall(engine, "WallLeft", {-kHalfWidth - w * 0.5f, 0}, {w, 2 * kHalfHeight + 2 * w});
  Wall(engine, "WallRight", {kHalfWidth + w * 0.5f, 0}, {w, 2 * kHalfHeight + 2 * w});
  // Under the play button (232 reference pixels across, 10 below the middle).
  SceneObject& playDisc = engine.CreateObject("PlayCollider");
  playDisc.GetTransform().SetPosition({0.0f, -10.0f / 128.0f, 0.0f});
  playDisc.AddComponent<platform::Collider>(platform::ColliderShape::Circle(116.0f / 128.0f));

  // The home view's texts and buttons where they rest (see home_view_ui.cpp and
  // level_select_ui.cpp), each with its shadow: the title's name and tagline, the levels button,
  // the play button's name, the two switches and the bottom row.
  const float top = platform::kScreenHeight;
  Wall(engine, "TitleCollider", FromCanvas(360, top - 260), {630.0f / 128.0f, 124.0f / 128.0f});
  Wall(engine, "TaglineCollider", FromCanvas(360, top - 352), {350.0f / 128.0f, 46.0f / 128.0f});
  Wall(engine, "LevelsCollider", FromCanvas(360, top - 451), {344.0f / 128.0f, 100.0f / 128.0f});
  Wall(engine, "PlayLabelCollider", FromCanvas(360, 640 - 10 - 178),
       {150.0f / 128.0f, 56.0f / 128.0f});
  const float button = 62.0f / 128.0f;  // 112 across, and its shadow 6 below
  for (float x : {-80.0f, 80.0f})
    RoundKeepOut(engine, "SwitchCollider", FromCanvas(360 + x, 640 - 330), button);
  for (float x : {-190.0f, 0.0f, 190.0f})
    RoundKeepOut(engine, "BottomRowCollider", FromCanvas(360 + x, 150), button);

  // The character: the ball with two eyes, looking the way it happens to go.
  SceneObject& character =
      SpriteObject(engine, "Character", {-1.3f, -2.2f},
                   {.texture = platform::ShapeTexture(platform::Shape::kCircle),
                    .size = {kCharacterSize, kCharacterSize},
                    .color = {1.0f, 0.83f, 0.30f, 1.0f},
                    .sortingOrder = 5});
  auto& body = *character.GetComponent<platform::Sprite>();
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& eye = character.CreateChild("Eye");
    eye.GetTransform().SetLocalPosition({side * 0.12f, 0.07f, 0.0f});
    eye.AddComponent<platform::Sprite>(
        platform::Sprite::Settings{.texture = platform::ShapeTexture(platform::Shape::kCircle),
                                   .size = {0.17f, 0.2f},
                                   .color = {1, 1, 1, 1},
                                   .sortingOrder = 6});
    SceneObject& pupil = eye.CreateChild("Pupil");
    pupil.GetTransform().SetLocalPosition({side * 0.015f, -0.02f, 0.0f});
    pupil.AddComponent<platform::Sprite>(
        platform::Sprite::Settings{.texture = platform::ShapeTexture(platform::Shape::kCircle),
                                   .size = {0.09f, 0.1f},
                                   .color = {0.10f, 0.10f, 0.18f, 1},
                                   .sortingOrder = 7});
  }

  auto& manager = engine.CreateObject("HomeManager").AddComponent<HomeManager>();
  manager.characterTrans = &character.GetTransform();
  manager.characterSpRender = &body;
  // Off the vertical, so it wanders over the whole screen instead of going up and down.
  manager.movingDir = Vec2{0.52f, 1.0f}.Normalized();
}

}  // namespace Zendrix::scenes
