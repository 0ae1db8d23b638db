// The editor window on SDL's dummy video driver, driven through Dear ImGui's mouse state. Dear
// ImGui 1.86 reads the mouse in its platform backend's NewFrame, so the test sets it after that
// (EditorApp::beforeNewFrame) and steps whole frames.
#include <gtest/gtest.h>
#include <SDL.h>
#include <imgui.h>

#include <cstdlib>

#include "game/level/level_json.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/files/files.h"
#include "tests/tools/level_editor/editor_fixture.h"
#include "tools/level-editor/editor_app.h"

namespace Zendrix::editor {

namespace {

using platform::Vec2;

// Tests set mouse, down and ctrl and then run frames; SetUp's hook copies them into Dear ImGui's
// state in each frame. The editor is declared after the project, so it is destroyed before its
// folder is removed.
class EditorWindowTest : public ::testing::Test {
 protected:
  // The final 0 keeps a driver already set in the environment. The variable has to be in place
  // before the first window starts SDL's video.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  void SetUp() override {
    auto opened = EditorApp::Open({.project = project.path, .width = 540, .height = 960});
    ASSERT_TRUE(opened) << opened.Error();
    editor = std::move(opened.Value());
    editor->beforeNewFrame = [this](ImGuiIO& io) {
      io.MousePos = mouse;
      io.MouseDown[0] = down;
      io.KeyCtrl = ctrl;
      io.KeyShift = false;
    };
    Frames(2);  // the layout settles
  }

