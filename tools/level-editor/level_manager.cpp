/*
 * Moves levels between numbered project files and the editor's scene, with SceneLayout as the form
 * in between. Saving reads the scene with ReadLayout, adds the number in LevelOf and writes the
 * text; loading reads and checks the whole file before LayOut replaces the scene, so a bad file
 * leaves the scene alone. Screenshots take a separate path, through a routine that ends in the
 * onScreenshot callback. File operations report failure through Result with a sentence fit to
 * show, while the Place methods for reflect objects and obstacles return null.
 */
#include "tools/level-editor/level_manager.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <optional>
#include <string>
#include <system_error>

#include "game/level/level_json.h"
#include "game/level/utilities.h"
#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/objects/timed_actions.h"
#include "platform/files/files.h"
#include "platform/image/png_encoder.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"

namespace Zendrix::editor {

namespace fs = std::filesystem;
using platform::Failure;
using platform::Result;

namespace {

// A level file is a regular file of at most what the level reader takes.
constexpr platform::ReadLimit kLevelFile{"a level file", kMaxLevelTextBytes};

// The first two end in a slash because a level number is appended to them directly; the third is
// passed to GetTotalLevel's folder search as it is.
constexpr const char* kLevelsFolder = "Assets/_Bantovelle/Resources/Levels/";
constexpr const char* kScreenshotsFolder = "Assets/_Bantovelle/Screenshots/";
constexpr const char* kResourcesFolder = "Assets/_Bantovelle/Resources";

// Empty text counts as blank too. The parameter is an unsigned char because isspace is undefined
// for negative values, which a plain char can hold for bytes above 127.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// The text of the level file at `path`, or nothing when there is no file there.
Result<std::optional<std::string>> ReadLevelTextIfAny(const fs::path& path) {
  // There are three outcomes: a failure when the file cannot be read, an empty optional when there
  // is none, and the text, possibly blank. Callers must test the Result before the optional.
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::optional<std::string>{};
  Result<std::string> text = platform::ReadTextFile(path, kLevelFile);
  if (!text) return Failure{text.Error()};
  return std::optional<std::string>{std::move(text).Value()};
}

// Places a clone at its record's pose; angles are set as Euler angles so they read back as set.
void PlacePose(platform::SceneObject& o, platform::Vec3 position, platform::Vec3 angles) {
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetEulerAngles(angles);
}

// Copies what both kinds of record hold of an object: its pose and its six action values.
template <class Record>
void CopyPoseAndAction(const TimedActions& object, Record& r) {
  // Reads the same properties that the Place methods set, world position and angles but local
  // scale, so a record survives a round trip through the scene. Changing one side means changing
  // the other.
  const platform::Transform& t = object.GetTransform();
  r.Position = t.Position();
  r.Angles = t.EulerAngles();
  r.Scale = t.LocalScale();
  r.ActionData = {.ActionType = object.ActionType(),
                  .RotatingType = object.RotatingType(),
                  .EndValue = object.EndValue(),
                  .ActionTime = object.ActionTime(),
                  .ActionDelay = object.ActionDelay(),
                  .LerpType = object.LerpType()};
}

}  // namespace

// The reverse of PlaceReflectObject. The colour lives on the sprite, and an object without one is
// recorded with the default colour.
ReflectObjectData RecordOf(const ReflectObjectController& object) {
  ReflectObjectData r;
  r.ReflectObjectID = object.ReflectObjectID();
  CopyPoseAndAction(object, r);
  const platform::Sprite* sprite = object.SpriteRenderer();
  r.HexColor = Zendrix::Utilities::ColorToHex(sprite ? sprite->Color() : platform::Rgba{});
  return r;
}

ObstacleData RecordOf(const ObstacleController& object) {
  ObstacleData r;
  r.ObstacleID = object.ObstacleID();
  CopyPoseAndAction(object, r);
  return r;
}

std::string LevelManager::JsonPath(int levelNumber) {
  return kLevelsFolder + std::to_string(levelNumber) + ".json";
}

std::string LevelManager::ScreenshotPath(int levelNumber) {
  return kScreenshotsFolder + std::to_string(levelNumber) + ".png";
}

// With no project root the path stays relative and resolves against the working directory.
fs::path LevelManager::Resolve(const std::string& relative) const {
  return projectRoot.empty() ? fs::path(relative) : projectRoot / relative;
}

Result<void> LevelManager::WriteProjectFile(const std::string& relative,
                                            std::string_view bytes) const {
  const fs::path path = Resolve(relative);
  std::error_code ec;
  // Makes missing parents as well, so the first save or screenshot in a fresh project works.
  // Folders that already exist are not an error.
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    return Failure{"cannot make the folder " + path.parent_path().string() + ": " + ec.message()};
  }
  return platform::WriteFileAtomically(path, bytes);
}

