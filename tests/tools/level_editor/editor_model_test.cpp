/*
 * Drives the editor's model through placing, moving, undo, preview, saving and play, and checks
 * the outcome in the scene behind it. Each fixture test has its own project folder, a scene on it
 * and a model on that scene. Edits go through the model or straight to the scene's components, and
 * Commit closes them into one undo step. Two readings of the layout are compared: the manager's
 * ReadLayout gives objects as they stand now, the model's CurrentLayout gives them as if no
 * preview ran. The last test works without a model and checks which stale play files are removed,
 * by name and age.
 */
#include "tools/level-editor/editor_model.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/files/files.h"
#include "platform/render/sprite.h"
#include "tests/tools/level_editor/editor_fixture.h"
#include "tools/level-editor/layout_warnings.h"
#include "tools/level-editor/play_launcher.h"

namespace Zendrix::editor {

namespace {

using platform::Vec2;
using platform::Vec3;

class EditorModelTest : public ::testing::Test {
 protected:
  // The order of these three matters: the scene is built from the folder's path and the model from
  // the scene. Destruction runs backwards, so the folder is deleted after the two that use it are
  // gone.
  ScopedProject project;
  EditorScene scene{project.path};
  EditorModel model{scene};

  // Looks the objects up afresh on each call, so the tests need not hold a pointer across an undo
  // or a delete. An index past the end gives nullptr, which is how they check that an object is
  // gone; a negative index is not caught.
  ReflectObjectController* Reflect(int i) {
    auto all = scene.Engine().FindComponents<ReflectObjectController>();
    return i < static_cast<int>(all.size()) ? all[i] : nullptr;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step();
  }
};

TEST_F(EditorModelTest, UndoAndRedoAMoveAndAColourChange) {
  // On a grid of a quarter unit, 1.1 is 4.4 steps and 0.9 is 3.6 steps; both round to 4 steps,
  // which is 1.
  model.Place({ObjectKind::kReflect, "Reflect_Object_0"}, {1.1f, 0.9f});  // snapped to (1, 1)
  model.Commit();
  ASSERT_NE(Reflect(0), nullptr);
  EXPECT_EQ(Reflect(0)->GetTransform().Position(), (Vec3{1, 1, 0}));

  model.MoveSelectedTo({-2.0f, 3.0f});
  model.Commit();
  // The colour is set on the renderer without telling the model. That the next Undo takes it back
  // shows that Commit picks up changes from the scene itself, not just from the model's own
  // commands.
  Reflect(0)->spriteRenderer->SetColor({0, 0, 1, 1});
  model.Commit();

  // Three commits made three steps, undone last first. The position still being (-2, 3) here shows
  // that the colour and the move were not merged into one step.
  model.Undo();  // the colour
  EXPECT_EQ(Reflect(0)->GetTransform().Position(), (Vec3{-2, 3, 0}));
  EXPECT_NE(Reflect(0)->spriteRenderer->Color(), (platform::Rgba{0, 0, 1, 1}));
  model.Undo();  // the move
  EXPECT_EQ(Reflect(0)->GetTransform().Position(), (Vec3{1, 1, 0}));
  model.Undo();  // the placing
  EXPECT_EQ(Reflect(0), nullptr);
  EXPECT_FALSE(model.CanUndo());

  // Two steps forward bring back the placing and then the move; the colour needs the third.
  model.Redo();
  model.Redo();
  EXPECT_EQ(Reflect(0)->GetTransform().Position(), (Vec3{-2, 3, 0}));
  model.Redo();
  EXPECT_EQ(Reflect(0)->spriteRenderer->Color(), (platform::Rgba{0, 0, 1, 1}));
  EXPECT_FALSE(model.CanRedo());

  // A new change after an undo drops what could have been redone.
  model.Undo();
  // The object is selected explicitly, so the move below does not depend on what Undo leaves
  // selected.
  model.Select(ObjectRef{ObjectKind::kReflect, 0});
  model.MoveSelectedTo({0, 0});
  model.Commit();
  EXPECT_FALSE(model.CanRedo());
}

TEST_F(EditorModelTest, SnappingPutsPositionsAndAnglesOnTheGrid) {
  // 0.13 is 0.52 of a quarter step and rounds up to 0.25; -0.37 is -1.48 steps and rounds to
  // -0.25, so negative positions go to the nearest line too, not simply downwards.
  model.Place({ObjectKind::kObstacle, "Obstacle_0"}, {0.13f, -0.37f});
  auto* o = scene.Engine().FindComponent<ObstacleController>();
  EXPECT_EQ(o->GetTransform().Position(), (Vec3{0.25f, -0.25f, 0}));
  model.RotateSelectedTo(37.0f);
  EXPECT_FLOAT_EQ(o->GetTransform().EulerAngles().z, 30.0f);
  model.snapToGrid = false;
  model.MoveSelectedTo({0.13f, -0.37f});
  // Angles read back between 0 and 360, so -37 degrees returns as 360 - 37 = 323.
  model.RotateSelectedTo(-37.0f);
  EXPECT_EQ(o->GetTransform().Position(), (Vec3{0.13f, -0.37f, 0}));
  EXPECT_FLOAT_EQ(o->GetTransform().EulerAngles().z, 323.0f);
}

TEST_F(EditorModelTest, DuplicateCopiesEverythingAStepAwayAndDeleteRemoves) {
  model.Place({ObjectKind::kReflect, "Reflect_Object_4"}, {0, 0});
  // The action and the scale are set on the live object with no Commit before the duplication, so
  // the copy has to be made from the object as it stands, not from the last undo step.
  Reflect(0)->actionType = Zendrix::ActionType::ROTATE;
  Reflect(0)->GetTransform().SetLocalScale({2, 0.5f, 1});
  model.DuplicateSelected();
  ASSERT_NE(Reflect(1), nullptr);
  ReflectObjectData a = RecordOf(*Reflect(0)), b = RecordOf(*Reflect(1));
  EXPECT_EQ(b.Position, (Vec3{0.25f, 0.25f, 0}));
  // The position is the one difference expected. Evening it out lets a single comparison cover the
  // rest of the record, including fields added to it later.
  b.Position = a.Position;
  EXPECT_EQ(a, b);
  // The copy becomes the selection, so the delete that follows removes the copy at index 1.
  EXPECT_EQ(model.Selected(), (ObjectRef{ObjectKind::kReflect, 1}));

  model.DeleteSelected();
  EXPECT_EQ(Reflect(1), nullptr);
  EXPECT_FALSE(model.Selected());

  // A level has one hint marker: placing another moves it, and it is never duplicated.
  model.Place({ObjectKind::kHint, "Hint"}, {1, 1});
  model.Place({ObjectKind::kHint, "Hint"}, {-1, -1});
  // Place left the marker selected, so this asks for a second marker. The refusal shows on the
  // status line, and the layout must still hold the marker where the second Place put it.
  model.DuplicateSelected();
  EXPECT_TRUE(model.StatusIsError());
  const SceneLayout layout = model.CurrentLayout();
  ASSERT_TRUE(layout.hint);
  EXPECT_EQ(layout.hint->Position, (Vec3{-1, -1, 0}));
}

TEST_F(EditorModelTest, PreviewPlaysTheActionAndPutsTheObjectBack) {
  model.Place({ObjectKind::kReflect, "Reflect_Object_0"}, {0, 0});
  model.Commit();
  TimedActions* a = model.SelectedActions();
  ASSERT_NE(a, nullptr);
  a->actionType = Zendrix::ActionType::MOVE;
  a->endValue = {2, 0, 0};
  a->actionTime = 0.5f;
  a->lerpType = LerpType::EaseInQuad;
  model.Commit();

  model.SetPreview(true);
  ASSERT_TRUE(model.Previewing());
  // At 60 frames a second, 15 frames are 0.25 s, half of the action's 0.5 s. EaseInQuad turns 0.5
  // into 0.25, so x is near 0.25 * 2 = 0.5. A linear move would be at about 1, which the upper
  // bound rules out.
  Step(15);  // a quarter second: eased, so less than halfway
  const float x = Reflect(0)->GetTransform().Position().x;
  EXPECT_GT(x, 0.1f);
  EXPECT_LT(x, 1.0f);
  // History and unsaved changes see the object where it stands, not where the preview took it.
  EXPECT_EQ(model.CurrentLayout().reflectObjects[0].Position, (Vec3{0, 0, 0}));
  model.Commit();
  EXPECT_FALSE(model.CanRedo());

  model.SetPreview(false);
  EXPECT_EQ(Reflect(0)->GetTransform().Position(), (Vec3{0, 0, 0}));
  // Thirty frames are the action's full half second, long enough for a preview that was still
  // running to show itself.
  Step(30);
  EXPECT_EQ(Reflect(0)->GetTransform().Position(), (Vec3{0, 0, 0})) << "the action has stopped";
}

TEST_F(EditorModelTest, PreviewAllPlaysEveryActionAtOnce) {
  model.Place({ObjectKind::kReflect, "Reflect_Object_0"}, {0, 0});
  model.SelectedActions()->actionType = Zendrix::ActionType::MOVE;
  model.SelectedActions()->endValue = {1, 0, 0};
  model.Place({ObjectKind::kObstacle, "Obstacle_1"}, {0, 3});
  model.SelectedActions()->actionType = Zendrix::ActionType::ROTATE;
  model.SelectedActions()->endValue = {0, 0, 90};
  model.Place({ObjectKind::kObstacle, "Obstacle_0"}, {0, -3});  // no action: stands still
  model.Commit();
  const SceneLayout before = model.CurrentLayout();

  model.PreviewAll(true);
  EXPECT_TRUE(model.PreviewingAll());
  Step(20);
  // Read from the manager, this is the layout in mid-preview. The bounds below are loose because
  // the test sets neither the time nor the easing of the actions; they ask just for clear movement
  // after a third of a second.
  const SceneLayout moving = scene.Manager().ReadLayout();
  EXPECT_GT(moving.reflectObjects[0].Position.x, 0.1f);
  EXPECT_GT(moving.obstacles[0].Angles.z, 5.0f);
  EXPECT_EQ(moving.obstacles[1], before.obstacles[1]);
  EXPECT_EQ(model.CurrentLayout(), before);

  model.PreviewAll(false);
  // The whole layout is compared, so an object left slightly off its place or angle by the preview
  // would fail here.
  EXPECT_EQ(scene.Manager().ReadLayout(), before);
}

TEST_F(EditorModelTest, WarningsNameWhatIsWrong) {
  // Joins the warnings into one text, one to a line, and works them out again at each call. An
  // empty string therefore means that the layout as it stands now raises no warning.
  auto texts = [&] {
    std::string all;
    for (const LayoutWarning& w : FindLayoutWarnings(model.Manager())) all += w.text + "\n";
    return all;
  };
  EXPECT_NE(texts().find("No hint marker"), std::string::npos);
  EXPECT_NE(texts().find("Nothing to hit"), std::string::npos);

  // This is the layout that the cases below start from: a hint, two reflect objects and one
  // obstacle, with no warnings. Messages count from 1, so an added reflect object is "Reflect 3"
  // and an added obstacle "Obstacle 2".
  model.Place({ObjectKind::kHint, "Hint"}, {0, -4});
  model.Place({ObjectKind::kReflect, "Reflect_Object_0"}, {0, 0});
  model.Place({ObjectKind::kReflect, "Reflect_Object_2"}, {-1.5f, 1.5f});
  model.Place({ObjectKind::kObstacle, "Obstacle_0"}, {2, 2.5f});
  EXPECT_EQ(texts(), "");

  // Each case spoils the good layout in one way and names a piece of the warning that must follow.
  // Other warnings may appear beside it, since the text is searched and not compared whole.
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"overlap",
       [&] {
         model.Place({ObjectKind::kReflect, "Reflect_Object_1"}, {0.5f, 0});
       },
       "Reflect 1 (Reflect_Object_0) overlaps Reflect 3 (Reflect_Object_1)"},
      {"off screen",
       [&] {
         model.Place({ObjectKind::kObstacle, "Obstacle_2"}, {4, 0});
       },
       "Obstacle 2 (Obstacle_2) stands off screen"},
      {"past the edge",
       [&] {
         // Obstacle_0 stands at the same x = 2 in the starting layout without a warning, so it is
         // the reach of this shape that crosses the edge, not its centre.
         model.Place({ObjectKind::kObstacle, "Obstacle_1"}, {2, -2});
       },
       "Obstacle 2 (Obstacle_1) reaches past the edge"},
      {"hint on an object",
       [&] {
         // A level holds one marker, so this moves the existing one onto the obstacle; no second
         // marker appears.
         model.Place({ObjectKind::kHint, "Hint"}, {2, 2.5f});
       },
       "The hint marker stands on Obstacle 1 (Obstacle_0)"},
      {"hint's ring on an object, its centre clear",
       [&] {
         model.Place({ObjectKind::kHint, "Hint"}, {0, -0.75f});
       },
       "The hint marker stands on Reflect 1 (Reflect_Object_0)"},
      {"hint's arrow touching an object",
       [&] {
         // Snapping would take -1.15 to -1.25 and change the distance being tested. It has to be
         // switched back on inside the case, because the loop restores the layout but not the
         // model's own settings.
         model.snapToGrid = false;
         model.Place({ObjectKind::kHint, "Hint"}, {0, -1.15f});
         model.RotateSelectedTo(90);
         model.snapToGrid = true;
       },
       "The hint marker touches Reflect 1 (Reflect_Object_0)"},
      {"hint below the screen's edge",
       [&] {
         model.Place({ObjectKind::kHint, "Hint"}, {0, -4.75f});
       },
       "The hint marker reaches past the edge of the screen"},
      {"in the strip of the buttons",
       [&] {
         model.Place({ObjectKind::kReflect, "Reflect_Object_1"}, {-1.5f, 3.25f});
       },
       "Reflect 3 (Reflect_Object_1) reaches into the strip of the banner and the buttons"},
      {"moving past the edge",
       [&] {
         Zendrix::ActionData move;
         move.ActionType = Zendrix::ActionType::MOVE;
         // At rest the obstacle stands at x = -1.5, well inside. It is the end of the move, at
         // 2.7, that crosses the edge, so the warning has to come from following the action.
         move.EndValue = {2.7f, -2.0f, 0};
         model.Manager().PlaceObstacle(
             {.ObstacleID = "Obstacle_1", .Position = {-1.5f, -2.0f, 0}, .ActionData = move});
       },
       "Obstacle 2 (Obstacle_1) reaches past the edge of the screen in its action"},
      {"a round one turning",
       [&] {
         Zendrix::ActionData turn;
         turn.ActionType = Zendrix::ActionType::ROTATE;
         turn.EndValue = {0, 0, 90};
         model.Manager().PlaceReflectObject({.ReflectObjectID = "Reflect_Object_0",
                                             .Position = {-1.5f, -2.0f, 0},
                                             .HexColor = "FFB74D",
                                             .ActionData = turn});
       },
       "Reflect 3 (Reflect_Object_0) turns, but it is round"},
      {"two alike",
       [&] {
         const SceneLayout layout = model.Manager().ReadLayout();
         ReflectObjectData twin = layout.reflectObjects[0];
         twin.Position = {-1.5f, -2.0f, 0};
         model.Manager().PlaceReflectObject(twin);
       },
       "have the same shape and colour"},
      {"two alike to colour-blind eyes",
       [&] {
         // The first object's colour must change as well, so the layout is edited as a whole and
         // laid out again instead of placing one more object.
         SceneLayout layout = model.Manager().ReadLayout();
         ReflectObjectData twin = layout.reflectObjects[0];
         layout.reflectObjects[0].HexColor = "D0504A";  // a red
         twin.HexColor = "6F8A3A";                      // and an olive green, far apart to most
         twin.Position = {-1.5f, -2.0f, 0};
         layout.reflectObjects.push_back(twin);
         model.Manager().LayOut(layout);
       },
       "(#D0504A, #6F8A3A) are only 1.8 apart with deuteranopia"},
      {"threshold that asks for every object", [&] { model.Manager().percentToCompleteLevel = 30; },
       "completing always earns two stars or three"},
      {"one move", [&] { model.Manager().numberOfMoves = 1; }, "two can never be earned"},
      {"threshold never met", [&] { model.Manager().percentToCompleteLevel = -1; },
       "can never be completed"},
      {"threshold always met", [&] { model.Manager().percentToCompleteLevel = 100; },
       "without hitting anything"},
      {"no moves", [&] { model.Manager().numberOfMoves = 0; }, "no shot"},
  };
  // In the threshold cases the figure acts as the share that may be left unhit. One of two objects
  // left is 50 percent, more than 30, so 30 asks for both; -1 can never be reached, and 100 holds
  // before the first shot.
  for (const Case& c : cases) {
    const SceneLayout before = model.CurrentLayout();
    c.spoil();
    EXPECT_NE(texts().find(c.says), std::string::npos) << c.name << ":\n" << texts();
    // Putting the layout back must also restore the moves and the threshold, since the last cases
    // change nothing else. The check after it keeps one case from leaking into the next.
    model.Manager().LayOut(before);
    EXPECT_EQ(texts(), "") << "after " << c.name;
  }
  // Touching is not overlapping.
  model.snapToGrid = false;
  // Snapping is off because 0.8 would become 0.75. The same two shapes overlapped at 0.5 in the
  // first case; at 0.8 they must not.
  model.Place({ObjectKind::kReflect, "Reflect_Object_1"}, {0.8f, 0});
  EXPECT_EQ(texts().find("overlaps"), std::string::npos) << texts();
}

