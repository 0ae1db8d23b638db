/*
 * Tests the level manager on a real project folder: layouts placed in the scene are saved as level
 * files, loaded back and compared through ReadLayout. Other tests cover the numbering of new
 * levels, and loads and saves that must fail without harming the scene or the file. Screenshots
 * take a path of their own: a save or TakeScreenshot asks for one, the next scene.Step() takes it
 * at the end of the frame, and onScreenshot receives the result. A test that looks for a picture
 * must therefore step the scene first, with a renderer attached if the picture is to succeed.
 */
#include "tools/level-editor/level_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/level/level_json.h"
#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/files/files.h"
#include "platform/image/png_encoder.h"
#include "platform/render/sprite.h"
#include "tests/tools/level_editor/editor_fixture.h"
#include "tools/level-editor/editor_scene.h"

namespace Zendrix::editor {

namespace {

// A level file is a regular file of at most what the level reader takes.
constexpr platform::ReadLimit kLevelFile{"a level file", kMaxLevelTextBytes};

namespace fs = std::filesystem;
using platform::Vec3;

class LevelManagerTest : public ::testing::Test {
 protected:
  // The scene needs the folder's path and the manager is a reference into the scene, so the three
  // must stay in this order.
  ScopedProject project;
  EditorScene scene{project.path};
  LevelManager& manager = scene.Manager();

