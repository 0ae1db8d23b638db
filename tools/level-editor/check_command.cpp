#include "tools/level-editor/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <set>

#include "game/level/level_data.h"
#include "game/level/level_json.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/object_templates.h"
#include "platform/core/engine.h"

namespace {

// The file's bytes, at most kMaxLevelTextBytes + 1 of them (enough to tell a text too long),
// or why they cannot be had.
platform::Result<std::string> ReadFile(const std::string& path) {
  using R = platform::Result<std::string>;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return platform::Failure{std::string("cannot read: ") + std::strerror(errno)};
  std::string text(kMaxLevelTextBytes + 1, '\0');
  std::size_t got = std::fread(text.data(), 1, text.size(), file.get());
  if (std::ferror(file.get()))
    return platform::Failure{std::string("cannot read: ") + std::strerror(errno)};
  text.resize(got);
  return R(std::move(text));
}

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

// The written text of the level in `path`, or the reason it is not a level.
platform::Result<std::string> CheckFile(const std::string& path, const KnownTemplates& known) {
  platform::Result<std::string> text = ReadFile(path);
  if (!text) return text;
  if (text.value().size() > kMaxLevelTextBytes) {
    return platform::Failure{"larger than 1 MiB; a level text is at most 1 MiB"};
  }
  platform::Result<LevelData> level = ReadLevel(text.value());
  if (!level) return platform::Failure{level.error()};
  if (std::optional<std::string> fault = CheckLevel(level.value(), known.Options()))
    return platform::Failure{*fault};
  return WriteLevel(level.value());
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  const KnownTemplates known;
  for (const std::string& path : files) {
    platform::Result<std::string> written = CheckFile(path, known);
    if (written) {
      out << written.value() << '\n';
    } else {
      err << path << ": " << written.error() << '\n';
      status = 1;
    }
  }
  out.flush();
  return status;
}