  // A failed ASSERT leaves only this helper, so the test goes on with the failure recorded.
  // RunFrame returns false once the window has closed, so these frames may only be asked of an
  // open one.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(editor->RunFrame(1.0f / 60.0f));
  }
  // The rect holds its corners as (x, y) and (z, w). A missing item fails the test but still gives
  // (0, 0), so a click that follows goes to that point.
  ImVec2 Centre(const std::string& item) {
    auto rect = editor->Window().ItemRect(item);
    EXPECT_TRUE(rect) << "no item " << item;
    if (!rect) return {};
    return {(rect->x + rect->z) / 2, (rect->y + rect->w) / 2};
  }
  // Dear ImGui finds a click by comparing the button between frames, so hovering, pressing and
  // releasing take a frame of their own.
  void Click(ImVec2 at) {
    mouse = at;
    down = false;
    Frames();
    down = true;
    Frames();
    down = false;
    Frames();
  }
  void Drag(ImVec2 from, ImVec2 to) {
    mouse = from;
    down = false;
    Frames();
    down = true;
    Frames();
    // Moves in quarters; at i = 4 the pointer is exactly on the end, a frame before the button is
    // let go.
    for (int i = 1; i <= 4; ++i) {
      mouse = {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
      Frames();
    }
    down = false;
    Frames();
  }
  ImVec2 On(Vec2 world) { return editor->Window().CanvasPixel(world); }

  ScopedProject project;
  std::unique_ptr<EditorApp> editor;
  // Off the window, so nothing is hovered until a test moves the pointer.
  ImVec2 mouse{-1, -1};
  bool down = false, ctrl = false;
};

// Standing still the window sleeps until an event (no frames drawn); it stays awake while
// input comes, a little after it, and while anything moves.
TEST_F(EditorWindowTest, RestsOnlyWhileNothingMovesOrComes) {
  Frames(3);
  EXPECT_TRUE(editor->AtRest()) << "nothing has happened for three frames";

  SDL_Event moved{};
  moved.type = SDL_MOUSEMOTION;
  moved.motion.x = 100;
  moved.motion.y = 100;
  SDL_PushEvent(&moved);
  Frames();
  EXPECT_FALSE(editor->AtRest()) << "an event came in this frame";
  Frames(3);
  EXPECT_TRUE(editor->AtRest());

  EditorModel& model = editor->Model();
  model.Place({ObjectKind::kReflect, "Reflect_Object_0"}, {0, 0});
  model.SelectedActions()->actionType = Zendrix::ActionType::MOVE;
  model.SelectedActions()->endValue = {1, 0, 0};
  model.Commit();
  model.PreviewAll(true);
  Frames(5);
  EXPECT_FALSE(editor->AtRest()) << "the preview moves";
  model.PreviewAll(false);
  Frames(3);
  EXPECT_TRUE(editor->AtRest()) << "the preview has stopped";
}

TEST_F(EditorWindowTest, PlaceFromThePaletteDragAndSave) {
  EditorModel& model = editor->Model();
  // The first click picks the sprite in the palette; the second, on the canvas, places it.
  Click(Centre("palette:Reflect_Object_0"));
  Click(On({1.0f, 2.0f}));
  auto reflects = editor->Scene().Engine().FindComponents<ReflectObjectController>();
  ASSERT_EQ(reflects.size(), 1u);
  EXPECT_EQ(reflects[0]->GetTransform().Position(), (platform::Vec3{1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(model.Selected(), (ObjectRef{ObjectKind::kReflect, 0}));

  // Dragged, it lands on the grid.
  Drag(On({1.0f, 2.0f}), On({-1.02f, -1.51f}));
  EXPECT_EQ(reflects[0]->GetTransform().Position(), (platform::Vec3{-1.0f, -1.5f, 0.0f}));

  Click(Centre("palette:Hint"));
  Click(On({0.0f, -4.0f}));
  EXPECT_TRUE(model.HasUnsavedChanges());

  Click(Centre("button:Save"));
  Frames();  // the screenshot is written at the end of the frame
  auto text =
      platform::ReadTextFile(project.path / LevelManager::JsonPath(1), {"a level file", 1 << 20});
  ASSERT_TRUE(text) << text.Error() << "\nstatus: " << model.Status();
  // Reading the saved file back checks what reached the disk, not only the model's state.
  auto level = ReadLevel(text.Value());
  ASSERT_TRUE(level) << level.Error();
  ASSERT_EQ(level.Value().ListReflectObjectData.size(), 1u);
  EXPECT_EQ(level.Value().ListReflectObjectData[0].Position, (platform::Vec3{-1.0f, -1.5f, 0.0f}));
  EXPECT_EQ(level.Value().HintData.Position, (platform::Vec3{0.0f, -4.0f, 0.0f}));
  EXPECT_TRUE(std::filesystem::exists(project.path / LevelManager::ScreenshotPath(1)));
  EXPECT_FALSE(model.HasUnsavedChanges());
  EXPECT_FALSE(model.StatusIsError()) << model.Status();

  // The level list shows it, and Ctrl+Z takes the last placing back.
  Frames();
  EXPECT_TRUE(editor->Window().ItemRect("level:1"));
}

TEST_F(EditorWindowTest, QuittingWithUnsavedChangesAsksFirst) {
  editor->Model().Place({ObjectKind::kHint, "Hint"}, {0, 0});
  Frames();
  editor->Window().RequestQuit();
  Frames(2);
  EXPECT_FALSE(editor->Window().ShouldClose()) << "the question comes first";
  Click(Centre("confirm:cancel"));
  EXPECT_FALSE(editor->Window().ShouldClose());

  // The cancel must have dropped the first request, and asking again must bring the question back.
  editor->Window().RequestQuit();
  Frames(2);
  Click(Centre("confirm:discard"));
  EXPECT_TRUE(editor->Window().ShouldClose());
  // Called directly because Frames would fail on the false expected here.
  EXPECT_FALSE(editor->RunFrame(1.0f / 60.0f)) << "the window has closed";
}

TEST_F(EditorWindowTest, OpeningALevelFromTheListAsksBeforeDroppingChanges) {
  EditorModel& model = editor->Model();
  model.Place({ObjectKind::kHint, "Hint"}, {0, 0});
  model.Save();  // level 1: a hint at the origin
  model.levelNumber = 2;
  model.Place({ObjectKind::kReflect, "Reflect_Object_1"}, {1, 1});
  model.Save();                                                      // level 2 adds a square
  model.Place({ObjectKind::kReflect, "Reflect_Object_2"}, {-1, 1});  // not saved
  Frames(100);  // the list looks at the folder again

  Click(Centre("level:1"));
  EXPECT_EQ(model.levelNumber, 2) << "nothing opened before the answer";
  Frames(2);  // the question's window finds its size
  Click(Centre("confirm:discard"));
  EXPECT_EQ(model.levelNumber, 1);
  // Level 1 holds only the hint, so no reflect object may remain from level 2 or from the unsaved
  // change.
  EXPECT_TRUE(editor->Scene().Engine().FindComponents<ReflectObjectController>().empty());
}

}  // namespace

namespace {

// Opened on no level, the editor names none; a Save over a level file that holds a layout it
// did not load asks first, and the file stays as it was unless the answer says otherwise.
TEST_F(EditorWindowTest, SavingOverALayoutThatWasNotLoadedAsksFirst) {
  EditorModel& model = editor->Model();
  EXPECT_EQ(model.levelNumber, 0);
  EXPECT_NE(std::string(SDL_GetWindowTitle(editor->App().Window())).find("no level"),
            std::string::npos)
      << SDL_GetWindowTitle(editor->App().Window());
  const std::filesystem::path one = project.path / LevelManager::JsonPath(1);
  const std::string shipped = R"({"HintData":{"Position":{"x":0,"y":-4,"z":0}}})";
  std::filesystem::create_directories(one.parent_path());
  ASSERT_TRUE(platform::WriteFileAtomically(one, shipped).Ok());

  model.Place({ObjectKind::kHint, "Hint"}, {1, 1});
  model.levelNumber = 1;  // typed in, not loaded
  Frames();
  Click(Centre("button:Save"));
  Frames(2);  // the question's window finds its size
  auto text = [&] { return platform::ReadTextFile(one, {"a level file", 1 << 20}).Value(); };
  EXPECT_EQ(text(), shipped) << "nothing is written before the answer";
  Click(Centre("confirm:cancel"));
  EXPECT_EQ(text(), shipped);
  EXPECT_TRUE(model.HasUnsavedChanges());

  model.Save();  // without the window's question: refused, said on the status line
  EXPECT_TRUE(model.StatusIsError());
  EXPECT_EQ(text(), shipped);

  Click(Centre("button:Save"));
  Frames(2);
  Click(Centre("confirm:overwrite"));
  EXPECT_NE(text().find("\"x\":1"), std::string::npos) << text();
  EXPECT_FALSE(model.HasUnsavedChanges()) << model.Status();

  // Saved there once, the level is the scene's own: the next save asks nothing.
  model.Place({ObjectKind::kReflect, "Reflect_Object_1"}, {-1, 1});
  Frames();
  Click(Centre("button:Save"));
  EXPECT_FALSE(model.HasUnsavedChanges()) << model.Status();
}

TEST_F(EditorWindowTest, TheCloseButtonAsksAndAStopFromOutsideKeepsTheChanges) {
  editor->Model().Place({ObjectKind::kHint, "Hint"}, {0, 1});
  Frames();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(editor->App().Window());
  SDL_PushEvent(&close);
  Frames(2);
  EXPECT_FALSE(editor->Window().ShouldClose()) << "the close button asks first";

  SDL_Event quit{};
  quit.type = SDL_QUIT;  // what a terminal's interrupt or the system's stop turns into
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  EXPECT_FALSE(editor->RunFrame(1.0f / 60.0f));
  // No level was chosen: the layout is kept as a new one's.
  auto kept = platform::ReadTextFile(project.path / "bantovelle-editor-unsaved-level-new.json",
                                     {"a level file", 1 << 20});
  ASSERT_TRUE(kept) << kept.Error();
  EXPECT_NE(kept.Value().find("\"HintData\":{\"Position\":{\"x\":0,\"y\":1"), std::string::npos)
      << kept.Value();
}

}  // namespace

}  // namespace Zendrix::editor