// Counts the names listed in the level folder rather than looking for the highest number. A
// missing folder means no levels yet and gives 0, not a failure.
Result<int> LevelManager::GetTotalLevel() const {
  const fs::path resources = Resolve(kResourcesFolder);
  std::error_code ec;
  if (!fs::exists(resources / "Levels", ec)) return 0;
  Result<std::vector<std::string>> names = platform::ListFolder("Levels", resources);
  if (!names) return Failure{names.Error()};
  return static_cast<int>(names.Value().size());
}

Result<int> LevelManager::CreateLevel() {
  Result<int> total = GetTotalLevel();
  if (!total) return total;
  const int number = total.Value() + 1;
  const fs::path path = Resolve(JsonPath(number));
  Result<std::optional<std::string>> text = ReadLevelTextIfAny(path);
  if (!text) return Failure{text.Error()};
  // The next number comes from a count, so a gap can make it collide: with levels 1, 2 and 4 the
  // count is 3 and the new number 4, which is taken. A file with content is refused; a blank one
  // holds no level and may be written again.
  if (text.Value() && !IsBlank(*text.Value())) {
    return Failure{"cannot create level " + std::to_string(number) + ": " + path.string() +
                   " already holds a level (the level folder has " + std::to_string(total.Value()) +
                   " levels, so its numbering has a gap); nothing was changed"};
  }
  // The empty file reserves the number and marks a level not saved yet, the state that
  // IsLevelNullData and ReadLevelFile recognise.
  if (auto written = WriteProjectFile(JsonPath(number), ""); !written) {
    return Failure{written.Error()};
  }
  return number;
}

// True for a level that was created but not saved. A missing file is a failure rather than true,
// so callers can tell the two apart.
Result<bool> LevelManager::IsLevelNullData(int levelNumber) const {
  const fs::path path = Resolve(JsonPath(levelNumber));
  Result<std::optional<std::string>> text = ReadLevelTextIfAny(path);
  if (!text) return Failure{text.Error()};
  if (!text.Value()) {
    return Failure{"level " + std::to_string(levelNumber) + " has no file: " + path.string() +
                   " does not exist"};
  }
  return IsBlank(*text.Value());
}

// Drops the level number, since a layout can be saved under any number; LevelOf puts one back.
SceneLayout LayoutOf(const LevelData& level) {
  return SceneLayout{.numberOfMoves = level.NumberOfMoves,
                     .percentToCompleteLevel = level.PercentToCompleteLevel,
                     .hint = level.HintData,
                     .reflectObjects = level.ListReflectObjectData,
                     .obstacles = level.ListObstacleData};
}

// The lists follow the order of the engine's search, and FindLayoutWarnings pairs them by index
// with its own search, so nothing may be skipped or sorted here. Without a marker `hint` stays
// empty, which is allowed until LevelOf.
SceneLayout LevelManager::ReadLayout() const {
  platform::Engine& engine = GetEngine();
  SceneLayout layout;
  layout.numberOfMoves = numberOfMoves;
  layout.percentToCompleteLevel = percentToCompleteLevel;
  if (const HintController* hint = engine.FindComponent<HintController>()) {
    layout.hint = HintData{.Position = hint->GetTransform().Position(),
                           .Angles = hint->GetTransform().LocalEulerAngles()};
  }
  for (const ReflectObjectController* r : engine.FindComponents<ReflectObjectController>()) {
    layout.reflectObjects.push_back(RecordOf(*r));
  }
  for (const ObstacleController* o : engine.FindComponents<ObstacleController>()) {
    layout.obstacles.push_back(RecordOf(*o));
  }
  return layout;
}

Result<LevelData> LevelManager::LevelOf(const SceneLayout& layout, int levelNumber) {
  // A layout may lack its marker while being edited, but a level may not. This check has to come
  // before the optional is read below.
  if (!layout.hint) {
    return Failure{
        "the scene has no hint marker: every level needs one (place the Hint from "
        "the palette)"};
  }
  LevelData level;
  level.LevelNumber = levelNumber;
  level.NumberOfMoves = layout.numberOfMoves;
  level.PercentToCompleteLevel = layout.percentToCompleteLevel;
  level.HintData = *layout.hint;
  level.ListReflectObjectData = layout.reflectObjects;
  level.ListObstacleData = layout.obstacles;
  return level;
}

