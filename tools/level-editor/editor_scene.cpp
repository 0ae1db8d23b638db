/*
 * Builds a headless level world: an engine with the game's templates and field background, plus
 * one object carrying the LevelManager, which gets its template lists and project root here. The
 * software renderer is attached on request, and Step then drives the engine one fixed frame at a
 * time.
 */
#include "tools/level-editor/editor_scene.h"

#include "game/scenes/field_art.h"
#include "platform/app/headless.h"
#include "platform/render/camera.h"
#include "platform/render/shapes.h"

namespace Zendrix::editor {

EditorScene::EditorScene(const std::filesystem::path& projectRoot)
    : templates_(scenes::CreateObjectTemplates(engine_)) {
  // The play field behind the level, as the game draws it.
  scenes::AddFieldBackground(engine_, {2.0f * platform::kHalfViewWidth, 2.0f * platform::kHalfViewHeight});
  platform::SceneObject& tool = engine_.CreateObject("Level Manager");
  manager_ = &tool.AddComponent<LevelManager>();
  manager_->hintControlPrefab = templates_.hintMarker;
  manager_->listReflectObjectControl = templates_.reflectObjects;
  manager_->listObstacleControl = templates_.obstacles;
  manager_->projectRoot = projectRoot;
}

EditorScene::~EditorScene() {
  // The render system was built on the backend and attached to the engine, so it goes first, while
  // both still exist.
  softwareRender_.reset();
  softwareBackend_.reset();
}

platform::Result<void> EditorScene::AttachSoftwareRenderer() {
  // A second call keeps the renderer already attached and reports success.
  if (softwareRender_) return {};
  // The target is only drawn off screen; its own size does not matter.
  auto backend = platform::SdlRenderBackend::CreateSoftware(manager_->ssWidth, manager_->ssHeight);
  if (!backend) return platform::Failure{backend.Error()};
  softwareBackend_ = std::move(backend.Value());
  softwareRender_ = std::make_unique<platform::RenderSystem>(*softwareBackend_);
  softwareRender_->SetClearColor(scenes::kBackgroundColor);
  softwareRender_->SetDrawsFrame(false);
  softwareRender_->Attach(engine_);
  platform::PrepareShapes();
  return {};
}

void EditorScene::Step() {
  engine_.Step(platform::kHeadlessStep);
}

}  // namespace Zendrix::editor
