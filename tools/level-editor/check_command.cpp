#include "tools/level-editor/check_command.h"

#include <cstdio>
#include <optional>

#include <set>

#include "game/level/level_data.h"
#include "game/level/level_json.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/object_templates.h"
#include "platform/core/engine.h"
#include "platform/files/files.h"
#include "tools/level-editor/editor_scene.h"
#include "tools/level-editor/layout_warnings.h"

namespace Zendrix::editor {

namespace {

// A level file is a regular file of at most what the level reader takes.
constexpr platform::ReadLimit kLevelFile{"a level file", kMaxLevelTextBytes};

// The identifiers of the game's object templates: a level may name only these.
struct KnownTemplates {
  std::set<std::string, std::less<>> reflectObjects, obstacles;

  KnownTemplates() {
    platform::Engine engine;
    scenes::ObjectTemplates templates = scenes::CreateObjectTemplates(engine);
    for (const ReflectObjectController* r : templates.reflectObjects) {
      reflectObjects.emplace(r->ReflectObjectID());
    }
    for (const ObstacleController* o : templates.obstacles) obstacles.emplace(o->ObstacleID());
  }
  LevelCheckOptions Options() const {
    return {.isKnownReflectObjectID =
                [this](const std::string& id) { return reflectObjects.contains(id); },
            .isKnownObstacleID = [this](const std::string& id) { return obstacles.contains(id); }};
  }
};

// The level in `path`, checked, or the reason it is not a level.
platform::Result<LevelData> ReadFile(const std::string& path, const KnownTemplates& known) {
  // A regular file of at most 1 MiB: a named pipe or a device is refused, never waited on.
  platform::Result<std::string> text = platform::ReadTextFile(path, kLevelFile);
  if (!text) return platform::Failure{text.Error()};
  platform::Result<LevelData> level = ReadLevel(text.Value());
  if (!level) return level;
  if (std::optional<std::string> fault = CheckLevel(level.Value(), known.Options()))
    return platform::Failure{*fault};
  return level;
}

// The written text of the level in `path`, or the reason it is not a level.
platform::Result<std::string> CheckFile(const std::string& path, const KnownTemplates& known) {
  platform::Result<LevelData> level = ReadFile(path, known);
  if (!level) return platform::Failure{level.Error()};
  return WriteLevel(level.Value());
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  const KnownTemplates known;
  for (const std::string& path : files) {
    platform::Result<std::string> written = CheckFile(path, known);
    if (written) {
      out << written.Value() << '\n';
    } else {
      err << path << ": " << written.Error() << '\n';
      status = 1;
    }
  }
  out.flush();
  return status;
}

int RunCheckWarnings(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  const KnownTemplates known;
  for (const std::string& path : files) {
    platform::Result<LevelData> level = ReadFile(path, known);
    if (!level) {
      err << path << ": " << level.Error() << '\n';
      status = 1;
      continue;
    }
    EditorScene scene(".");
    scene.Manager().LayOut(LayoutOf(level.Value()));
    for (const LayoutWarning& w : FindLayoutWarnings(scene.Manager())) {
      out << path << ": " << w.text << '\n';
      status = 1;
    }
  }
  out.flush();
  return status;
}

}  // namespace Zendrix::editor
