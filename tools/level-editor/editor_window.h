// The editor window's interface, in Dear ImGui: the level drawn by the game's renderer in the
// portrait frame of the game's screen (with its own pan and zoom, leaving the game's camera
// alone), the palette, the inspector of the selection (pose, colour, action with a live
// preview), the level's fields, a button for every command, the project's levels with their
// screenshots, the warnings and the status line.
//
// Mouse on the level: click a palette entry, then click where it goes (Shift keeps placing);
// or drag the entry onto the level. Click to select, drag to move, drag the round handle to
// turn and the square one to scale (Shift: no snapping). Wheel zooms, the right or middle
// button pans, F fits the screen again. Keys: Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo,
// Ctrl+D duplicate, Delete removes, Ctrl+S saves, arrows nudge by a grid step, G toggles the
// grid, Escape lets go of the palette entry or the selection.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"
#include "tools/level-editor/editor_model.h"

namespace Zendrix::editor {

class EditorWindow {
 public:
  /// Draws with `render` (the window's render system) and loads thumbnails with `renderer`.
  EditorWindow(EditorModel& model, platform::RenderSystem& render, SDL_Renderer* renderer);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  /// Builds this frame's interface; call between ImGui::NewFrame and ImGui::Render.
  void Frame();
  /// The window's close button: asks first when there are unsaved changes.
  void RequestQuit();
  /// True once the designer has chosen to quit.
  bool ShouldClose() const { return shouldClose_; }

  /// Where a named control was drawn in the last frame, in window pixels (for tests and for
  /// scripted use): "palette:ID", "canvas", "button:Save", "level:N", ...
  std::optional<ImVec4> ItemRect(const std::string& name) const;
  /// A world position as a window pixel on the canvas of the last frame.
  ImVec2 CanvasPixel(platform::Vec2 world) const;
  /// The camera the canvas shows the level through (the editor's own).
  platform::Camera& View() { return view_; }

 private:
  enum class Drag { kNone, kMove, kRotate, kScale, kPan };
  struct Thumbnail {
    SDL_Texture* texture = nullptr;
    std::filesystem::file_time_type stamp{};
    bool exists = false;
  };
  struct Confirm {
    std::string question;
    std::function<void()> then;
    bool quitting = false;
    // Saving over a layout the scene did not come from: "Save over it" or "Cancel".
    bool overwriting = false;
  };

  /// Saves, asking first when that would write over a layout the scene did not come from.
  void SaveAskingFirst();

  void Shortcuts();
  void Toolbar();
  void Canvas(ImVec2 size);
  void CanvasInput(ImVec2 origin, ImVec2 size);
  void CanvasOverlay(ImDrawList* draw, ImVec2 origin, ImVec2 size);
  void LevelList(ImVec2 size);
  void SidePanel();
  void Palette();
  void Inspector();
  void LevelFields();
  void Warnings();
  void StatusLine();
  void ConfirmPopup();
  void AskFirst(std::string question, std::function<void()> then);
  void OpenLevel(int number);
  void FitView();
  void PrepareIcons();
  void RefreshThumbnails();
  SDL_Texture* LoadPng(const std::filesystem::path& path);
  void Remember(const std::string& name);
  platform::Vec2 CanvasWorld(ImVec2 pixel) const;

  EditorModel* model_;
  platform::RenderSystem* render_;
  SDL_Renderer* renderer_;
  platform::Camera view_;
  std::unique_ptr<platform::RenderTexture> canvas_;
  ImVec2 canvasOrigin_{}, canvasSize_{1, 1};
  std::map<std::string, ImVec4> rects_;

  std::optional<PaletteEntry> placing_;
  Drag drag_ = Drag::kNone;
  platform::Vec2 grabOffset_{};
  float grabAngle_ = 0, grabStartAngle_ = 0, grabDistance_ = 1;
  platform::Vec3 grabScale_{1, 1, 1};

  std::vector<std::unique_ptr<platform::RenderTexture>> icons_;
  std::map<int, Thumbnail> thumbnails_;
  int levelCount_ = 0;
  int thumbnailsSeen_ = -1;
  int framesSinceScan_ = 0;
  char hexText_[16] = {};
  bool hexEditing_ = false;

  std::optional<Confirm> confirm_;
  bool openConfirm_ = false;
  bool shouldClose_ = false;
};

}  // namespace Zendrix::editor
