#include "tools/level-editor/project_commands.h"

#include <optional>
#include <string>

#include "tools/level-editor/editor_scene.h"

namespace {

// Lays level `level` out in `scene` and writes its screenshot at the end of one frame.
platform::Result<std::string> Screenshot(EditorScene& scene, int level) {
  LevelManager& manager = scene.Manager();
  if (auto loaded = manager.LoadLevel(level); !loaded) return platform::Failure{loaded.error()};
  std::optional<platform::Result<void>> written;
  manager.onScreenshot = [&written](int, const platform::Result<void>& r) { written = r; };
  manager.TakeScreenshot(level);
  scene.Step();
  manager.onScreenshot = nullptr;
  if (!written)
    return platform::Failure{"the screenshot of level " + std::to_string(level) + " was not taken"};
  if (!*written) return platform::Failure{written->error()};
  return manager.Resolve(LevelManager::ScreenshotPath(level)).string();
}

}  // namespace

int RunCount(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
  EditorScene scene(project);
  platform::Result<int> total = scene.Manager().GetTotalLevel();
  if (!total) {
    err << total.error() << '\n';
    return 1;
  }
  out << total.value() << '\n';
  return 0;
}

int RunCreate(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
  EditorScene scene(project);
  platform::Result<int> made = scene.Manager().CreateLevel();
  if (!made) {
    err << made.error() << '\n';
    return 1;
  }
  out << made.value() << '\n';
  return 0;
}

int RunIsEmpty(const std::filesystem::path& project, int level, std::ostream& out,
               std::ostream& err) {
  EditorScene scene(project);
  platform::Result<bool> empty = scene.Manager().IsLevelNullData(level);
  if (!empty) {
    err << empty.error() << '\n';
    return 1;
  }
  out << (empty.value() ? "true" : "false") << '\n';
  return 0;
}

int RunScreenshot(const std::filesystem::path& project, int level, std::ostream& out,
                  std::ostream& err) {
  EditorScene scene(project);
  if (auto renderer = scene.AttachSoftwareRenderer(); !renderer) {
    err << "cannot draw screenshots: " << renderer.error() << '\n';
    return 1;
  }
  platform::Result<std::string> path = Screenshot(scene, level);
  if (!path) {
    err << path.error() << '\n';
    return 1;
  }
  out << path.value() << '\n';
  return 0;
}

int RunScreenshotAll(const std::filesystem::path& project, std::ostream& out, std::ostream& err) {
  EditorScene scene(project);
  if (auto renderer = scene.AttachSoftwareRenderer(); !renderer) {
    err << "cannot draw screenshots: " << renderer.error() << '\n';
    return 1;
  }
  platform::Result<int> total = scene.Manager().GetTotalLevel();
  if (!total) {
    err << total.error() << '\n';
    return 1;
  }
  int status = 0;
  for (int level = 1; level <= total.value(); ++level) {
    platform::Result<bool> empty = scene.Manager().IsLevelNullData(level);
    if (empty && empty.value()) {
      err << "level " << level << " is empty (not saved yet): no screenshot\n";
      continue;
    }
    platform::Result<std::string> path = Screenshot(scene, level);
    if (!path) {
      err << path.error() << '\n';
      status = 1;
      continue;
    }
    out << path.value() << '\n';
  }
  return status;
}
