/*
 * Carries out the level editor's commands on a live scene: placing, moving, previewing, undoing,
 * loading, saving and playing. The scene itself holds the layout being edited; this model keeps
 * the selection, the running previews, the status message and snapshots of whole layouts. Objects
 * are named by kind and index and looked up again at each use. Editing commands change the scene
 * without recording a step; Commit compares the scene with the last snapshot and records the
 * difference. Commands that need objects in their resting pose stop the preview first, and
 * outcomes reach the user through SetStatus.
 */
#include "tools/level-editor/editor_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/art/palette.h"
#include "game/level/level_json.h"
#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/files/files.h"
#include "platform/render/sprite.h"

namespace Zendrix::editor {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Undo keeps this many steps.
constexpr size_t kHistoryDepth = 500;
// Thin objects are picked as if at least this wide, world units.
constexpr float kMinPickHalfSize = 0.15f;

// %g drops trailing zeros, so a position of 0.5 and -2 reads "(0.5, -2)".
std::string Format(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
  return text;
}

// The controllers name their own main sprite, so they are asked before falling back to a Sprite
// component on the object. The result can be null, and callers check for that.
const platform::Sprite* MainSprite(const SceneObject& o) {
  if (const auto* r = o.GetComponent<ReflectObjectController>()) return r->SpriteRenderer();
  if (const auto* h = o.GetComponent<HintController>()) return h->spriteRenderer;
  return o.GetComponent<platform::Sprite>();
}

}  // namespace

// The screenshot callback captures this model's address, so the model must not move and must
// outlive a screenshot that is still pending. ResetHistory then takes the scene as it stands for
// both the first undo state and the saved state.
EditorModel::EditorModel(EditorScene& scene) : scene_(&scene) {
  Manager().onScreenshot = [this](int level, const platform::Result<void>& written) {
    ++screenshotsWritten_;
    if (!written) {
      SetStatus(written.Error(), true);
    } else if (statusSerial_ == shotStatusSerial_) {
      // Extends the message of the command that asked for the picture, provided no other message
      // came since. If Save's message had serial 7, shotStatusSerial_ is 7; a later message makes
      // statusSerial_ 8 and this note is dropped. SetStatus raises the serial here too, so a
      // second callback does not append again. Errors are shown regardless.
      SetStatus(status_ + " Screenshot " +
                Manager().Resolve(LevelManager::ScreenshotPath(level)).string() + " written.");
    }
  };
  ResetHistory();
}

void EditorModel::SetStatus(std::string text, bool isError) {
  status_ = std::move(text);
  statusIsError_ = isError;
  // Counts messages and not texts, so a repeated identical message still counts as newer.
  ++statusSerial_;
}

// The ids come from the manager's template lists, and Place hands them back to the manager to find
// the template again. The hint has no template id, so its entry carries a fixed label.
std::vector<PaletteEntry> EditorModel::Palette() const {
  std::vector<PaletteEntry> entries{{ObjectKind::kHint, "Hint"}};
  for (const ReflectObjectController* r : scene_->Manager().listReflectObjectControl) {
    entries.push_back({ObjectKind::kReflect, r->ReflectObjectID()});
  }
  for (const ObstacleController* o : scene_->Manager().listObstacleControl) {
    entries.push_back({ObjectKind::kObstacle, o->ObstacleID()});
  }
  return entries;
}

// An index is the object's position in the engine's list of that component. Resolve relies on the
// same order, so the two must use the same lookups.
std::vector<ObjectRef> EditorModel::Objects() const {
  platform::Engine& engine = scene_->Engine();
  std::vector<ObjectRef> refs;
  if (engine.FindComponent<HintController>()) refs.push_back({ObjectKind::kHint, 0});
  const int reflects = static_cast<int>(engine.FindComponents<ReflectObjectController>().size());
  for (int i = 0; i < reflects; ++i) refs.push_back({ObjectKind::kReflect, i});
  const int obstacles = static_cast<int>(engine.FindComponents<ObstacleController>().size());
  for (int i = 0; i < obstacles; ++i) refs.push_back({ObjectKind::kObstacle, i});
  return refs;
}

