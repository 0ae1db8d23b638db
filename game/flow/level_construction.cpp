/*
 * Turns the JSON text of a level into objects standing in the game scene and reports the result as
 * a LevelBuildOutcome. BuildLevel finds the text by number and LevelTextBuilder carries it along;
 * both end in Build, which parses the text, checks it against the pool's templates and only then
 * lets Place touch the scene. A text that fails either step therefore leaves the controller's
 * counts and object list as they were. Place fills the fields of IngameManager by which shots are
 * later judged.
 */
#include "game/flow/level_construction.h"

#include <cassert>
#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>

#include "game/flow/ingame_manager.h"
#include "game/level/level_json.h"
#include "game/level/pool_manager.h"
#include "game/level/utilities.h"
#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/player/player_controller.h"
#include "game/services/preference_keys.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"

namespace Zendrix {

namespace {

using Kind = LevelBuildOutcome::Kind;

LevelBuildOutcome Failed(int level, std::string reason) {
  return {Kind::kFailed, level, std::move(reason)};
}

// Writes a record's pose onto the carrier that the set-ups read it from.
void Pose(platform::Transform& carrier, platform::Vec3 position, platform::Vec3 angles,
          platform::Vec3 scale) {
  carrier.SetPosition(position);
  carrier.SetLocalEulerAngles(angles);
  carrier.SetLocalScale(scale);
}

// Expects a level that CheckLevel has accepted. Objects are appended to the controller's list,
// which is not cleared here, and the totals are taken from the list's size.
void Place(IngameManager& manager, PoolManager& pool, const LevelData& level) {
  if (HintController* hint = manager.hintControl) {
    platform::Transform& marker = hint->GetTransform();
    marker.SetPosition(level.HintData.Position);
    marker.SetLocalEulerAngles(level.HintData.Angles);
  }
  manager.percentToCpmpleteLevel = level.PercentToCompleteLevel;

  // The controller's own transform is the carrier. Each record overwrites the last one's pose, so
  // OnSetup has to follow its Pose call directly; afterwards the carrier keeps the pose of the
  // last record placed.
  platform::Transform& carrier = manager.GetTransform();
  for (const ReflectObjectData& data : level.ListReflectObjectData) {
    ReflectObjectController* reflect = pool.GetReflectObjectControl(data.ReflectObjectID);
    assert(reflect && "checked before placing: every identifier has a template");
    Pose(carrier, data.Position, data.Angles, data.Scale);
    reflect->Object().SetActive(true);
    auto color = Zendrix::Utilities::HexToColor(data.HexColor);
    reflect->OnSetup(carrier, color.Value());
    reflect->OnSetupActionData(data.ActionData);
    // Read before the push, so the index is the object's own place in the list: 0 for the first.
    reflect->levelIndex = static_cast<int>(manager.listReflectObjectControl.size());
    manager.listReflectObjectControl.push_back(reflect);
  }
  for (size_t index = 0; index < level.ListObstacleData.size(); ++index) {
    const ObstacleData& data = level.ListObstacleData[index];
    ObstacleController* obstacle = pool.GetObstacleControl(data.ObstacleID);
    assert(obstacle && "checked before placing: every identifier has a template");
    Pose(carrier, data.Position, data.Angles, data.Scale);
    obstacle->Object().SetActive(true);
    obstacle->OnSetup(carrier);
    obstacle->OnSetupActionData(data.ActionData);
    obstacle->levelIndex = static_cast<int>(index);
  }

  // Equal totals make the remaining share 100 percent. With 8 objects and a threshold of 25, the
  // level passes once 6 have faded, since 2 of 8 is 25 percent.
  const auto count = static_cast<int32_t>(manager.listReflectObjectControl.size());
  manager.totalReflectObjectFaded = count;
  manager.totalReflectObjectFadedTemp = count;
  manager.numberOfMoves = level.NumberOfMoves;

  PlayerController* player = PlayerController::Instance(manager.GetEngine());
  assert(player && "no PlayerController in the game scene");
  if (player) {
    player->OnReset();
    player->SetNumberOfMoves(level.NumberOfMoves);
  }
  ViewManager* views = ViewManager::Instance(manager.GetEngine());
  assert(views && "no ViewManager: the long-lived root must be built before the game scene");
  if (views) views->GetIngameViewController().PlayingViewControl().ShowNumberOfMovesTxt();
}

// `where` names the text's source in messages ("Levels/3: "), empty for a text given as such.
LevelBuildOutcome Build(IngameManager& manager, std::string_view text, int level,
                        const std::string& where) {
  platform::Result<LevelData> read = ReadLevel(text);
  if (!read) return Failed(level, where + read.Error());
  PoolManager* pool = PoolManager::Instance(manager.GetEngine());
  assert(pool && "no PoolManager in the game scene");
  if (!pool) return Failed(level, "the game scene has no object pool");

  LevelCheckOptions templates;
  // Looking up every identifier before placing keeps an unknown one in the last record from
  // leaving half a level in the scene.
  templates.isKnownReflectObjectID = [pool](const std::string& id) {
    return pool->FindReflectObjectPrefab(id) != nullptr;
  };
  templates.isKnownObstacleID = [pool](const std::string& id) {
    return pool->FindObstaclePrefab(id) != nullptr;
  };
  if (auto fault = CheckLevel(read.Value(), templates)) return Failed(level, where + *fault);

  Place(manager, *pool, read.Value());
  return {Kind::kBuilt, level, ""};
}

}  // namespace

// Gives the highest number, not a count, so gaps do no harm: 3, 10 and 12b give 10. Empty means
// the folder could not be listed; 0 means no name was a positive number.
std::optional<int> LastLevelNumber(const std::filesystem::path& root) {
  auto names = platform::ListFolder(kLevelsFolder, root);
  if (!names) return std::nullopt;
  int last = 0;
  for (const std::string& name : names.Value()) {
    std::string_view number = std::string_view(name).substr(kLevelsFolder.size() + 1);
    int n = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The whole name must be digits, and a number too large for int is passed over.
    if (error == std::errc() && end == number.data() + number.size() && n > last) last = n;
  }
  return last;
}

LevelBuildOutcome BuildLevelFromText(IngameManager& manager, std::string_view text, int level) {
  return Build(manager, text, level, "");
}

// An unlistable folder or one without numbered levels answers false, so a broken installation is
// not taken for a finished game. If the last level is 20, 20 gives false and 21 true.
bool IsPastTheLastLevel(platform::Engine& engine, int level) {
  if (level <= 0) return false;
  const std::optional<int> last = LastLevelNumber(platform::ResourceRoot(engine));
  return last && *last > 0 && level > *last;
}

LevelBuildOutcome BuildLevel(IngameManager& manager) {
  const bool testing = manager.testingLevel != 0;
  const int level = testing ? manager.testingLevel
                            : platform::Preferences::Of(manager.GetEngine())
                                  .GetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 0);
  const std::string name = std::string(kLevelsFolder) + "/" + std::to_string(level);
  const std::filesystem::path root = platform::ResourceRoot(manager.GetEngine());
  platform::Result<std::string> text = platform::LoadText(name, root, kLevelFileLimit);
  if (!text) {
    // Past the last level is where a player who has finished them all stands: not a fault.
    if (!testing && level > 0) {
      // The folder is scanned only after loading has failed. With 20 as the last level, a missing
      // 7 is a failure while 21 means all are completed.
      std::optional<int> last = LastLevelNumber(root);
      if (last && *last > 0 && level > *last) {
        return {Kind::kAllLevelsCompleted, level,
                "every level is completed (the last is level " + std::to_string(*last) + ")"};
      }
    }
    return Failed(level, text.Error());
  }
  return Build(manager, text.Value(), level, name + ": ");
}

// The returned builder owns the text, so it can run long after this call. The testing level is
// read when the build runs and only labels the outcome.
std::function<LevelBuildOutcome(IngameManager&)> LevelTextBuilder(std::string text) {
  return [text = std::move(text)](IngameManager& manager) {
    return BuildLevelFromText(manager, text, manager.testingLevel);
  };
}

}  // namespace Zendrix