TEST_F(EditorModelTest, CommandsLeaveTheStatusLine) {
  model.Save();
  EXPECT_TRUE(model.StatusIsError());
  EXPECT_NE(model.Status().find("hint marker"), std::string::npos) << model.Status();
  model.CreateLevel();
  EXPECT_FALSE(model.StatusIsError()) << model.Status();
  EXPECT_EQ(model.levelNumber, 1);
  // The answer is read from the status line, not from the call.
  model.IsEmpty();
  EXPECT_NE(model.Status().find("is empty"), std::string::npos) << model.Status();
  model.Place({ObjectKind::kHint, "Hint"}, {0, 0});
  EXPECT_TRUE(model.HasUnsavedChanges());
  model.Save();
  EXPECT_FALSE(model.HasUnsavedChanges()) << model.Status();
  model.CountLevels();
  EXPECT_EQ(model.Status(), "The project has 1 levels.");
  // The project holds just level 1, so this load must fail, and the message must say that the
  // scene was not changed.
  model.Load(5);
  EXPECT_TRUE(model.StatusIsError());
  EXPECT_NE(model.Status().find("left as it was"), std::string::npos) << model.Status();

  model.gameBinary = project.path / "no-such-game";
  model.Play();
  EXPECT_TRUE(model.StatusIsError());
  EXPECT_NE(model.Status().find("no-such-game"), std::string::npos) << model.Status();
}