// A ref is a position in the current list and not an identity: after objects are added or removed
// it can name another object or none. An index outside the list gives null. Looking it up anew
// each time avoids keeping pointers to objects that a new layout has replaced.
SceneObject* EditorModel::Resolve(ObjectRef ref) const {
  platform::Engine& engine = scene_->Engine();
  switch (ref.kind) {
    case ObjectKind::kHint: {
      auto* hint = engine.FindComponent<HintController>();
      return hint && ref.index == 0 ? &hint->Object() : nullptr;
    }
    case ObjectKind::kReflect: {
      auto all = engine.FindComponents<ReflectObjectController>();
      return ref.index >= 0 && ref.index < static_cast<int>(all.size()) ? &all[ref.index]->Object()
                                                                        : nullptr;
    }
    case ObjectKind::kObstacle: {
      auto all = engine.FindComponents<ObstacleController>();
      return ref.index >= 0 && ref.index < static_cast<int>(all.size()) ? &all[ref.index]->Object()
                                                                        : nullptr;
    }
  }
  return nullptr;
}

// Gives the corners in order around the box, starting at the local lower left, so they can be
// joined as a closed outline. Each goes through the object's transform and therefore follows its
// rotation and scale. An unresolved ref gives an empty list.
std::vector<Vec2> EditorModel::BoundsOf(ObjectRef ref) const {
  const SceneObject* o = Resolve(ref);
  if (!o) return {};
  const platform::Sprite* sprite = MainSprite(*o);
  // Without a sprite the box is one unit wide and high before scaling, so the object still has an
  // outline.
  const Vec2 h = sprite ? sprite->Size() * 0.5f : Vec2{0.5f, 0.5f};
  std::vector<Vec2> corners;
  for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
    corners.push_back(o->GetTransform().TransformPoint(Vec3{c}).XY());
  }
  return corners;
}

std::optional<ObjectRef> EditorModel::PickAt(Vec2 world) const {
  std::vector<ObjectRef> refs = Objects();
  // Drawn on top first: the hint marker, then reflect objects, then obstacles, latest first.
  std::stable_sort(refs.begin(), refs.end(), [](const ObjectRef& a, const ObjectRef& b) {
    // Kinds are compared by enumerator value, so the order in which ObjectKind declares them
    // decides what is picked first.
    if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind);
    return a.index > b.index;
  });
  for (const ObjectRef& ref : refs) {
    const SceneObject* o = Resolve(ref);
    const platform::Sprite* sprite = o ? MainSprite(*o) : nullptr;
    if (!sprite) continue;
    const Vec3 scale = o->GetTransform().LossyScale();
    const Vec3 local = o->GetTransform().InverseTransformPoint(Vec3{world});
    // Bounds in world units about the object, so a thin bar still takes a click.
    const float hx = std::max(sprite->Width() * std::fabs(scale.x) / 2, kMinPickHalfSize);
    const float hy = std::max(sprite->Height() * std::fabs(scale.y) / 2, kMinPickHalfSize);
    // InverseTransformPoint removes rotation and scale; multiplying by the scale again gives
    // distances in world units along the object's own axes. For a sprite of height 1 at scale 0.1,
    // the half height 0.05 is raised to 0.15. A click 0.12 away has local y 1.2, times 0.1 is
    // 0.12, and hits.
    if (std::fabs(local.x * scale.x) <= hx && std::fabs(local.y * scale.y) <= hy) return ref;
  }
  return std::nullopt;
}

SceneObject* EditorModel::SelectedObject() const {
  return selected_ ? Resolve(*selected_) : nullptr;
}

// Null when nothing is selected, when the ref no longer resolves, or when the object has no
// TimedActions.
TimedActions* EditorModel::SelectedActions() const {
  SceneObject* o = SelectedObject();
  return o ? o->GetComponent<TimedActions>() : nullptr;
}

