/*
 * Builds the object graph of the playing scene: the pool and its templates, the hint marker, the
 * background, the ball with its look, trail and effects, the score and the manager. The helpers
 * create their sprites hidden and return a component that holds pointers to them. BuildIngameScene
 * wires these components together through plain pointers, so an object has to exist before the one
 * that refers to it. It ends by choosing which level the manager plays and how that level is
 * built, where later sources override earlier ones.
 */
#include <string>
#include <string_view>

#include "game/flow/ingame_manager.h"
#include "game/flow/level_choice.h"
#include "game/flow/level_construction.h"
#include "game/level/level_json.h"
#include "game/level/pool_manager.h"
#include "game/objects/hint_controller.h"
#include "game/objects/score_script.h"
#include "game/player/hit_effects.h"
#include "game/player/player_controller.h"
#include "game/player/refusal_ring.h"
#include "game/scenes/field_art.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "platform/render/camera.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/render/trail.h"
#include "platform/ui/font.h"

namespace Zendrix::scenes {
namespace {

// A level file given on the command line plays as a testing level (the saved level stays as it
// is), numbered as the file says, or 1 when it says nothing usable.
int TextLevelNumber(std::string_view text) {
  // The result is at least 1, which matters to BuildIngameScene, where a testingLevel of 0 means
  // that no level was given. A text that fails to read, or one numbered 0 or -3, gives 1.
  platform::Result<LevelData> level = ReadLevel(text);
  return level && level.Value().LevelNumber > 0 ? level.Value().LevelNumber : 1;
}

// Over the ball and the level, under nothing.
constexpr int kEffectsOrder = 7;
constexpr int kParticles = 48;
constexpr int kScoreTexts = 4;

// The sprite takes its tint from the component's own colour, so the component is added first. One
// order above kEffectsOrder, at 8, it draws over the particles and the goal mark.
RefusalRing& BuildRefusalRing(platform::Engine& engine) {
  platform::SceneObject& o = engine.CreateObject("RefusalRing");
  auto& ring = o.AddComponent<RefusalRing>();
  ring.ring = &o.AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.texture = platform::ShapeTexture(platform::Shape::kRing),
                                 .size = {kBallDiameter * 1.6f, kBallDiameter * 1.6f},
                                 .color = ring.color,
                                 .sortingOrder = kEffectsOrder + 1,
                                 .visible = false});
  return ring;
}

// Fills the component's lists with hidden sprites made once here, as children of one object. The
// component keeps the address of the ball's transform, so the ball must be created first and stay
// alive as long as the effects use it.
HitEffects& BuildHitEffects(platform::Engine& engine, platform::Transform& ball) {
  platform::SceneObject& o = engine.CreateObject("HitEffects");
  auto& effects = o.AddComponent<HitEffects>();
  effects.ball = &ball;
  for (int i = 0; i < kParticles; ++i) {
    platform::SceneObject& p = o.CreateChild("Particle" + std::to_string(i));
    effects.particles.push_back(&p.AddComponent<platform::Sprite>(platform::Sprite::Settings{
        .texture = platform::ShapeTexture(platform::Shape::kCircle),
        .size = {effects.settings.particleSize, effects.settings.particleSize},
        .sortingOrder = kEffectsOrder,
        .visible = false}));
  }
  platform::SceneObject& ringObject = o.CreateChild("GoalMark");
  effects.mark = &ringObject.AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.texture = platform::ShapeTexture(platform::Shape::kRing),
                                 .size = {1.0f, 1.0f},
                                 .color = {1.0f, 0.82f, 0.28f, 1.0f},
                                 .sortingOrder = kEffectsOrder,
                                 .visible = false});
  // The "+10"s: the text drawn once into a picture, shown by sprites (none without a font).
  constexpr int kTextPixels = 72;
  constexpr float kTextHeight = 0.4f;  // world units of the picture's height
  // Without a drawn text the block is skipped and scoreTexts stays empty, so users of that list
  // cannot count on kScoreTexts entries.
  if (auto drawn = platform::DrawText("+10", kTextPixels, platform::TextAlign::kCenter, true);
      drawn && drawn.Value().width > 0) {
    const platform::TextPixels& px = drawn.Value();
    // The height is fixed and the width follows the picture's proportions: 144 by 72 pixels would
    // give 0.8 by 0.4 world units.
    const platform::Vec2 size{kTextHeight * static_cast<float>(px.width) / px.height, kTextHeight};
    platform::TexturePtr picture = platform::Texture::FromPixels(px.width, px.height, px.rgba);
    // Smaller copies drawn at smaller sizes, so that a small screen scales no big picture down.
    platform::Texture* last = picture.get();
    // Halving from 72 gives copies at 36 and 18 pixels; the next, 9, is under 12 and ends the
    // loop. Each copy is attached to the one before it, so the chain runs 72, 36, 18. A size that
    // fails to draw only ends the chain early, and the larger pictures stay usable.
    for (int pixels = kTextPixels / 2; pixels >= 12; pixels /= 2) {
      auto smaller = platform::DrawText("+10", pixels, platform::TextAlign::kCenter, true);
      if (!smaller || smaller.Value().width == 0) break;
      platform::TexturePtr copy = platform::Texture::FromPixels(
          smaller.Value().width, smaller.Value().height, std::move(smaller.Value().rgba));
      // The raw pointer is taken before the move, because copy can't be relied on to hold the
      // texture afterwards, and the next round needs it to attach its own copy.
      platform::Texture* next = copy.get();
      last->SetSmaller(std::move(copy));
      last = next;
    }
    // The sprites all show the same picture, so the text is not drawn again for each of them.
    for (int i = 0; i < kScoreTexts; ++i) {
      platform::SceneObject& t = o.CreateChild("Plus" + std::to_string(i));
      effects.scoreTexts.push_back(&t.AddComponent<platform::Sprite>(
          platform::Sprite::Settings{.texture = picture,
                                     .size = size,
                                     .color = {1.0f, 0.93f, 0.55f, 1.0f},
                                     .sortingOrder = kEffectsOrder + 1,
                                     .visible = false}));
    }
  }
  return effects;
}

}  // namespace

