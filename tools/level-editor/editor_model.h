// What the editor window edits, apart from how it is drawn: the selection, placing, moving,
// duplicating and deleting objects with grid snapping, the live preview of an action, undo and
// redo of every change to the layout, the unsaved-changes check, the commands of LevelManager
// with the status line they leave, and play-testing.
//
// Undo works on whole layouts: after each finished gesture (a drag let go, a field left, a
// button pressed) the window calls Commit, which compares the scene's layout with the last one
// committed and, when they differ, remembers the old one. Undo and redo lay a remembered layout
// out again, so the order of the objects (and of the level file) comes back too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "tools/level-editor/editor_scene.h"
#include "tools/level-editor/play_launcher.h"

namespace Zendrix {
class TimedActions;
}  // namespace Zendrix

namespace Zendrix::editor {

/// The kinds of object a level has.
enum class ObjectKind { kHint, kReflect, kObstacle };

/// One object of the layout: its kind and its place among the objects of that kind in the
/// order of the scene search (the order of the level file).
struct ObjectRef {
  ObjectKind kind = ObjectKind::kHint;
  int index = 0;
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

/// An entry of the palette: what a click places.
struct PaletteEntry {
  ObjectKind kind;
  /// Template identifier ("Reflect_Object_3"); "Hint" for the hint marker.
  std::string id;
};

class EditorModel {
 public:
  /// Grid step, world units.
  static constexpr float kGridStep = 0.25f;
  /// Rotation step while snapping, degrees.
  static constexpr float kAngleStep = 15.0f;

  explicit EditorModel(EditorScene& scene);
  EditorModel(const EditorModel&) = delete;
  EditorModel& operator=(const EditorModel&) = delete;

  LevelManager& Manager() { return scene_->Manager(); }
  platform::Engine& Engine() { return scene_->Engine(); }

  // --- the level being edited ------------------------------------------------------------
  /// The number Save, Load, Screenshot and Is-empty work on; 0 until a level is chosen, loaded
  /// or created (Save then makes the next new level).
  int levelNumber = 0;
  /// Snap positions to kGridStep and angles to kAngleStep.
  bool snapToGrid = true;
  /// The game binary that Play starts.
  std::filesystem::path gameBinary;

  // --- the status line ---------------------------------------------------------------------
  const std::string& Status() const { return status_; }
  bool StatusIsError() const { return statusIsError_; }
  void SetStatus(std::string text, bool isError = false);

  // --- objects ---------------------------------------------------------------------------
  /// Every kind the palette offers: the hint marker, each reflect object, each obstacle.
  std::vector<PaletteEntry> Palette() const;
  /// Every object of the layout, hint first, then reflect objects, then obstacles.
  std::vector<ObjectRef> Objects() const;
  platform::SceneObject* Resolve(ObjectRef ref) const;
  /// The topmost object whose drawn bounds hold `world`, if any.
  std::optional<ObjectRef> PickAt(platform::Vec2 world) const;
  /// The four corners of the object's drawn bounds in the world, counter-clockwise.
  std::vector<platform::Vec2> BoundsOf(ObjectRef ref) const;

  const std::optional<ObjectRef>& Selected() const { return selected_; }
  platform::SceneObject* SelectedObject() const;
  /// The action settings of the selection (nullptr for the hint marker or no selection).
  TimedActions* SelectedActions() const;
  void Select(std::optional<ObjectRef> ref);

  /// Places a new object of the entry's kind at `world` (snapped) and selects it; the hint
  /// marker, of which a level has one, is moved there when there is one already.
  void Place(const PaletteEntry& entry, platform::Vec2 world);
  /// Moves the selection to `world`, snapped unless `free`.
  void MoveSelectedTo(platform::Vec2 world, bool free = false);
  /// Turns the selection to `degrees` about z, snapped unless `free`.
  void RotateSelectedTo(float degrees, bool free = false);
  /// A copy of the selection, a grid step up and right, selected.
  void DuplicateSelected();
  void DeleteSelected();
  /// `world` on the grid when snapping is on.
  platform::Vec2 Snap(platform::Vec2 world) const;

  // --- preview ------------------------------------------------------------------------------
  /// Plays the selection's action (with its delay and easing) or stops it, putting the object
  /// back where it stood.
  void SetPreview(bool on);
  bool Previewing() const { return !previews_.empty(); }
  /// Plays (or stops) the actions of every object at once, as the level will move.
  void PreviewAll(bool on);
  bool PreviewingAll() const { return previewingAll_; }
  /// Starts the preview over, for settings that its routine reads only at its start.
  void RestartPreview();

  // --- history ------------------------------------------------------------------------------
  /// Records the layout as one step of history when it changed since the last commit.
  void Commit();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Undo();
  void Redo();
  /// The layout as history sees it: the previewed object at its own place.
  SceneLayout CurrentLayout() const;
  /// True when the layout differs from the one last saved or loaded.
  bool HasUnsavedChanges() const;

  /// True when Save would write over a level file that holds a layout the scene was not
  /// loaded from (nor last saved to): the window asks first.
  bool SaveWouldOverwrite() const;

  // --- LevelManager's commands, each leaving the status line -------------------------------
  /// Saves as level `levelNumber` (the next new level when it is 0). Over a layout the scene
  /// was not loaded from only when `overwrite` says so; otherwise the file is left as it was.
  void Save(bool overwrite = false);
  /// Loads `number` (discarding unsaved changes: the window asks first).
  void Load(int number);
  void Clear();
  void TakeScreenshot();
  void CreateLevel();
  void CountLevels();
  void IsEmpty();
  /// Starts the game on the layout as the testing level.
  void Play();
  /// Writes the layout, saved or not, beside the project's folders as
  /// "bantovelle-editor-unsaved-level-N.json" (for a stop that leaves no time to ask); the
  /// path written.
  platform::Result<std::filesystem::path> KeepUnsaved();
  PlayLauncher& Launcher() { return launcher_; }

  /// Bumped whenever a screenshot has been written (the level list reloads its thumbnails).
  int ScreenshotsWritten() const { return screenshotsWritten_; }

 private:
  struct Preview {
    ObjectRef ref;
    platform::Vec3 position, angles, scale;
    platform::RoutineId routine;
  };
  bool StartPreview(ObjectRef ref);
  void ResetHistory();
  platform::Result<std::string> LayoutText(bool& noHint) const;
  void LayOut(const SceneLayout& layout);

  EditorScene* scene_;
  std::optional<ObjectRef> selected_;
  std::vector<Preview> previews_;
  bool previewingAll_ = false;
  SceneLayout committed_;
  // True when `number` names a level; otherwise says so on the status line.
  bool LevelChosen(int number);

  SceneLayout saved_;
  // The level whose file holds what the scene was loaded from or last saved as (0: none).
  int fileLevel_ = 0;
  std::vector<SceneLayout> undo_, redo_;
  std::string status_ = "Ready.";
  bool statusIsError_ = false;
  // Counts status changes, so a screenshot finishing later adds to its own command's line only.
  int statusSerial_ = 0;
  int shotStatusSerial_ = -1;
  int colorCursor_ = 0;
  int screenshotsWritten_ = 0;
  PlayLauncher launcher_;
};

}  // namespace Zendrix::editor