void EditorModel::Select(std::optional<ObjectRef> ref) {
  // Selecting the same object again leaves a running preview alone; a real change ends it,
  // including a preview of all objects.
  if (ref == selected_) return;
  SetPreview(false);
  selected_ = ref;
}

// Rounds each axis to the nearest multiple of kGridStep. With a step of 0.5, 1.3 becomes
// round(2.6) * 0.5 = 1.5.
Vec2 EditorModel::Snap(Vec2 world) const {
  if (!snapToGrid) return world;
  return {std::round(world.x / kGridStep) * kGridStep, std::round(world.y / kGridStep) * kGridStep};
}

// The selection moves to the placed object. When the manager finds no template for the id, the
// selection stays and the status tells why.
void EditorModel::Place(const PaletteEntry& entry, Vec2 world) {
  SetPreview(false);
  const Vec2 at = Snap(world);
  LevelManager& manager = Manager();
  platform::Engine& engine = Engine();
  switch (entry.kind) {
    case ObjectKind::kHint:
      // A layout holds at most one hint, so a second placing moves the existing marker.
      if (auto* hint = engine.FindComponent<HintController>()) {
        hint->GetTransform().SetPosition(Vec3{at});
        SetStatus("A level has one hint marker: moved it to " + Format(at) + ".");
      } else {
        manager.PlaceHint({.Position = Vec3{at}});
        SetStatus("Placed the hint marker at " + Format(at) + ".");
      }
      selected_ = ObjectRef{ObjectKind::kHint, 0};
      return;
    case ObjectKind::kReflect: {
      ReflectObjectData data;
      data.ReflectObjectID = entry.id;
      data.Position = Vec3{at};
      // New reflect objects take the palette's colours in turn, so neighbours differ.
      data.HexColor = std::string(
          Zendrix::art::kReflectPalette[colorCursor_++ % Zendrix::art::kReflectPalette.size()].hex);
      if (!manager.PlaceReflectObject(data)) {
        SetStatus("No reflect object template is called " + entry.id + ".", true);
        return;
      }
      // Selects the new object on the rule that the engine lists the latest component last; its
      // index is the new count minus one.
      selected_ =
          ObjectRef{ObjectKind::kReflect,
                    static_cast<int>(engine.FindComponents<ReflectObjectController>().size()) - 1};
      break;
    }
    case ObjectKind::kObstacle: {
      ObstacleData data;
      data.ObstacleID = entry.id;
      data.Position = Vec3{at};
      if (!manager.PlaceObstacle(data)) {
        SetStatus("No obstacle template is called " + entry.id + ".", true);
        return;
      }
      selected_ =
          ObjectRef{ObjectKind::kObstacle,
                    static_cast<int>(engine.FindComponents<ObstacleController>().size()) - 1};
      break;
    }
  }
  // Reached after a reflect object or an obstacle was placed; the hint and the failures return
  // earlier with messages of their own.
  SetStatus("Placed " + entry.id + " at " + Format(at) + ".");
}

void EditorModel::MoveSelectedTo(Vec2 world, bool free) {
  SceneObject* o = SelectedObject();
  if (!o) return;
  const Vec2 at = free ? world : Snap(world);
  const Vec3 now = o->GetTransform().Position();
  // Depth is kept: a drag in the plane must not change the object's z.
  o->GetTransform().SetPosition({at.x, at.y, now.z});
}

void EditorModel::RotateSelectedTo(float degrees, bool free) {
  SceneObject* o = SelectedObject();
  if (!o) return;
  // Rounding comes before the wrap because it can reach a full turn: with a step of 15, 359 rounds
  // to 360, which fmod turns into 0. In the other order 360 would be stored.
  if (snapToGrid && !free) degrees = std::round(degrees / kAngleStep) * kAngleStep;
  degrees = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here. The result lies in
  // the range from 0 up to 360.
  if (degrees < 0) degrees += 360.0f;
  Vec3 angles = o->GetTransform().EulerAngles();
  angles.z = degrees;
  o->GetTransform().SetEulerAngles(angles);
}

