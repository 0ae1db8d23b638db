// LevelManager: the level designer's tool. It lives on an object of the editor's scene, beside
// the level being laid out, and turns that layout into a level file with a screenshot, reads a
// level file back into the scene, clears the scene, makes the file of the next new level and
// answers how many levels there are and whether one is still empty.
//
// Every path is relative to the project root (`projectRoot`, the --project folder): level n is
// JsonPath(n), its picture ScreenshotPath(n). Folders are made when missing and every file is
// replaced atomically, so a crash mid-save leaves the old file or the new one, never a mix.
//
// Nothing is lost on a failure, and every failure names the file and the cause:
//   - SaveLevel without a hint marker leaves the level file as it was (the screenshot of that
//     save is still written);
//   - LoadLevel reads and checks the whole level first (text, colours, identifiers against the
//     templates) and only then clears the scene and lays the level out;
//   - CreateLevel never empties a level that holds a layout.
//
// The templates are the game's own (scenes::CreateObjectTemplates), so the identifiers the
// editor writes are those the game builds from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_data.h"
#include "platform/core/engine.h"
#include "platform/files/result.h"

namespace Zendrix {
class HintController;
class ReflectObjectController;
class ObstacleController;
}  // namespace Zendrix

namespace Zendrix::editor {

/// What of a level stands in the editor's scene, in the order the scene search finds it; the
/// unit of undo and of "has anything changed since the last save".
struct SceneLayout {
  /// Moves of the level being edited.
  std::int32_t numberOfMoves = 3;
  /// Completion threshold of the level being edited, whole percent.
  std::int32_t percentToCompleteLevel = 50;
  /// The hint marker's pose; nullopt when the scene has none.
  std::optional<HintData> hint;
  std::vector<ReflectObjectData> reflectObjects;
  std::vector<ObstacleData> obstacles;

  friend bool operator==(const SceneLayout&, const SceneLayout&) = default;
};

/// What the editor's scene lays out of a level read from its file.
SceneLayout LayoutOf(const LevelData& level);

class LevelManager : public platform::Component {
 public:
  /// Template of the hint marker.
  HintController* hintControlPrefab = nullptr;
  /// Reflect object templates, one a kind, found by reflectObjectID.
  std::vector<ReflectObjectController*> listReflectObjectControl;
  /// Obstacle templates, one a kind, found by obstacleID.
  std::vector<ObstacleController*> listObstacleControl;
  /// Screenshot width, pixels.
  std::int32_t ssWidth = 340;
  /// Screenshot height, pixels.
  std::int32_t ssHeight = 500;
  /// Depth bits of the screenshot's render target; the 2D renderer draws without depth, so it
  /// is kept for the record only.
  std::int32_t bitType = 32;
  /// Moves of the level being edited: written into the file, filled when a level is loaded.
  std::int32_t numberOfMoves = 3;
  /// Completion threshold of the level being edited: written into the file, filled on load.
  std::int32_t percentToCompleteLevel = 50;

  /// The folder every path is relative to; empty means the current folder.
  std::filesystem::path projectRoot;
  /// Called when a screenshot has been written, or has failed (at the end of its frame).
  std::function<void(int levelNumber, const platform::Result<void>& written)> onScreenshot;

  /// "Assets/_Bantovelle/Resources/Levels/N.json".
  static std::string JsonPath(int levelNumber);
  /// "Assets/_Bantovelle/Screenshots/N.png".
  static std::string ScreenshotPath(int levelNumber);

  /// A project-relative path below projectRoot.
  std::filesystem::path Resolve(const std::string& relative) const;

  /// How many level resources the project's level folder holds (0 when it has no such folder).
  platform::Result<int> GetTotalLevel() const;
  /// Creates the empty file of level GetTotalLevel() + 1 and returns its number. An existing
  /// file of that number is emptied only when it holds nothing but white space: a layout there
  /// (a gap in the numbering) is a failure, not a loss.
  platform::Result<int> CreateLevel();
  /// Writes the scene as level `levelNumber` and, at the end of this frame, its screenshot.
  /// Without a hint marker the level file is left as it was (and the failure says so); the
  /// screenshot is written all the same.
  platform::Result<void> SaveLevel(int levelNumber);
  /// Reads level `levelNumber`, checks it can be built from the templates, then clears the
  /// scene and lays it out; on any failure the scene is left as it was.
  platform::Result<void> LoadLevel(int levelNumber);
  /// Writes the screenshot of level `levelNumber` at the end of this frame (see onScreenshot).
  void TakeScreenshot(int levelNumber);
  /// Destroys every reflect object, then every obstacle, then the first hint marker.
  void ClearScene();
  /// True when level `levelNumber`'s file holds nothing but white space; a missing file fails.
  platform::Result<bool> IsLevelNullData(int levelNumber) const;

  // --- for the editor window -----------------------------------------------------------------
  /// The scene's layout now, with this tool's moves and threshold.
  SceneLayout ReadLayout() const;
  /// Clears the scene, then lays `layout` out and takes its moves and threshold. Objects whose
  /// identifier has no template are left out (ReadLevelFile refuses such levels first).
  void LayOut(const SceneLayout& layout);
  /// The level text of a layout as level `levelNumber`; fails without a hint marker.
  static platform::Result<LevelData> LevelOf(const SceneLayout& layout, int levelNumber);
  /// Level `levelNumber` read from its file and checked against the templates, as a layout.
  platform::Result<SceneLayout> ReadLevelFile(int levelNumber) const;
  /// The scene rendered now through the game's camera at width × height pixels, written as a
  /// PNG file to ScreenshotPath(levelNumber). Needs a render system on the engine.
  platform::Result<void> WriteScreenshotNow(int width, int height, int levelNumber) const;

  /// A new hint marker at `pose`, named "Hint".
  HintController* PlaceHint(const HintData& pose);
  /// A new reflect object from its record, named after its identifier; nullptr without a
  /// template of that identifier or with a colour that does not read.
  ReflectObjectController* PlaceReflectObject(const ReflectObjectData& data);
  /// A new obstacle from its record, named after its identifier; nullptr without a template.
  ObstacleController* PlaceObstacle(const ObstacleData& data);

  /// The template of a reflect object identifier, or nullptr.
  ReflectObjectController* ReflectTemplate(const std::string& id) const;
  /// The template of an obstacle identifier, or nullptr.
  ObstacleController* ObstacleTemplate(const std::string& id) const;

 private:
  /// The compact level text of the scene as level `levelNumber`.
  platform::Result<std::string> GetLevelData(int levelNumber) const;
  /// Waits for the end of the frame, then renders and writes the screenshot.
  platform::Routine SnapShot(int width, int height, int levelNumber);
  platform::Result<void> WriteProjectFile(const std::string& relative,
                                          std::string_view bytes) const;
};

/// Record of a reflect object as it stands in the scene.
ReflectObjectData RecordOf(const ReflectObjectController& object);
/// Record of an obstacle as it stands in the scene.
ObstacleData RecordOf(const ObstacleController& object);

}  // namespace Zendrix::editor
