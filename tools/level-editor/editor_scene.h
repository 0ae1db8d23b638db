// The editor's world: an engine with the game's object templates and the LevelManager that lays
// levels out in it. The command line and the editor window both work on one of these; the
// command line gives it a software renderer of its own so screenshots need no display.
#pragma once

#include <filesystem>
#include <memory>

#include "game/scenes/object_templates.h"
#include "platform/core/engine.h"
#include "platform/files/result.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "tools/level-editor/level_manager.h"

namespace Zendrix::editor {

class EditorScene {
 public:
  /// The templates and the tool, with every path relative to `projectRoot`.
  explicit EditorScene(const std::filesystem::path& projectRoot);
  ~EditorScene();
  EditorScene(const EditorScene&) = delete;
  EditorScene& operator=(const EditorScene&) = delete;

  /// Draws with SDL's software renderer off screen, for screenshots without a window.
  [[nodiscard]] platform::Result<void> AttachSoftwareRenderer();
  /// Runs one frame of 1/60 s (a screenshot asked for is written at its end).
  void Step();

  platform::Engine& Engine() { return engine_; }
  LevelManager& Manager() { return *manager_; }
  const scenes::ObjectTemplates& Templates() const { return templates_; }

 private:
  // Declared first, so that it goes last.
  platform::Engine engine_;
  scenes::ObjectTemplates templates_;
  LevelManager* manager_ = nullptr;
  std::unique_ptr<platform::SdlRenderBackend> softwareBackend_;
  std::unique_ptr<platform::RenderSystem> softwareRender_;
};

}  // namespace Zendrix::editor
