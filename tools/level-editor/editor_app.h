// The editor window's application: the SDL window at its own pixels, Dear ImGui over it (the
// SDL2 platform backend and the SDL_Renderer drawing backend), the editor's scene and model,
// and the frame loop. The engine's frame runs first (routines such as the live preview and
// the screenshot at the end of the frame), then the interface is built and drawn.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "platform/app/sdl_app.h"
#include "platform/files/result.h"
#include "tools/level-editor/editor_model.h"
#include "tools/level-editor/editor_scene.h"
#include "tools/level-editor/editor_window.h"

namespace Zendrix::editor {

struct EditorOptions {
  /// The project folder every path is relative to.
  std::filesystem::path project = ".";
  /// The game binary the Play button starts; empty: the one beside the editor.
  std::filesystem::path game;
  /// A level to open at start (0: none).
  int open = 0;
  /// The window's size; 0: as large as fits the display, up to 1280 × 1000.
  int width = 0, height = 0;
  /// Keep no ImGui settings file (tests).
  bool noSettingsFile = true;
};

class EditorApp {
 public:
  static platform::Result<std::unique_ptr<EditorApp>> Open(const EditorOptions& options);
  ~EditorApp();
  EditorApp(const EditorApp&) = delete;
  EditorApp& operator=(const EditorApp&) = delete;

  /// Runs until the window is closed (after the unsaved-changes question); the exit status.
  int Run();
  /// One frame of `dt` seconds; false once the editor has closed.
  bool RunFrame(float dt);

  /// Called each frame after the platform backend has read the mouse and before the
  /// interface is built: where a test puts the mouse (Dear ImGui 1.86 polls it in NewFrame).
  std::function<void(ImGuiIO&)> beforeNewFrame;

  /// Whether nothing would change until the next event: no input for a few frames, no text
  /// field taking keys (its cursor blinks), no preview playing, no game running. The window then
  /// sleeps until an event comes (SdlAppSettings::atRest).
  bool AtRest() const;

  EditorModel& Model() { return *model_; }
  EditorWindow& Window() { return *window_; }
  EditorScene& Scene() { return *scene_; }
  platform::SdlApp& App() { return *app_; }

 private:
  EditorApp() = default;
  bool HandleEvent(const SDL_Event& e);
  void DrawInterface();

  std::unique_ptr<EditorScene> scene_;
  std::unique_ptr<EditorModel> model_;
  std::unique_ptr<platform::SdlApp> app_;
  std::unique_ptr<EditorWindow> window_;
  ImGuiContext* imgui_ = nullptr;
  std::optional<ImVec2> pointer_;
  std::string title_;  // where the last mouse motion event put the pointer
  bool platformBackend_ = false, rendererBackend_ = false;
  int framesSinceEvent_ = 0;
};

/// `bantovelle-editor` without a subcommand: the editor window. Returns the exit status.
int RunEditorWindow(const EditorOptions& options);

}  // namespace Zendrix::editor
