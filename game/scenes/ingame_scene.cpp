#include <string>
#include <string_view>

#include "game/flow/ingame_manager.h"
#include "game/flow/level_choice.h"
#include "game/flow/level_construction.h"
#include "game/level/level_json.h"
#include "game/level/pool_manager.h"
#include "game/objects/hint_controller.h"
#include "game/objects/score_script.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "platform/render/trail.h"

namespace Zendrix::scenes {
namespace {

// A level file given on the command line plays as a testing level (the saved level stays as it
// is), numbered as the file says, or 1 when it says nothing usable.
int TextLevelNumber(std::string_view text) {
  platform::Result<LevelData> level = ReadLevel(text);
  return level && level.Value().LevelNumber > 0 ? level.Value().LevelNumber : 1;
}

}  // namespace

void BuildIngameScene(platform::Engine& engine, const SceneSettings& settings) {
  platform::Engine::BuildBatch batch(engine);
  ObjectTemplates templates = CreateObjectTemplates(engine);

  auto& pool = engine.CreateObject("PoolManager").AddComponent<PoolManager>();
  pool.dotPathPrefab = templates.dotPath;
  pool.listReflectObjectControlPrefab = templates.reflectObjects;
  pool.listObstacleControlPrefab = templates.obstacles;

  HintController& hint = BuildHintMarker(engine.CreateObject("Hint"));

  platform::SceneObject& ball = engine.CreateObject("Player");
  auto& player = ball.AddComponent<PlayerController>();
  // The sprite's own width is the ball's diameter for every query of the player.
  player.spriteRenderer = &ball.AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.texture = platform::ShapeTexture(platform::Shape::kCircle),
                                 .size = {kBallDiameter, kBallDiameter},
                                 .sortingOrder = 6});
  player.trailEffect = &ball.CreateChild("Trail").AddComponent<platform::Trail>(
      platform::Trail::Settings{.startWidth = kBallDiameter});

  engine.CreateObject("Score").AddComponent<ScoreScript>();

  auto& game = engine.CreateObject("IngameManager").AddComponent<IngameManager>();
  game.hintControl = &hint;
  game.testingLevel = settings.testingLevel;
  if (settings.testingLevelText) {
    if (game.testingLevel == 0) game.testingLevel = TextLevelNumber(*settings.testingLevelText);
    game.levelBuilder = LevelTextBuilder(*settings.testingLevelText);
  }
  // A level picked in the level select wins over the command line's.
  if (const LevelChoice* choice = engine.FindService<LevelChoice>(); choice && choice->picked) {
    game.testingLevel = choice->replayLevel;
    game.levelBuilder = BuildLevel;
  }
}

}  // namespace Zendrix::scenes