  // A file that cannot be read gives "<missing>", which keeps it apart from a level that exists
  // but is empty, whose text is "".
  std::string LevelText(int n) {
    auto text = platform::ReadTextFile(project.path / LevelManager::JsonPath(n), kLevelFile);
    return text ? text.Value() : "<missing>";
  }
  void WriteLevelText(int n, const std::string& text) {
    fs::create_directories((project.path / LevelManager::JsonPath(n)).parent_path());
    // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(platform::WriteFileAtomically(project.path / LevelManager::JsonPath(n), text));
  }
  // A layout with one of everything and values off their defaults.
  void PlaceSample() {
    // The numbers in this sample are binary fractions such as 1.5 and -3.25, which floats hold
    // exactly, so writing them as text and reading them back need not round them.
    manager.PlaceHint({.Position = {1.5f, -3.25f, 0.0f}, .Angles = {0.0f, 0.0f, 30.0f}});
    ReflectObjectData r;
    r.ReflectObjectID = "Reflect_Object_4";
    r.Position = {-1.25f, 2.5f, 0.0f};
    r.Angles = {0.0f, 0.0f, 112.5f};
    r.Scale = {1.5f, 0.75f, 1.0f};
    r.HexColor = "FF8000";
    r.ActionData = {.ActionType = Zendrix::ActionType::ROTATE,
                    .RotatingType = Zendrix::RotatingType::CONTINUOUS,
                    .EndValue = {0.0f, 0.0f, 90.0f},
                    .ActionTime = 2.5f,
                    .ActionDelay = 0.25f,
                    .LerpType = LerpType::EaseInOutCubic};
    ReflectObjectController* placed = manager.PlaceReflectObject(r);
    ASSERT_NE(placed, nullptr);
    // Half transparent in the scene: the file keeps no alpha.
    placed->spriteRenderer->SetColor(placed->spriteRenderer->Color().WithAlpha(0.5f));
    // Only the shape and the colour are given, so the defaults of the other fields make the trip
    // through the file as well.
    ReflectObjectData second;
    second.ReflectObjectID = "Reflect_Object_0";
    second.HexColor = "00FF7F";
    ASSERT_NE(manager.PlaceReflectObject(second), nullptr);
    ObstacleData o;
    o.ObstacleID = "Obstacle_1";
    o.Position = {0.5f, 4.0f, 0.0f};
    o.Angles = {0.0f, 0.0f, 45.0f};
    o.Scale = {0.5f, 2.0f, 1.0f};
    o.ActionData = {.ActionType = Zendrix::ActionType::MOVE,
                    .EndValue = {-0.5f, 4.0f, 0.0f},
                    .ActionTime = 1.5f,
                    .LerpType = LerpType::EaseOutElastic};
    ASSERT_NE(manager.PlaceObstacle(o), nullptr);
  }
};

TEST_F(LevelManagerTest, FieldsStartAtTheirDefaults) {
  // Made on its own, outside any scene, so the values below are the class's own defaults.
  LevelManager fresh;
  EXPECT_EQ(fresh.ssWidth, 340);
  EXPECT_EQ(fresh.ssHeight, 500);
  EXPECT_EQ(fresh.bitType, 32);
  EXPECT_EQ(fresh.numberOfMoves, 3);
  EXPECT_EQ(fresh.percentToCompleteLevel, 50);
  EXPECT_EQ(LevelManager::JsonPath(12), "Assets/_Bantovelle/Resources/Levels/12.json");
  EXPECT_EQ(LevelManager::ScreenshotPath(12), "Assets/_Bantovelle/Screenshots/12.png");
}

TEST_F(LevelManagerTest, SaveThenLoadReproducesTheLayout) {
  PlaceSample();
  manager.numberOfMoves = 4;
  manager.percentToCompleteLevel = 25;
  const SceneLayout before = manager.ReadLayout();
  ASSERT_TRUE(manager.SaveLevel(7));

  manager.ClearScene();
  // Set to a value other than the saved 4, so a load that forgot the number of moves would be
  // noticed.
  manager.numberOfMoves = 9;
  ASSERT_EQ(manager.ReadLayout().reflectObjects.size(), 0u);
  auto loaded = manager.LoadLevel(7);
  ASSERT_TRUE(loaded) << loaded.Error();

  EXPECT_EQ(manager.ReadLayout(), before);
  EXPECT_EQ(manager.numberOfMoves, 4);
  EXPECT_EQ(manager.percentToCompleteLevel, 25);
  // Colours come back without their alpha: fully opaque.
  auto reflects = scene.Engine().FindComponents<ReflectObjectController>();
  ASSERT_EQ(reflects.size(), 2u);
  // The saved colour is FF8000: hexadecimal 80 is 128, hence 128/255 for green. The alpha of 0.5
  // set in the scene is back at 1.
  EXPECT_EQ(reflects[0]->spriteRenderer->Color(), (platform::Rgba{1.0f, 128.0f / 255.0f, 0, 1}));
  // The clones are named as the game names them.
  EXPECT_EQ(reflects[0]->Object().Name(), "Reflect_Object_4");
  EXPECT_EQ(reflects[1]->Object().Name(), "Reflect_Object_0");
  EXPECT_EQ(scene.Engine().FindComponent<ObstacleController>()->Object().Name(), "Obstacle_1");
  EXPECT_EQ(scene.Engine().FindComponent<HintController>()->Object().Name(), "Hint");
  // Loading lays out without playing: no grow-in, no action.
  scene.Step();
  EXPECT_EQ(manager.ReadLayout(), before);
}

TEST_F(LevelManagerTest, AHintAloneSavesEmptyListsWithTheToolsMovesAndThreshold) {
  manager.PlaceHint({});
  manager.numberOfMoves = 6;
  manager.percentToCompleteLevel = 10;
  ASSERT_TRUE(manager.SaveLevel(3));
  // The whole text is compared, which pins the order of the keys, the absence of spaces, whole
  // numbers written without a fraction, and empty lists written as [] instead of being left out.
  EXPECT_EQ(LevelText(3),
            R"({"LevelNumber":3,"NumberOfMoves":6,"PercentToCompleteLevel":10,)"
            R"("HintData":{"Position":{"x":0,"y":0,"z":0},"Angles":{"x":0,"y":0,"z":0}},)"
            R"("ListReflectObjectData":[],"ListObstacleData":[]})");
}

TEST_F(LevelManagerTest, SavingWithoutAHintLeavesTheFileButWritesTheScreenshot) {
  // Attached before the save, because the picture needs a renderer by the time the frame ends.
  ASSERT_TRUE(scene.AttachSoftwareRenderer());
  WriteLevelText(2, "{\"NumberOfMoves\":5}");
  PlaceSample();
  manager.ClearScene();  // hint gone...
  ReflectObjectData r;
  r.ReflectObjectID = "Reflect_Object_0";
  r.HexColor = "FFFFFF";
  manager.PlaceReflectObject(r);  // ...something else stays

  auto saved = manager.SaveLevel(2);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.Error().find("hint marker"), std::string::npos) << saved.Error();
  EXPECT_NE(saved.Error().find("Levels/2.json"), std::string::npos) << saved.Error();
  // The refused save must leave the earlier text untouched, byte for byte.
  EXPECT_EQ(LevelText(2), "{\"NumberOfMoves\":5}");
  // The picture is still pending when SaveLevel returns its error; this frame writes it.
  scene.Step();
  EXPECT_TRUE(fs::exists(project.path / LevelManager::ScreenshotPath(2)));
}

TEST_F(LevelManagerTest, CreateLevelMakesTheNextEmptyLevel) {
  for (int n = 1; n <= 12; ++n) WriteLevelText(n, "{}");
  // Temporary files of an interrupted write are not levels.
  WriteLevelText(0, "");
  // Level 0 was written just to have a file in the right folder to rename. Under its new name it
  // must not count, so the total stays at 12.
  fs::rename(project.path / LevelManager::JsonPath(0),
             project.path / "Assets/_Bantovelle/Resources/Levels/.3.json.tmp-1-2");
  ASSERT_EQ(manager.GetTotalLevel().Value(), 12);

  auto made = manager.CreateLevel();
  ASSERT_TRUE(made) << made.Error();
  EXPECT_EQ(made.Value(), 13);
  EXPECT_EQ(manager.GetTotalLevel().Value(), 13);
  EXPECT_TRUE(manager.IsLevelNullData(13).Value());
  // The text "{}" holds no layout, yet the level does not count as empty: the check is on the
  // file's text, not on what it describes.
  EXPECT_FALSE(manager.IsLevelNullData(12).Value());

  manager.PlaceHint({});
  ASSERT_TRUE(manager.SaveLevel(13));
  EXPECT_FALSE(manager.IsLevelNullData(13).Value());
}

TEST_F(LevelManagerTest, CreateLevelInAnEmptyProjectMakesItsFolders) {
  EXPECT_EQ(manager.GetTotalLevel().Value(), 0);
  EXPECT_EQ(manager.CreateLevel().Value(), 1);
  // An empty string here proves that the file was created, as a missing one would read
  // "<missing>".
  EXPECT_EQ(LevelText(1), "");
}

TEST_F(LevelManagerTest, CreateLevelNeverEmptiesALayoutBehindAGap) {
  WriteLevelText(1, "{}");
  WriteLevelText(3, "{\"NumberOfMoves\":8}");  // level 2 is missing: two levels, next is 3
  auto made = manager.CreateLevel();
  ASSERT_FALSE(made);
  EXPECT_NE(made.Error().find("Levels/3.json"), std::string::npos) << made.Error();
  EXPECT_EQ(LevelText(3), "{\"NumberOfMoves\":8}");
}

TEST_F(LevelManagerTest, IsLevelNullDataOfAMissingFileIsAnError) {
  // Text of nothing but white space counts as empty, while a level without a file is an error and
  // not a "yes".
  WriteLevelText(1, " \n\t ");
  EXPECT_TRUE(manager.IsLevelNullData(1).Value());
  auto missing = manager.IsLevelNullData(4);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("Levels/4.json"), std::string::npos) << missing.Error();
}

