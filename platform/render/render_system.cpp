/*
 * Draws one frame or one picture through a shared pass: clear, sorted drawables, covers for what
 * lies beside the screen, overlays, flush. OnDraw runs that pass on the backend's current target,
 * while RenderOffscreen and RenderToTexture wrap it between BeginOffscreen and EndOffscreen with a
 * camera resized to the target. An engine service slot records which system is attached, so Of can
 * find it from the engine alone. The sorted list is a member, so its storage is reused from pass
 * to pass and the covering step can go through the same drawables again.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace platform {
namespace {
// Which render system an engine draws with (none when headless).
struct AttachedRenderSystem {
  RenderSystem* system = nullptr;
};
}  // namespace

RenderSystem::RenderSystem(RenderBackend& backend) : backend_(&backend), painter_(backend) {
  order_.reserve(256);
}

RenderSystem::~RenderSystem() {
  Detach();
}

void RenderSystem::Attach(Engine& engine) {
  assert(!engine_ && "RenderSystem::Attach: already attached to an engine");
  engine_ = &engine;
  engine.AddSystem(this);
  engine.Service<AttachedRenderSystem>().system = this;
}

// Does nothing when not attached, so the destructor can call it after an explicit Detach. The slot
// is emptied only if it still names this system: another one attached to the same engine later has
// taken the slot and keeps it.
void RenderSystem::Detach() {
  if (!engine_) return;
  engine_->RemoveSystem(this);
  auto& slot = engine_->Service<AttachedRenderSystem>();
  if (slot.system == this) slot.system = nullptr;
  engine_ = nullptr;
}

RenderSystem* RenderSystem::Of(Engine& engine) {
  return engine.Service<AttachedRenderSystem>().system;
}

void RenderSystem::RemoveOverlay(Overlay* overlay) {
  std::erase(overlays_, overlay);
}

void RenderSystem::OnDraw(Engine& engine) {
  if (!drawsFrame_) return;
  Camera view = Camera::Main(engine);
  // The camera is a copy, so fitting it to the target leaves the engine's main camera as it was.
  view.screenSize = backend_->TargetSize();
  DrawPass(engine, view, true);
}

// Shared by the screen and off-screen paths, so DrawnLastPass also counts a pass that went into a
// texture. The caller must have chosen the target already. Covers go after the drawables to hide
// what spills over the edges, and before the overlays, which may reach out there.
void RenderSystem::DrawPass(Engine& engine, const Camera& view, bool withOverlays) {
  backend_->Clear(clearColor_);
  painter_.Begin(view);

  order_.clear();
  for (Drawable* d : engine.Service<RenderScene>().Drawables()) {
    if (d->IsActive()) order_.push_back(d);
  }
  // Join orders are unique, so an unstable sort gives the stable order without a buffer.
  std::sort(order_.begin(), order_.end(), [](const Drawable* a, const Drawable* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->JoinOrder() < b->JoinOrder();
  });
  for (Drawable* d : order_) d->Draw(painter_);
  drawnLastPass_ = order_.size();
  CoverBesideTheScreen();

  if (withOverlays) {
    // Going by index and asking for the size each time keeps the loop valid if an overlay adds
    // another while drawing; the new one is drawn in this pass too.
    for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i]->DrawOverlay(engine, painter_);
  }
  // Whatever the painter still holds must reach the backend here, before a caller reads the pixels
  // or switches the target back.
  painter_.Flush();
}

void RenderSystem::CoverBesideTheScreen() {
  // The world is seen through the screen alone: a window of another shape shows the clear
  // colour around it (the background going on), and only the interface reaches out there.
  const ScreenRect area = backend_->VisibleArea();
  const Vec2 size = painter_.TargetSize();
  if (area.min.x >= 0.0f && area.min.y >= 0.0f && area.max.x <= size.x && area.max.y <= size.y) {
    return;
  }
  // Left and right take the full visible height, below and above just the screen's width. With a
  // 720 x 1280 screen and an area from x = -100 to 820, the sides are filled from -100 to 0 and
  // from 720 to 820, and the other two come out with no height and are skipped.
  auto cover = [&](Vec2 lo, Vec2 hi) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    painter_.Quad(nullptr, corners, clearColor_.WithAlpha(1.0f));
  };
  cover(area.min, {0.0f, area.max.y});          // left
  cover({size.x, area.min.y}, area.max);        // right
  cover({0.0f, area.min.y}, {size.x, 0.0f});    // below
  cover({0.0f, size.y}, {size.x, area.max.y});  // above
  for (Drawable* d : order_) d->DrawBeyondScreen(painter_, area);
}

Result<Image> RenderSystem::RenderOffscreen(Engine& engine, int width, int height,
                                            bool withOverlays) {
  return RenderOffscreen(engine, Camera::Main(engine), width, height, withOverlays);
}

Result<Image> RenderSystem::RenderOffscreen(Engine& engine, const Camera& camera, int width,
                                            int height, bool withOverlays) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    return Failure{"cannot render off screen at " + std::to_string(width) + "x" +
                   std::to_string(height) + ": the size must be from 1x1 to 8192x8192"};
  }
  if (auto begun = backend_->BeginOffscreen(width, height); !begun) {
    return Failure{begun.Error()};
  }
  Camera view = camera;
  view.screenSize = {static_cast<float>(width), static_cast<float>(height)};
  DrawPass(engine, view, withOverlays);
  // Read before EndOffscreen, which gives up the temporary target. A failed read is passed on
  // after the target has been switched back.
  Result<Image> pixels = backend_->ReadPixels(4);
  backend_->EndOffscreen();
  return pixels;
}

Result<void> RenderSystem::RenderToTexture(Engine& engine, const Camera& camera,
                                           RenderTexture& texture, bool withOverlays) {
  if (auto begun = backend_->BeginOffscreen(texture); !begun) return begun;
  Camera view = camera;
  view.screenSize = {static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
  DrawPass(engine, view, withOverlays);
  backend_->EndOffscreen();
  return {};
}

Result<Image> RenderSystem::ReadFrame(int channels) {
  painter_.Flush();
  return backend_->ReadPixels(channels);
}

}  // namespace platform