// Copies through the same record that a level stores, so the duplicate gets what a save and load
// would give it. The preview stops first; otherwise the record would hold a pose from the middle
// of the animation.
void EditorModel::DuplicateSelected() {
  SetPreview(false);
  SceneObject* o = SelectedObject();
  if (!o) {
    SetStatus("Select an object to duplicate.", true);
    return;
  }
  // One grid step along both axes keeps the copy on the grid and stops it from hiding the
  // original.
  const Vec3 step{kGridStep, kGridStep, 0.0f};
  platform::Engine& engine = Engine();
  if (const auto* r = o->GetComponent<ReflectObjectController>()) {
    ReflectObjectData data = RecordOf(*r);
    data.Position = data.Position + step;
    Manager().PlaceReflectObject(data);
    selected_ =
        ObjectRef{ObjectKind::kReflect,
                  static_cast<int>(engine.FindComponents<ReflectObjectController>().size()) - 1};
  } else if (const auto* ob = o->GetComponent<ObstacleController>()) {
    ObstacleData data = RecordOf(*ob);
    data.Position = data.Position + step;
    Manager().PlaceObstacle(data);
    selected_ = ObjectRef{ObjectKind::kObstacle,
                          static_cast<int>(engine.FindComponents<ObstacleController>().size()) - 1};
  } else {
    SetStatus("A level has one hint marker: it cannot be duplicated.", true);
    return;
  }
  SetStatus("Duplicated " + o->Name() + ".");
}

void EditorModel::DeleteSelected() {
  SetPreview(false);
  SceneObject* o = SelectedObject();
  if (!o) return;
  // The name is read before Destroy, while the object is still there to ask.
  SetStatus("Deleted " + o->Name() + " (Ctrl+Z brings it back).");
  Engine().Destroy(*o);
  // The old index could otherwise come to name whichever object takes its place in the list.
  selected_.reset();
}

namespace {

// The routine of an object's action, or none for NONE and unknown values.
std::optional<platform::Routine> ActionRoutine(TimedActions& actions) {
  switch (actions.actionType) {
    case Zendrix::ActionType::MOVE:
      return actions.CRMovingAction();
    case Zendrix::ActionType::ROTATE:
      return actions.CRRotatingAction();
    case Zendrix::ActionType::SCALE:
      return actions.CRScalingAction();
    default:
      return std::nullopt;
  }
}

}  // namespace

// Returns false without a message when there is nothing to play, so PreviewAll can try it on each
// object and the callers choose what to report.
bool EditorModel::StartPreview(ObjectRef ref) {
  SceneObject* o = Resolve(ref);
  TimedActions* actions = o ? o->GetComponent<TimedActions>() : nullptr;
  if (!actions) return false;
  std::optional<platform::Routine> routine = ActionRoutine(*actions);
  if (!routine) return false;
  const platform::Transform& t = actions->GetTransform();
  // The pose is copied before the routine starts, because t refers to the live transform that the
  // routine will change.
  Preview p{ref, t.Position(), t.EulerAngles(), t.LocalScale(), {}};
  p.routine = actions->StartRoutine(std::move(*routine));
  previews_.push_back(p);
  return true;
}

// Turning off restores the saved poses and does nothing when no preview runs, so commands call it
// freely. Turning on previews the selection alone and reports when that is impossible.
void EditorModel::SetPreview(bool on) {
  if (!on) {
    // Stopped in reverse, so each object ends exactly where it stood.
    for (auto p = previews_.rbegin(); p != previews_.rend(); ++p) {
      SceneObject* o = Resolve(p->ref);
      if (!o) continue;
      // The routine stops before the pose is put back; a routine still running could move the
      // object again.
      if (auto* actions = o->GetComponent<TimedActions>()) actions->StopRoutine(p->routine);
      o->GetTransform().SetPosition(p->position);
      o->GetTransform().SetEulerAngles(p->angles);
      o->GetTransform().SetLocalScale(p->scale);
    }
    previews_.clear();
    previewingAll_ = false;
    return;
  }
  // A running preview is left as it is. Starting another on top would save a pose from
  // mid-animation as the resting one.
  if (!previews_.empty()) return;
  if (!SelectedActions()) {
    SetStatus("Select a reflect object or an obstacle to preview its action.", true);
    return;
  }
  // selected_ holds a value here, since SelectedActions returned an object's component.
  if (!StartPreview(*selected_)) {
    SetStatus("The selection has no action to preview (its action is NONE).", true);
  }
}

