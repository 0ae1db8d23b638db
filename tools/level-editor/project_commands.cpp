/*
 * Runs each level command on an EditorScene of its own and turns the result into printed text and
 * an exit status. Answer is the shared last step for single results. The screenshot commands must
 * attach a software renderer first; Screenshot then loads the level, asks for the picture and
 * steps the scene one frame to get it.
 */
#include "tools/level-editor/project_commands.h"

#include <optional>
#include <ostream>
#include <string>
#include <type_traits>

#include "tools/level-editor/editor_scene.h"

namespace Zendrix::editor {

namespace {

// Lays level `level` out in `scene` and writes its screenshot at the end of one frame.
platform::Result<std::string> Screenshot(EditorScene& scene, int level) {
  LevelManager& manager = scene.Manager();
  if (auto loaded = manager.LoadLevel(level); !loaded) return platform::Failure{loaded.Error()};
  // Kept optional to tell a callback that never ran from one that ran and reported a failure.
  std::optional<platform::Result<void>> written;
  manager.onScreenshot = [&written](int, const platform::Result<void>& r) { written = r; };
  manager.TakeScreenshot(level);
  scene.Step();
  // The callback holds a reference to the local `written`, while the manager lives on in the
  // scene, so it is taken off before this function returns.
  manager.onScreenshot = nullptr;
  if (!written)
    return platform::Failure{"the screenshot of level " + std::to_string(level) + " was not taken"};
  if (!*written) return platform::Failure{written->Error()};
  return manager.Resolve(LevelManager::ScreenshotPath(level)).string();
}

// Prints a command's answer on `out` and gives exit status 0, or its failure on `err` and 1.
template <class T>
int Answer(const platform::Result<T>& result, std::ostream& out, std::ostream& err) {
  if (!result) {
    err << result.Error() << '\n';
    return 1;
  }
  // A stream prints a bool as 1 or 0 by default, so this type gets its words spelled out.
  if constexpr (std::is_same_v<T, bool>) {
    out << (result.Value() ? "true" : "false") << '\n';
  } else {
    out << result.Value() << '\n';
  }
  return 0;
}

// Gives the scene a software renderer for screenshots; false (said on `err`) when it cannot.
bool CanDraw(EditorScene& scene, std::ostream& err) {
  if (auto renderer = scene.AttachSoftwareRenderer(); !renderer) {
    err << "cannot draw screenshots: " << renderer.Error() << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunCount(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
  EditorScene scene(project);
  return Answer(scene.Manager().GetTotalLevel(), out, err);
}

int RunCreate(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
  EditorScene scene(project);
  return Answer(scene.Manager().CreateLevel(), out, err);
}

int RunIsEmpty(const std::filesystem::path& project, int level, std::ostream& out,
               std::ostream& err) {
  EditorScene scene(project);
  return Answer(scene.Manager().IsLevelNullData(level), out, err);
}

int RunScreenshot(const std::filesystem::path& project, int level, std::ostream& out,
                  std::ostream& err) {
  EditorScene scene(project);
  if (!CanDraw(scene, err)) return 1;
  return Answer(Screenshot(scene, level), out, err);
}

int RunScreenshotAll(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
  EditorScene scene(project);
  if (!CanDraw(scene, err)) return 1;
  platform::Result<int> total = scene.Manager().GetTotalLevel();
  if (!total) {
    err << total.Error() << '\n';
    return 1;
  }
  int status = 0;
  // Levels count from 1 up to and including the total: 3 gives levels 1, 2 and 3, and 0 gives no
  // pass and status 0.
  for (int level = 1; level <= total.Value(); ++level) {
    platform::Result<bool> empty = scene.Manager().IsLevelNullData(level);
    // Only a level known to be empty is skipped. If the check itself fails, the level still goes
    // to Screenshot rather than being dropped.
    if (empty && empty.Value()) {
      err << "level " << level << " is empty (not saved yet): no screenshot\n";
      continue;
    }
    // One failed level sets the status for good, but the remaining levels are still drawn.
    if (Answer(Screenshot(scene, level), out, err) != 0) status = 1;
  }
  return status;
}

}  // namespace Zendrix::editor