Result<std::string> LevelManager::GetLevelData(int levelNumber) const {
  Result<LevelData> level = LevelOf(ReadLayout(), levelNumber);
  if (!level) return Failure{level.Error()};
  return WriteLevel(level.Value());
}

Result<void> LevelManager::SaveLevel(int levelNumber) {
  // The picture is requested apart from the save: its outcome goes to onScreenshot and does not
  // change the Result returned here.
  TakeScreenshot(levelNumber);
  const std::string path = Resolve(JsonPath(levelNumber)).string();
  // The text is complete before the file is touched, so a scene without a marker leaves the
  // previous level on disk as it was.
  Result<std::string> text = GetLevelData(levelNumber);
  if (!text) {
    return Failure{"level " + std::to_string(levelNumber) + " not saved, " + path +
                   " is left as it was: " + text.Error()};
  }
  if (auto written = WriteProjectFile(JsonPath(levelNumber), text.Value()); !written) {
    return Failure{"level " + std::to_string(levelNumber) + " not saved: " + written.Error()};
  }
  return {};
}

void LevelManager::TakeScreenshot(int levelNumber) {
  StartRoutine(SnapShot(ssWidth, ssHeight, levelNumber));
}

// Waits for the end of the frame before drawing, so the picture shows the scene as it is then, not
// at the call. The parameters are taken by value because the routine outlives the call that
// started it. The callback is optional and receives failures as well as success.
platform::Routine LevelManager::SnapShot(int width, int height, int levelNumber) {
  co_await platform::EndOfFrame{};
  Result<void> written = WriteScreenshotNow(width, height, levelNumber);
  if (onScreenshot) onScreenshot(levelNumber, written);
}

Result<void> LevelManager::WriteScreenshotNow(int width, int height, int levelNumber) const {
  const std::string what = "cannot write the screenshot of level " + std::to_string(levelNumber);
  platform::Engine& engine = GetEngine();
  platform::RenderSystem* render = platform::RenderSystem::Of(engine);
  // A run without a render system can still save levels; just the picture fails, with this reason.
  if (!render) return Failure{what + ": nothing draws in this run"};
  Result<platform::Image> image = render->RenderOffscreen(engine, width, height);
  if (!image) return Failure{what + ": " + image.Error()};
  Result<std::vector<std::uint8_t>> png = platform::EncodeImagePng(image.Value());
  if (!png) return Failure{what + ": " + png.Error()};
  const std::vector<std::uint8_t>& bytes = png.Value();
  // The view is given its length explicitly because PNG data contains zero bytes. It points into
  // `png`, which lives until the function returns.
  Result<void> written =
      WriteProjectFile(ScreenshotPath(levelNumber),
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written) return Failure{what + ": " + written.Error()};
  return {};
}

// Checks from the outside in, file present, not blank, readable, valid, so the message names the
// first real cause. It does not touch the scene, which lets LoadLevel give up without losing what
// is laid out.
Result<SceneLayout> LevelManager::ReadLevelFile(int levelNumber) const {
  const fs::path path = Resolve(JsonPath(levelNumber));
  const std::string what =
      "cannot load level " + std::to_string(levelNumber) + " from " + path.string() + ": ";
  Result<std::optional<std::string>> text = ReadLevelTextIfAny(path);
  if (!text) return Failure{what + text.Error()};
  if (!text.Value()) return Failure{what + "the file does not exist"};
  if (IsBlank(*text.Value()))
    return Failure{what + "the file is empty (a new level not yet saved)"};
  Result<LevelData> level = ReadLevel(*text.Value());
  if (!level) return Failure{what + level.Error()};
  // Asks the same lookups that placing uses, a found template meaning a known ID. A level that
  // passes therefore has a template for each object when LayOut places it.
  LevelCheckOptions known{
      .isKnownReflectObjectID = [this](const std::string& id) { return ReflectTemplate(id); },
      .isKnownObstacleID = [this](const std::string& id) { return ObstacleTemplate(id); }};
  if (auto fault = CheckLevel(level.Value(), known)) return Failure{what + *fault};
  return LayoutOf(level.Value());
}