void EditorModel::PreviewAll(bool on) {
  SetPreview(false);
  if (!on) return;
  for (const ObjectRef& ref : Objects()) StartPreview(ref);
  // Set only if at least one object started, so the flag never claims a preview that is not
  // running.
  previewingAll_ = !previews_.empty();
  if (!previewingAll_) SetStatus("No object of the level has an action to preview.", true);
}

void EditorModel::RestartPreview() {
  if (previews_.empty()) return;
  // Read before SetPreview(false), which clears the flag; it decides which kind of preview starts
  // again.
  const bool all = previewingAll_;
  SetPreview(false);
  all ? PreviewAll(true) : SetPreview(true);
}

// Reads the scene, then replaces the pose of each previewed object with the one saved at its
// start. Without this, an animation would look like an edit to Commit and HasUnsavedChanges. It
// relies on ReadLayout listing objects in the same order as the refs' indices.
SceneLayout EditorModel::CurrentLayout() const {
  SceneLayout layout = scene_->Manager().ReadLayout();
  for (const Preview& p : previews_) {
    // Generic because reflect objects and obstacles have different record types that share these
    // three fields.
    auto put = [&p](auto& record) {
      record.Position = p.position;
      record.Angles = p.angles;
      record.Scale = p.scale;
    };
    const size_t i = static_cast<size_t>(p.ref.index);
    if (p.ref.kind == ObjectKind::kReflect && i < layout.reflectObjects.size())
      put(layout.reflectObjects[i]);
    if (p.ref.kind == ObjectKind::kObstacle && i < layout.obstacles.size())
      put(layout.obstacles[i]);
  }
  return layout;
}

// Records a step only when the layout differs from the last snapshot, so repeated calls cost a
// comparison and add nothing. With A committed and B in the scene, A goes onto the undo list, B
// becomes committed, and the redo steps are dropped because they no longer follow from B.
void EditorModel::Commit() {
  SceneLayout now = CurrentLayout();
  if (now == committed_) return;
  undo_.push_back(std::move(committed_));
  // The oldest step goes first: committing a 501st step removes step one.
  if (undo_.size() > kHistoryDepth) undo_.erase(undo_.begin());
  committed_ = std::move(now);
  redo_.clear();
}

void EditorModel::LayOut(const SceneLayout& layout) {
  Manager().LayOut(layout);
  // The selection is an index, so it survives a new layout as long as an object of that kind still
  // stands at it.
  if (selected_ && !Resolve(*selected_)) selected_.reset();
}

void EditorModel::Undo() {
  SetPreview(false);
  // Edits not yet recorded become a step first. With A on the undo list, B committed and C in the
  // scene, Commit pushes B; the undo then brings back B and keeps C for redo, so C is not lost.
  Commit();
  if (undo_.empty()) {
    SetStatus("Nothing to undo.");
    return;
  }
  redo_.push_back(std::move(committed_));
  committed_ = std::move(undo_.back());
  undo_.pop_back();
  LayOut(committed_);
  SetStatus("Undone (" + std::to_string(undo_.size()) + " more steps back).");
}

void EditorModel::Redo() {
  SetPreview(false);
  // If the scene changed since the last undo, this clears the redo list, and the command reports
  // that there is nothing to redo.
  Commit();
  if (redo_.empty()) {
    SetStatus("Nothing to redo.");
    return;
  }
  undo_.push_back(std::move(committed_));
  committed_ = std::move(redo_.back());
  redo_.pop_back();
  LayOut(committed_);
  SetStatus("Redone.");
}

