#include "tools/level-editor/editor_app.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <iostream>

#include "platform/ui/font.h"

namespace Zendrix::editor {

namespace {

constexpr int kLargestWidth = 1280, kLargestHeight = 1000;
constexpr float kFontPixels = 15.0f;

// The largest size up to kLargest* that the window's display has room for.
void FitToDisplay(SDL_Window* window) {
  SDL_Rect usable{0, 0, kLargestWidth, kLargestHeight};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  SDL_SetWindowSize(window, std::min(kLargestWidth, usable.w), std::min(kLargestHeight, usable.h));
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

}  // namespace

platform::Result<std::unique_ptr<EditorApp>> EditorApp::Open(const EditorOptions& options) {
  std::unique_ptr<EditorApp> editor(new EditorApp());
  editor->scene_ = std::make_unique<EditorScene>(options.project);
  editor->model_ = std::make_unique<EditorModel>(*editor->scene_);
  // What the Play of a killed editor left in the temporary folder goes now.
  std::error_code ec;
  if (const auto temporary = std::filesystem::temp_directory_path(ec); !ec) {
    RemoveStalePlayFiles(temporary);
  }
  EditorModel& model = *editor->model_;
  if (!options.game.empty()) {
    model.gameBinary = options.game;
  } else if (auto beside = GameBesideEditor()) {
    model.gameBinary = beside.Value();
  }

  // Closing the window sends its own event, which asks first; only other quits quit at once.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  const bool fit = options.width <= 0 || options.height <= 0;
  EditorApp* self = editor.get();
  auto app = platform::SdlApp::Open(
      editor->scene_->Engine(),
      {.title = "Bantovelle level editor",
       .width = fit ? 540 : options.width,
       .height = fit ? 960 : options.height,
       .background = scenes::kBackgroundColor,
       .logicalSize = {0, 0},
       .onEvent = [self](const SDL_Event& e) { return self->HandleEvent(e); },
       .onFrameDrawn = [self] { self->DrawInterface(); },
       .atRest = [self] { return self->AtRest(); }});
  if (!app) return platform::Failure{app.Error()};
  editor->app_ = std::move(app.Value());
  if (fit) FitToDisplay(editor->app_->Window());
  // The level is shown through the canvas, not drawn over the whole window.
  editor->app_->Render().SetDrawsFrame(false);
  editor->app_->Render().SetClearColor(scenes::kBackgroundColor);

  IMGUI_CHECKVERSION();
  editor->imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  if (options.noSettingsFile) io.IniFilename = nullptr;
  if (auto font = platform::FindInterfaceFont()) {
    io.Fonts->AddFontFromFileTTF(font.Value().c_str(), kFontPixels);
  }
  ImGui::StyleColorsDark();
  ImGui::GetStyle().FrameRounding = 3.0f;
  editor->platformBackend_ = ImGui_ImplSDL2_InitForSDLRenderer(editor->app_->Window());
  editor->rendererBackend_ = ImGui_ImplSDLRenderer_Init(editor->app_->Backend().Renderer());
  if (!editor->platformBackend_ || !editor->rendererBackend_) {
    return platform::Failure{"the editor's interface cannot start on this window"};
  }
  editor->window_ = std::make_unique<EditorWindow>(model, editor->app_->Render(),
                                                   editor->app_->Backend().Renderer());
  if (options.open > 0) model.Load(options.open);
  return editor;
}

EditorApp::~EditorApp() {
  window_.reset();
  if (imgui_) {
    ImGui::SetCurrentContext(imgui_);
    if (rendererBackend_) ImGui_ImplSDLRenderer_Shutdown();
    if (platformBackend_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(imgui_);
  }
  app_.reset();
  model_.reset();
  scene_.reset();
}

bool EditorApp::HandleEvent(const SDL_Event& e) {
  ImGui::SetCurrentContext(imgui_);
  framesSinceEvent_ = 0;
  ImGui_ImplSDL2_ProcessEvent(&e);
  // The platform backend reads the mouse from the window system's global state, which some X
  // servers stop updating while a button is held; the motion events themselves always arrive.
  if (e.type == SDL_MOUSEMOTION) {
    pointer_ = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) {
    pointer_.reset();
  }
  // The window's close button asks first. A quit that does not come from the window (a signal
  // from the system or a terminal) leaves no time to ask: unsaved changes are written to a
  // file of their own, and the message says where.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && window_) {
    window_->RequestQuit();
  } else if (e.type == SDL_QUIT) {
    if (model_->HasUnsavedChanges()) {
      auto kept = model_->KeepUnsaved();
      std::cerr << "bantovelle-editor: stopped with unsaved changes; "
                << (kept ? "the layout is kept in " + kept.Value().string()
                         : "they could not be kept: " + kept.Error())
                << '\n';
    }
    app_->RequestClose();
  }
  // Everything is the interface's: the level takes no pointer input of its own, and Escape
  // lets go of a selection instead of closing the editor.
  return true;
}

void EditorApp::DrawInterface() {
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (pointer_) ImGui::GetIO().MousePos = *pointer_;
  if (beforeNewFrame) beforeNewFrame(ImGui::GetIO());
  ImGui::NewFrame();
  window_->Frame();
  ++framesSinceEvent_;
  ImGui::Render();
  SDL_Renderer* renderer = app_->Backend().Renderer();
  SDL_SetRenderDrawColor(renderer, 16, 18, 24, 255);
  SDL_RenderClear(renderer);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  if (window_->ShouldClose()) app_->RequestClose();
  // The title says which level is open and whether it has changes to save.
  const int level = model_->levelNumber;
  std::string title = "Bantovelle level editor - " +
                      (level > 0 ? "level " + std::to_string(level) : std::string("no level")) +
                      (model_->HasUnsavedChanges() ? " (unsaved)" : "");
  if (title != title_) {
    title_ = std::move(title);
    SDL_SetWindowTitle(app_->Window(), title_.c_str());
  }
}

bool EditorApp::AtRest() const {
  // The interface settles within a couple of frames of an event (hover, the frame after a
  // click); a text field's cursor blinks, a preview moves, a running game's end is noticed.
  constexpr int kFramesToSettle = 3;
  if (framesSinceEvent_ < kFramesToSettle) return false;
  ImGui::SetCurrentContext(imgui_);
  return !ImGui::GetIO().WantTextInput && scene_->Engine().Routines().LiveCount() == 0 &&
         !model_->Launcher().Running();
}

bool EditorApp::RunFrame(float dt) {
  return app_->RunFrame(dt);
}

int EditorApp::Run() {
  return app_->Run();
}

int RunEditorWindow(const EditorOptions& options) {
  auto editor = EditorApp::Open(options);
  if (!editor) {
    std::cerr << "bantovelle-editor: " << editor.Error() << '\n';
    return 1;
  }
  return editor.Value()->Run();
}

}  // namespace Zendrix::editor