Result<void> LevelManager::LoadLevel(int levelNumber) {
  Result<SceneLayout> layout = ReadLevelFile(levelNumber);
  if (!layout) return Failure{layout.Error()};
  LayOut(layout.Value());
  return {};
}

// Removes reflect objects, obstacles and the hint marker, and leaves the moves and the threshold
// alone. Each search is finished before its loop begins, so destroying objects does not disturb
// the list being walked.
void LevelManager::ClearScene() {
  platform::Engine& engine = GetEngine();
  for (ReflectObjectController* r : engine.FindComponents<ReflectObjectController>()) {
    engine.Destroy(r->Object());
  }
  for (ObstacleController* o : engine.FindComponents<ObstacleController>()) {
    engine.Destroy(o->Object());
  }
  if (HintController* hint = engine.FindComponent<HintController>()) {
    engine.Destroy(hint->Object());
  }
}

// Replaces the scene rather than adding to it. Controller pointers held from before the call refer
// to destroyed objects and must be looked up again. A record that cannot be placed is passed over
// without a message; loading has checked the IDs beforehand.
void LevelManager::LayOut(const SceneLayout& layout) {
  ClearScene();
  numberOfMoves = layout.numberOfMoves;
  percentToCompleteLevel = layout.percentToCompleteLevel;
  if (layout.hint) PlaceHint(*layout.hint);
  for (const ReflectObjectData& r : layout.reflectObjects) PlaceReflectObject(r);
  for (const ObstacleData& o : layout.obstacles) PlaceObstacle(o);
}

// Empty slots in the list are skipped, and if two templates share an ID the first one wins. Null
// means the ID is unknown.
ReflectObjectController* LevelManager::ReflectTemplate(const std::string& id) const {
  for (ReflectObjectController* t : listReflectObjectControl) {
    if (t && t->reflectObjectID == id) return t;
  }
  return nullptr;
}

ObstacleController* LevelManager::ObstacleTemplate(const std::string& id) const {
  for (ObstacleController* t : listObstacleControl) {
    if (t && t->obstacleID == id) return t;
  }
  return nullptr;
}

// hintControlPrefab must be set before the call, as it is dereferenced right away. The record has
// no part in the scale here, so the clone keeps the template's. An earlier marker is not removed;
// LayOut clears the scene first.
HintController* LevelManager::PlaceHint(const HintData& pose) {
  assert(hintControlPrefab && "LevelManager: hintControlPrefab is not set; give it a template");
  platform::SceneObject& o = GetEngine().Clone(hintControlPrefab->Object());
  PlacePose(o, pose.Position, pose.Angles);
  o.SetName("Hint");
  return o.GetComponent<HintController>();
}

ReflectObjectController* LevelManager::PlaceReflectObject(const ReflectObjectData& data) {
  const ReflectObjectController* tmpl = ReflectTemplate(data.ReflectObjectID);
  Result<platform::Rgba> color = Zendrix::Utilities::HexToColor(data.HexColor);
  // Both lookups come before the clone, so an unknown ID or an unreadable colour leaves no
  // half-finished object in the scene.
  if (!tmpl || !color) return nullptr;
  platform::SceneObject& o = GetEngine().Clone(tmpl->Object());
  PlacePose(o, data.Position, data.Angles);
  o.GetTransform().SetLocalScale(data.Scale);
  auto* placed = o.GetComponent<ReflectObjectController>();
  if (placed->spriteRenderer) placed->spriteRenderer->SetColor(color.Value());
  placed->OnSetupActionData(data.ActionData);
  // The name is the ID, so objects of one kind share it and it cannot serve to tell them apart.
  o.SetName(data.ReflectObjectID);
  return placed;
}

// Works like PlaceReflectObject without the colour, so an unknown ID is the one reason for
// returning null.
ObstacleController* LevelManager::PlaceObstacle(const ObstacleData& data) {
  const ObstacleController* tmpl = ObstacleTemplate(data.ObstacleID);
  if (!tmpl) return nullptr;
  platform::SceneObject& o = GetEngine().Clone(tmpl->Object());
  PlacePose(o, data.Position, data.Angles);
  o.GetTransform().SetLocalScale(data.Scale);
  o.SetName(data.ObstacleID);
  auto* placed = o.GetComponent<ObstacleController>();
  placed->OnSetupActionData(data.ActionData);
  return placed;
}

}  // namespace Zendrix::editor