// Undo cannot reach back past this point, and the present layout counts as saved.
void EditorModel::ResetHistory() {
  undo_.clear();
  redo_.clear();
  committed_ = CurrentLayout();
  saved_ = committed_;
}

bool EditorModel::HasUnsavedChanges() const {
  // Compares contents and not history, so undoing back to the saved layout counts as unchanged
  // again.
  return CurrentLayout() != saved_;
}

bool EditorModel::SaveWouldOverwrite() const {
  // fileLevel_ is the level whose file this layout was last loaded from, saved to or created for.
  // After loading level 3, saving to 3 needs no question, while choosing 5 does if the file of
  // level 5 already holds a layout.
  if (levelNumber <= 0 || levelNumber == fileLevel_) return false;
  platform::Result<bool> empty = scene_->Manager().IsLevelNullData(levelNumber);
  return empty && !empty.Value();  // a missing file holds nothing to lose
}

void EditorModel::Save(bool overwrite) {
  SetPreview(false);
  if (levelNumber <= 0) {
    // No level chosen: the layout becomes the next new level, once it is one.
    if (auto level = LevelManager::LevelOf(Manager().ReadLayout(), 1); !level) {
      SetStatus("not saved: " + level.Error(), true);
      return;
    }
    // Comes after the layout has passed LevelOf, so a layout that cannot be a level does not leave
    // a new empty level behind.
    platform::Result<int> made = Manager().CreateLevel();
    if (!made) {
      SetStatus(made.Error(), true);
      return;
    }
    // Setting both numbers makes SaveWouldOverwrite false for the level just created, so the save
    // goes on without a question.
    levelNumber = fileLevel_ = made.Value();
  }
  if (SaveWouldOverwrite() && !overwrite) {
    SetStatus("Level " + std::to_string(levelNumber) + " was not saved: its file " +
                  Manager().Resolve(LevelManager::JsonPath(levelNumber)).string() +
                  " holds a layout that was not loaded here. Load it first, or save over it when "
                  "asked.",
              true);
    return;
  }
  const std::string path = Manager().Resolve(LevelManager::JsonPath(levelNumber)).string();
  platform::Result<void> saved = Manager().SaveLevel(levelNumber);
  if (!saved) {
    SetStatus(saved.Error(), true);
    return;
  }
  // The saved state moves only after the write succeeded; a failed save leaves the changes marked
  // as unsaved. The undo steps stay, so a save can be followed by an undo.
  saved_ = CurrentLayout();
  fileLevel_ = levelNumber;
  SetStatus("Saved level " + std::to_string(levelNumber) + " to " + path + ".");
  // Must follow SetStatus, which raises the serial. It lets the screenshot callback extend this
  // message.
  shotStatusSerial_ = statusSerial_;
}

bool EditorModel::LevelChosen(int number) {
  if (number > 0) return true;
  SetStatus("No level is chosen: type its number in the Level number field, or make a New level.",
            true);
  return false;
}

void EditorModel::Load(int number) {
  SetPreview(false);
  if (!LevelChosen(number)) return;
  platform::Result<void> loaded = Manager().LoadLevel(number);
  // Returning here keeps the level number, selection and history in step with the scene that is
  // still shown.
  if (!loaded) {
    SetStatus(loaded.Error() + " The scene is left as it was.", true);
    return;
  }
  levelNumber = fileLevel_ = number;
  selected_.reset();
  ResetHistory();
  // ResetHistory has just read the loaded scene into committed_, so these counts are those of the
  // new level.
  const SceneLayout& l = committed_;
  SetStatus("Loaded level " + std::to_string(number) + ": " +
            std::to_string(l.reflectObjects.size()) + " reflect objects, " +
            std::to_string(l.obstacles.size()) + " obstacles.");
}

// Unlike Load, this keeps the history and the level number, so the clearing can be undone and a
// save still goes to the same level.
void EditorModel::Clear() {
  SetPreview(false);
  Manager().ClearScene();
  selected_.reset();
  SetStatus("Cleared the scene (Ctrl+Z brings it back).");
}

