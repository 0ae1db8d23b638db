// The render system: draws the world and what lies over it, once a frame, onto a backend.
//
// In the frame's drawing step it clears the target to the background colour, draws every
// drawable (sprites, trails) of an active object through the main camera, lowest sorting order
// first and in joining order among equals, then the overlays (the user interface) in the order
// they were added. A headless run has no render system at all, and nothing draws.
//
// The same pass can render the scene into an off-screen target of any size (the main camera's
// height fills it; the width follows the target's shape) and read it back, and the frame just
// drawn can be read back, at the end of the frame, before it is shown:
//
//   RenderSystem render(backend);
//   render.Attach(engine);
//   auto shot = RenderSystem::Of(engine)->RenderOffscreen(engine, 540, 960);
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/files/result.h"
#include "platform/image/image.h"
#include "platform/render/drawable.h"
#include "platform/render/painter.h"
#include "platform/render/render_backend.h"

namespace platform {

class RenderSystem : public FrameSystem {
 public:
  /// Something drawn over the world in target pixels (y up), after every drawable.
  class Overlay {
   public:
    virtual ~Overlay() = default;
    /// Draws over the world; the painter's target is the window's screen or an off-screen one.
    virtual void DrawOverlay(Engine& engine, Painter& painter) = 0;
  };

  /// Draws onto `backend` (not owned; it must outlive the system).
  explicit RenderSystem(RenderBackend& backend);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// Takes part in `engine`'s frames and becomes its RenderSystem::Of.
  void Attach(Engine& engine);
  /// Leaves the engine's frames (the destructor does it too).
  void Detach();
  /// The render system attached to `engine`, or nullptr (headless).
  static RenderSystem* Of(Engine& engine);

  /// Draws `overlay` (not owned) over the world, after the overlays added before it.
  void AddOverlay(Overlay* overlay) { overlays_.push_back(overlay); }
  void RemoveOverlay(Overlay* overlay);

  /// Colour the target is cleared to before drawing.
  Rgba ClearColor() const { return clearColor_; }
  void SetClearColor(Rgba color) { clearColor_ = color; }

  /// Whether the frame's drawing step draws the scene onto the screen (on by default). A tool
  /// that draws its own interface over the whole window turns it off and shows the scene
  /// through RenderToTexture instead.
  bool DrawsFrame() const { return drawsFrame_; }
  void SetDrawsFrame(bool draws) { drawsFrame_ = draws; }

  /// Draws the frame onto the backend's current target (unless DrawsFrame is off).
  void OnDraw(Engine& engine) override;

  /// Renders the scene as it stands now into an off-screen target of width × height pixels and
  /// reads it back as RGBA; with `withOverlays` the user interface is drawn over it too.
  Result<Image> RenderOffscreen(Engine& engine, int width, int height, bool withOverlays = false);
  /// The same through `view` instead of the main camera (its screen size becomes the target's).
  Result<Image> RenderOffscreen(Engine& engine, const Camera& view, int width, int height,
                                bool withOverlays = false);
  /// Renders the scene as it stands now through `view` into `texture`, which keeps the picture
  /// for an interface to show (see RenderBackend::CreateRenderTexture).
  Result<void> RenderToTexture(Engine& engine, const Camera& view, RenderTexture& texture,
                               bool withOverlays = false);
  /// The frame drawn in this frame's drawing step, read back before it is shown (RGB with 3
  /// channels, RGBA with 4): call it at the end of the frame.
  Result<Image> ReadFrame(int channels = 3);

  RenderBackend& Backend() { return *backend_; }
  /// Drawables drawn in the last pass.
  size_t DrawnLastPass() const { return drawnLastPass_; }

 private:
  void DrawPass(Engine& engine, const Camera& view, bool withOverlays);
  // Fills what a window shows beyond the screen's edges with the clear colour.
  void CoverBesideTheScreen();

  RenderBackend* backend_;
  Painter painter_;
  Engine* engine_ = nullptr;
  std::vector<Overlay*> overlays_;
  std::vector<Drawable*> order_;
  Rgba clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
  size_t drawnLastPass_ = 0;
  bool drawsFrame_ = true;
};

}  // namespace platform
