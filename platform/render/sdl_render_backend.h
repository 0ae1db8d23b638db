// The drawing backend on SDL's 2D renderer (hardware, or SDL's software renderer).
//
// On a window it draws the 720 x 1280 logical screen letterboxed into the window: the largest
// rectangle of its shape in the middle. What is drawn beyond the screen's edges shows in the
// rest of the window (VisibleArea), which a clear fills too, so a window of any shape is
// filled edge to edge. Mouse and finger positions are the window's own (SdlApp converts
// them with WindowToLogical). Textures are
// uploaded on first use and again when their pixels change; the copy is dropped once the last
// handle to the texture is gone. Off-screen targets are render-target textures.
//
// For tests and tools without a display, CreateSoftware draws into a surface of its own with
// SDL's software renderer; it needs no video driver.
//
// A render texture (CreateRenderTexture) is an off-screen target that outlives the pass drawn
// into it, so a tool can show the scene inside its own interface.
//
// A window whose picture often stands still can keep its frames (SetKeepsFrames): what is
// drawn on the window goes into a list, and FinishFrame sends it to the renderer only when it
// differs from the list of the frame last shown. A frame the same as the last need not be
// drawn or shown again; the window keeps showing it. Anything that needs the frame's pixels
// (a read-back, an off-screen pass, a texture swept) has it drawn first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/pointer_state.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform {

class SdlRenderBackend final : public RenderBackend {
 public:
  /// Draws with `renderer` (not owned; it must outlive the backend) onto its default target,
  /// the logical screen of `logicalSize` letterboxed into it. A logical size of (0, 0) leaves
  /// the renderer's own size alone (a tool's window that draws other things too): the target
  /// is then the whole output.
  explicit SdlRenderBackend(SDL_Renderer* renderer,
                            Vec2 logicalSize = {kScreenWidth, kScreenHeight});
  /// A software renderer on a surface of its own of width × height pixels, the logical screen
  /// letterboxed into it.
  static Result<std::unique_ptr<SdlRenderBackend>> CreateSoftware(int width, int height,
                                                                  Vec2 logicalSize = {
                                                                      kScreenWidth, kScreenHeight});
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  /// The renderer's name as SDL gives it ("opengl", "software", ...).
  std::string RendererName() const;
  /// Draws one invisible textured triangle and has the renderer carry it out at once: a
  /// graphics driver that builds its drawing programs on first use (a software GL, about 10 ms)
  /// builds the one every frame uses now, while the caller's helpers still work, rather than
  /// at the first frame. Nothing is shown: a frame starts with a clear. For a window's start.
  void PrepareDrawing();
  /// Colour that a clear gives the window beside or above the letterboxed screen; without one
  /// (the default) the clear's own colour fills the whole window.
  void SetLetterboxColor(std::optional<Rgba> color) {
    letterbox_ = color;
    shownKnown_ = false;
  }
  /// Textures currently uploaded.
  size_t UploadedTextureCount() const { return uploaded_.size(); }

  /// Whether drawing on the window is kept in a list until FinishFrame (off by default).
  void SetKeepsFrames(bool keeps);
  bool KeepsFrames() const { return keepsFrames_; }
  /// Ends the frame drawn on the window since the last call: true when it must be shown (it
  /// was drawn now, or already for a read-back), false when it is the frame last shown and
  /// was not drawn again. Always true when frames are not kept.
  bool FinishFrame();
  /// The window no longer shows the last frame for sure (uncovered, resized, shown again): the
  /// next frame is drawn and shown whatever it holds.
  void ForgetShownFrame() { shownKnown_ = false; }

  Vec2 TargetSize() const override;
  float OutputScale() const override;
  ScreenRect VisibleArea() const override;
  void Clear(Rgba color) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override;
  Result<Image> ReadPixels(int channels) override;
  Result<void> BeginOffscreen(int width, int height) override;
  void EndOffscreen() override;
  Result<std::unique_ptr<RenderTexture>> CreateRenderTexture(int width, int height) override;
  Result<void> BeginOffscreen(RenderTexture& texture) override;

  /// The SDL texture behind a render texture made by an SDL backend (what a tool's interface
  /// draws, e.g. as an ImGui texture id); nullptr for any other.
  static SDL_Texture* NativeTexture(const RenderTexture& texture);

 private:
  struct Uploaded {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel's alpha is full
  };
  // One call of a kept frame: a clear, or triangles from the frame's vertex and index lists.
  struct KeptCall {
    bool clear = false;
    Rgba color{};                    // a clear's
    Vec2 output{};                   // a clear's: the window's pixels then (bars may differ)
    SDL_Texture* texture = nullptr;  // triangles', uploaded when they were drawn
    std::uint64_t textureId = 0, textureVersion = 0;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool blend = true;  // false: opaque pieces, copied without blending
    bool pixelForPixel = false;  // an opaque copy as large as its texture, unfiltered
    bool operator==(const KeptCall& o) const;
  };
  struct KeptFrame {
    std::vector<KeptCall> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear();
    bool operator==(const KeptFrame& o) const;
  };
  bool Keeping() const { return keepsFrames_ && !offscreen_; }
  // Sends the calls of the kept frame not yet sent to the renderer.
  void DrawKept();
  void ClearNow(Rgba color);
  void ConvertVertices(std::span<const Vertex> vertices, SDL_Vertex* out) const;
  SDL_Texture* Upload(const Texture& texture);
  // Draws with blending on or off: an opaque texture at full alpha needs none, and a software
  // GL fills a screen of it noticeably quicker without.
  void SetBlending(SDL_Texture* texture, bool blend, bool pixelForPixel = false);
  // One upright quad as large on the output as `texture`.
  bool IsPixelForPixel(const Texture& texture, std::span<const Vertex> vertices) const;
  void DropUnused();
  bool HasLogicalSize() const { return logicalSize_.x > 0.0f && logicalSize_.y > 0.0f; }
  Vec2 OutputSize() const;

  SDL_Renderer* renderer_;
  SDL_Surface* ownedSurface_ = nullptr;  // the software renderer's own, if any
  bool ownsRenderer_ = false;
  Vec2 logicalSize_;
  std::optional<Rgba> letterbox_;
  LetterboxRect box_;  // where the screen lies in the window, as of the frame's clear
  SDL_Texture* offscreen_ = nullptr;
  bool offscreenKept_ = false;  // a render texture's: EndOffscreen leaves it alone
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
  TexturePtr white_;  // what untextured pieces are drawn with, if anything
  bool software_ = false;  // SDL's own software renderer
  std::unordered_map<std::uint64_t, Uploaded> uploaded_;
  size_t sweepAt_ = 64;
  std::vector<SDL_Vertex> scratch_;

  bool keepsFrames_ = false;
  KeptFrame frame_;         // drawn on the window since the last FinishFrame
  KeptFrame shown_;         // the last frame shown
  size_t callsSent_ = 0;    // of frame_, already drawn
  bool sentEarly_ = false;  // frame_ was drawn before FinishFrame (a read-back, say)
  bool shownKnown_ = false;
};

}  // namespace platform