void EditorModel::TakeScreenshot() {
  // Puts the objects back in their resting pose, so the picture shows the layout and not a moment
  // of the animation.
  SetPreview(false);
  if (!LevelChosen(levelNumber)) return;
  SetStatus("Taking the screenshot of level " + std::to_string(levelNumber) + ".");
  // Stored before the request, so the callback finds a matching serial however soon it runs.
  shotStatusSerial_ = statusSerial_;
  Manager().TakeScreenshot(levelNumber);
}

// Makes the new level the target of Save but leaves the scene, the history and the saved state
// alone. The layout on screen can thus be saved into it without the overwrite question.
void EditorModel::CreateLevel() {
  platform::Result<int> made = Manager().CreateLevel();
  if (!made) {
    SetStatus(made.Error(), true);
    return;
  }
  levelNumber = fileLevel_ = made.Value();
  SetStatus("Created level " + std::to_string(levelNumber) + " (" +
            Manager().Resolve(LevelManager::JsonPath(levelNumber)).string() +
            ", empty): Save writes the layout into it.");
}

void EditorModel::CountLevels() {
  platform::Result<int> total = Manager().GetTotalLevel();
  if (!total) {
    SetStatus(total.Error(), true);
    return;
  }
  SetStatus("The project has " + std::to_string(total.Value()) + " levels.");
}

// Asks about the chosen level's file and not the scene, so unsaved edits do not change the answer.
void EditorModel::IsEmpty() {
  if (!LevelChosen(levelNumber)) return;
  platform::Result<bool> empty = Manager().IsLevelNullData(levelNumber);
  if (!empty) {
    SetStatus(empty.Error(), true);
    return;
  }
  SetStatus("Level " + std::to_string(levelNumber) +
            (empty.Value() ? " is empty: created, not saved yet." : " holds a layout."));
}

// The layout as a level text even without a hint marker (which then stands at the centre).
platform::Result<std::string> EditorModel::LayoutText(bool& noHint) const {
  SceneLayout layout = CurrentLayout();
  noHint = !layout.hint;
  // Fills in the copy, not the scene, so the missing marker stays missing in the editor. noHint
  // tells the caller about it.
  if (noHint) layout.hint = HintData{};
  platform::Result<LevelData> level = LevelManager::LevelOf(layout, levelNumber);
  if (!level) return platform::Failure{level.Error()};
  return WriteLevel(level.Value());
}

// Writes to a separate file and leaves the level's own file and the saved state untouched, so the
// changes still count as unsaved. The name depends on the level number, as in "level-3" or
// "level-new", so keeping the same level again replaces the earlier copy.
platform::Result<std::filesystem::path> EditorModel::KeepUnsaved() {
  SetPreview(false);
  bool noHint = false;
  platform::Result<std::string> text = LayoutText(noHint);
  if (!text) return platform::Failure{text.Error()};
  const std::filesystem::path path = Manager().Resolve(
      "bantovelle-editor-unsaved-level-" +
      (levelNumber > 0 ? std::to_string(levelNumber) : std::string("new")) + ".json");
  if (auto written = platform::WriteFileAtomically(path, text.Value()); !written) {
    return platform::Failure{written.Error()};
  }
  return path;
}

// Hands the launcher the layout as text, so unsaved edits can be played without writing to the
// level's file. A missing hint does not prevent playing; the status mentions it.
void EditorModel::Play() {
  SetPreview(false);
  bool noHint = false;
  platform::Result<std::string> text = LayoutText(noHint);
  if (!text) {
    SetStatus("Cannot play: " + text.Error(), true);
    return;
  }
  platform::Result<void> started = launcher_.Play(gameBinary, text.Value());
  if (!started) {
    SetStatus(started.Error(), true);
    return;
  }
  SetStatus("Playing the layout in the game (" + launcher_.LevelFile().string() + ")" +
            (noHint ? "; it has no hint marker, so the game's is at the centre." : "."));
}

}  // namespace Zendrix::editor