TEST_F(LevelManagerTest, ClearSceneOnAnEmptySceneDoesNothing) {
  const size_t objects = scene.Engine().ObjectCount();
  manager.ClearScene();
  // A frame is run before counting, so objects added or removed late would show in the total too.
  scene.Step();
  EXPECT_EQ(scene.Engine().ObjectCount(), objects);
  EXPECT_EQ(manager.ReadLayout(), SceneLayout{});
}

TEST_F(LevelManagerTest, ClearSceneRemovesEveryLevelObjectAndKeepsTheTool) {
  PlaceSample();
  manager.ClearScene();
  const SceneLayout empty = manager.ReadLayout();
  EXPECT_FALSE(empty.hint);
  EXPECT_TRUE(empty.reflectObjects.empty());
  EXPECT_TRUE(empty.obstacles.empty());
  // The manager is itself a component in the scene it clears, so clearing must pass it over.
  EXPECT_EQ(scene.Engine().FindComponent<LevelManager>(), &manager);
}

TEST_F(LevelManagerTest, ALevelThatCannotBeLoadedLeavesTheSceneAsItWas) {
  WriteLevelText(1, "");
  WriteLevelText(2, "{\"LevelNumber\":");
  // The colour is refused for its leading #; level files write the six digits alone, as in FF8000.
  WriteLevelText(
      3,
      R"({"ListReflectObjectData":[{"ReflectObjectID":"Reflect_Object_0","HexColor":"#FFFFFF"}]})");
  WriteLevelText(4, R"({"ListObstacleData":[{"ObstacleID":"Obstacle_99"}]})");
  // This is valid JSON, but a list where a level has to be an object. Level 6 in the cases below
  // has no file at all.
  WriteLevelText(5, "[1, 2]");
  struct Case {
    int level;
    const char* says;
  };
  const Case cases[] = {
      {1, "empty"},       {2, "Levels/2.json"}, {3, "HexColor"},
      {4, "Obstacle_99"}, {5, "Levels/5.json"}, {6, "does not exist"},
  };
  PlaceSample();
  manager.numberOfMoves = 7;
  const SceneLayout before = manager.ReadLayout();
  // The scene is not laid out anew between cases, so each failed load must leave it whole for the
  // next. Levels 3 and 4 have their fault inside a list: a load that cleared the scene before
  // checking the entries would lose the sample.
  for (const Case& c : cases) {
    auto loaded = manager.LoadLevel(c.level);
    ASSERT_FALSE(loaded) << "level " << c.level;
    EXPECT_NE(loaded.Error().find(c.says), std::string::npos)
        << "level " << c.level << ": " << loaded.Error();
    EXPECT_EQ(manager.ReadLayout(), before) << "level " << c.level;
  }
}

TEST_F(LevelManagerTest, TheScreenshotShowsTheLevelThroughTheGamesCamera) {
  ASSERT_TRUE(scene.AttachSoftwareRenderer());
  ReflectObjectData red;
  red.ReflectObjectID = "Reflect_Object_0";
  red.Position = {1.0f, 2.0f, 0.0f};
  red.HexColor = "FF0000";
  manager.PlaceReflectObject(red);
  // Empty until the callback runs, which tells "not taken yet" apart from "taken and failed".
  std::optional<platform::Result<void>> written;
  manager.onScreenshot = [&](int level, const platform::Result<void>& r) {
    EXPECT_EQ(level, 9);
    written = r;
  };
  manager.TakeScreenshot(9);
  EXPECT_FALSE(written) << "the picture is taken at the end of the frame";
  scene.Step();
  ASSERT_TRUE(written && *written) << (written ? written->Error() : "no screenshot");

  auto bytes = platform::ReadTextFile(project.path / LevelManager::ScreenshotPath(9),
                                      {"a picture", 1 << 26});
  ASSERT_TRUE(bytes);
  // Decoded to three channels a pixel, which is why the lookup below multiplies by 3.
  auto png = platform::DecodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.Value().data()), bytes.Value().size()),
      3);
  ASSERT_TRUE(png) << png.Error();
  EXPECT_EQ(png.Value().width, 340);
  EXPECT_EQ(png.Value().height, 500);
  // 10 world units fill the 500 rows: 50 pixels a unit about the centre (170, 250).
  auto at = [&](int x, int y) {
    // Rows follow one another from the top without padding: pixel (5, 5) starts at byte (5 * 340 +
    // 5) * 3 = 5115.
    const std::uint8_t* p = &png.Value().pixels[(static_cast<size_t>(y) * 340 + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The object is red with its light and bevel; the field behind it is the game's dark blue.
  const std::array<int, 3> object = at(170 + 50 + 5, 250 - 100 + 5);
  EXPECT_GT(object[0], 200);
  EXPECT_LT(object[1], 90);
  // Pure red has equal green and blue, and the shading must keep them equal, or the object would
  // take on a tint.
  EXPECT_EQ(object[1], object[2]);
  const std::array<int, 3> field = at(5, 5);
  EXPECT_LT(field[0], 40);
  EXPECT_GT(field[2], field[0]);
}

TEST_F(LevelManagerTest, AScreenshotWithoutARendererFailsClearly) {
  manager.PlaceHint({});
  std::string error;
  manager.onScreenshot = [&](int, const platform::Result<void>& r) { error = r.Error(); };
  // No renderer is attached in this test. The save still succeeds, because the picture's failure
  // comes later, during the step, and reaches the caller through onScreenshot alone.
  EXPECT_TRUE(manager.SaveLevel(1));  // the level is written all the same
  scene.Step();
  EXPECT_NE(error.find("level 1"), std::string::npos) << error;
}

}  // namespace

}  // namespace Zendrix::editor