TEST_F(EditorModelTest, PlayStartsTheGameOnATemporaryLevelFile) {
  // A stand-in game that copies its level file, so the test sees what the game was given.
  const auto game = project.path / "game.sh";
  const auto copy = project.path / "played.json";
  {
    std::FILE* f = std::fopen(game.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The script exits with 0 only if the first argument is --level-file and the copy succeeds, so
    // the exit status checked below covers both how the game was called and that its file was
    // readable.
    std::fprintf(f, "#!/bin/sh\n[ \"$1\" = --level-file ] && cp \"$2\" '%s'\n", copy.c_str());
    // Closing comes before the launch: it flushes the script to the file, and a system may refuse
    // to run a file that is still open for writing.
    std::fclose(f);
    std::filesystem::permissions(game, std::filesystem::perms::owner_all);
  }
  model.gameBinary = game;
  model.Place({ObjectKind::kHint, "Hint"}, {0, -3});
  model.Play();
  ASSERT_FALSE(model.StatusIsError()) << model.Status();
  const std::filesystem::path file = model.Launcher().LevelFile();
  // Waits at most 200 times 10 ms, about two seconds, and stops as soon as the game ends. A game
  // that hangs fails the next check instead of blocking the test.
  for (int i = 0; i < 200 && model.Launcher().Running(); ++i) usleep(10000);
  EXPECT_FALSE(model.Launcher().Running());
  EXPECT_EQ(model.Launcher().LastExitStatus(), 0);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the temporary file goes with the game";
  auto played = platform::ReadTextFile(copy, {"a level file", 1 << 20});
  ASSERT_TRUE(played);
  EXPECT_NE(played.Value().find("\"HintData\":{\"Position\":{\"x\":0,\"y\":-3"), std::string::npos)
      << played.Value();
}

// What a killed editor's Play left in the temporary folder goes at a later start; a file of
// another name, or one a game may still be about to read, stays.
TEST(PlayFiles, StaleOnesAreRemovedAndNothingElse) {
  ScopedProject folder;
  const auto put = [&](const std::string& name, long ageSeconds) {
    const std::filesystem::path path = folder.path / name;
    EXPECT_TRUE(platform::WriteFileAtomically(path, std::string_view("{}")).Ok());
    // The two entries are the access and the modification time, both set back by the same age, so
    // the file looks old without the test having to wait.
    const timespec times[2] = {{std::time(nullptr) - ageSeconds, 0},
                               {std::time(nullptr) - ageSeconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  // Just this file meets both conditions: six characters after the prefix, and an hour old. The
  // next is too fresh, the third has a longer ending and the fourth another prefix.
  put("bantovelle-play-a1B2c3.json", 3600);
  put("bantovelle-play-Zz9Yy8.json", 5);  // a game may be reading it now
  put("bantovelle-play-long-name.json", 3600);
  put("notes.json", 3600);
  EXPECT_EQ(RemoveStalePlayFiles(folder.path), 1);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path))
    left.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order. Sorting goes by character code, which puts the
  // capital Z before the small l in the expected list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"bantovelle-play-Zz9Yy8.json",
                                            "bantovelle-play-long-name.json", "notes.json"}));
}

}  // namespace

}  // namespace Zendrix::editor