void BuildIngameScene(platform::Engine& engine, const SceneSettings& settings) {
  // Lives until the function returns, so everything created below falls within this one batch.
  platform::Engine::BuildBatch batch(engine);
  ObjectTemplates templates = CreateObjectTemplates(engine);

  auto& pool = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
  pool.dotPathPrefab = templates.dotPath;
  pool.listReflectObjectControlPrefab = templates.reflectObjects;
  pool.listObstacleControlPrefab = templates.obstacles;

  // Made ahead of the manager, which is handed its address further down.
  HintController& hint = BuildHintMarker(engine.CreateObject("Hint"));

  AddFieldBackground(engine, {2.0f * platform::kHalfViewWidth, 2.0f * platform::kHalfViewHeight});

  platform::SceneObject& ball = engine.CreateObject("Player");
  auto& player = ball.AddComponent<PlayerController>();
  // The sprite's own width is the ball's diameter for every query of the player.
  player.spriteRenderer = &ball.AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.texture = platform::ShapeTexture(platform::Shape::kCircle),
                                 .size = {kBallDiameter, kBallDiameter},
                                 .color = BallColor(),
                                 .sortingOrder = field_order::kBall});
  AddBallLook(ball, *player.spriteRenderer);
  player.trailEffect = &ball.CreateChild("Trail").AddComponent<platform::Trail>(
      platform::Trail::Settings{.startWidth = kBallDiameter,
                                .color = BallColor().WithAlpha(0.55f),
                                .sortingOrder = field_order::kTrail});

  player.refusalRing = &BuildRefusalRing(engine);
  player.hitEffects = &BuildHitEffects(engine, ball.GetTransform());

  engine.CreateObject("Score").AddComponent<ScoreScript>();

  auto& game = engine.CreateObject("IngameManager").AddComponent<IngameManager>();
  game.hintControl = &hint;
  game.testingLevel = settings.testingLevel;
  // The text supplies the level's content even when a number was also given; its own number counts
  // only if testingLevel is 0. With testingLevel 5 and a text numbered 12, the text's level plays
  // as 5; with testingLevel 0 it plays as 12.
  if (settings.testingLevelText) {
    if (game.testingLevel == 0) game.testingLevel = TextLevelNumber(*settings.testingLevelText);
    game.levelBuilder = LevelTextBuilder(*settings.testingLevelText);
  }
  // A level picked in the level select wins over the command line's.
  if (const LevelChoice* choice = engine.FindService<LevelChoice>(); choice && choice->picked) {
    // Both fields are replaced together. Were the builder left alone, a level text from the
    // settings would still be built, under the picked level's number.
    game.testingLevel = choice->replayLevel;
    game.levelBuilder = BuildLevel;
  }
}

}  // namespace Zendrix::scenes
