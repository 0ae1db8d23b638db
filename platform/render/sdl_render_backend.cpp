/*
 * Draws the backend's triangles with an SDL renderer, either at once or through a kept frame. When
 * frames are kept, Clear and DrawTriangles record calls with vertices already converted to output
 * pixels, and FinishFrame compares the record with the previous one and sends it only if something
 * changed. DrawKept sends the pending calls earlier when pixels are read back, the target changes
 * or unused textures are dropped, so the order of drawing holds. Pictures are uploaded once per
 * texture id and version and cached. Clear fixes the letterbox that places the vertices, so it
 * comes first in a frame.
 */
#include "platform/render/sdl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/render/camera.h"

namespace platform {
namespace {

// Rounds to the nearest step after clamping, so 0.5 gives 128 and 0.999 already gives 255.
// DrawTriangles relies on the same rounding to tell whether a vertex counts as opaque.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, Rgba c) {
  SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

// SDL_GetError holds the latest message, so this is called before any cleanup that could replace
// it.
std::string SdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// Owns its SDL texture. Destroying an SDL renderer frees the textures made with it, which is why a
// handle has to go before its backend.
class SdlRenderTexture final : public RenderTexture {
 public:
  SdlRenderTexture(SDL_Texture* texture, int width, int height)
      : texture_(texture), width_(width), height_(height) {}
  ~SdlRenderTexture() override { SDL_DestroyTexture(texture_); }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  SDL_Texture* Native() const { return texture_; }

 private:
  SDL_Texture* texture_;
  int width_, height_;
};

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Vec2 logicalSize)
    : renderer_(renderer), logicalSize_(logicalSize) {
  // Gives vertices a valid placement even if something is drawn before the first Clear.
  if (HasLogicalSize()) box_ = Letterbox(OutputSize(), logicalSize_);
  // Untextured triangles take the renderer's own blend mode, since they have no texture to set one
  // on.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  scratch_.reserve(4096 + 256);
  software_ = RendererName() == "software";
  if (!software_) white_ = Texture::FromPixels(1, 1, {255, 255, 255, 255});
}

Result<std::unique_ptr<SdlRenderBackend>> SdlRenderBackend::CreateSoftware(int width, int height,
                                                                           Vec2 logicalSize) {
  if (width <= 0 || height <= 0) {
    return Failure{"a software drawing surface needs a size of at least 1x1, not " +
                   std::to_string(width) + "x" + std::to_string(height)};
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return Failure{SdlError("cannot make a surface to draw on")};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    std::string message = SdlError("cannot make a software renderer");
    SDL_FreeSurface(surface);
    return Failure{message};
  }
  auto backend = std::make_unique<SdlRenderBackend>(renderer, logicalSize);
  // Ownership is handed over only here, once both exist. The renderer draws into the surface's
  // memory, so the destructor frees the renderer first and the surface after it.
  backend->ownedSurface_ = surface;
  backend->ownsRenderer_ = true;
  return backend;
}

SdlRenderBackend::~SdlRenderBackend() {
  // An open off-screen target is closed while the renderer still exists, and the cached textures
  // are destroyed before the renderer that would otherwise free them itself.
  EndOffscreen();
  for (auto& [id, u] : uploaded_) SDL_DestroyTexture(u.texture);
  uploaded_.clear();
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (ownedSurface_) SDL_FreeSurface(ownedSurface_);
}

// Uses the white texture once ahead of time, so that its upload and the renderer's setup for
// blended, textured triangles need not wait for the first real piece. It goes straight to the
// renderer and leaves the kept frame alone.
void SdlRenderBackend::PrepareDrawing() {
  if (!white_) return;  // SDL's software renderer builds nothing
  SDL_Texture* white = Upload(*white_);
  if (!white) return;
  // Blended, textured and tinted as every piece is; fully transparent, so it changes nothing.
  const SDL_Vertex triangle[3] = {{{0, 0}, {255, 255, 255, 0}, {0, 0}},
                                  {{1, 0}, {255, 255, 255, 0}, {1, 0}},
                                  {{0, 1}, {255, 255, 255, 0}, {0, 1}}};
  SDL_RenderGeometry(renderer_, white, triangle, 3, nullptr, 0);
  // SDL queues its drawing commands; without a flush the triangle would sit there until something
  // else sent it.
  SDL_RenderFlush(renderer_);
}

std::string SdlRenderBackend::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

Vec2 SdlRenderBackend::OutputSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlRenderBackend::TargetSize() const {
  if (offscreen_) {
    return {static_cast<float>(offscreenWidth_), static_cast<float>(offscreenHeight_)};
  }
  return HasLogicalSize() ? logicalSize_ : OutputSize();
}

// Measures the window anew, unlike the box that Clear stores for the frame. An output with no size
// gives an empty box, and the scale falls back to 1.
float SdlRenderBackend::OutputScale() const {
  if (offscreen_ || !HasLogicalSize()) return 1.0f;
  LetterboxRect box = Letterbox(OutputSize(), logicalSize_);
  return box.width > 0 ? box.scale : 1.0f;
}

ScreenRect SdlRenderBackend::VisibleArea() const {
  if (offscreen_ || !HasLogicalSize()) return {{0.0f, 0.0f}, TargetSize()};
  return WindowInLogical(OutputSize(), logicalSize_);
}

void SdlRenderBackend::Clear(Rgba color) {
  // A frame starts with a clear: the window's size is taken for the whole frame.
  if (!offscreen_ && HasLogicalSize()) box_ = Letterbox(OutputSize(), logicalSize_);
  if (Keeping()) {
    // A clear starts the frame over: what was drawn before it is hidden anyway.
    frame_.Clear();
    callsSent_ = 0;
    // The output size is part of the record. A frame with nothing but a clear has no vertices to
    // show that the window was resized, and would otherwise pass for unchanged.
    frame_.calls.push_back({.clear = true, .color = color, .output = OutputSize()});
    return;
  }
  ClearNow(color);
}

// Off screen, without a logical size or without a bar colour, one clear covers the whole target.
void SdlRenderBackend::ClearNow(Rgba color) {
  if (offscreen_ || !HasLogicalSize() || !letterbox_) {
    SetDrawColor(renderer_, color);
    SDL_RenderClear(renderer_);
    return;
  }
  // Bars of their own colour, then the screen filled within them.
  SetDrawColor(renderer_, letterbox_->WithAlpha(1.0f));
  SDL_RenderClear(renderer_);
  const Vec2 output = OutputSize();
  const LetterboxRect box = Letterbox(output, logicalSize_);
  const SDL_Rect screen{box.x, box.y, box.width, box.height};
  // Blending is off for the fill, so a colour with alpha below 1 replaces the bar colour instead
  // of mixing with it. It must go back on afterwards, because untextured triangles use this mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SetDrawColor(renderer_, color);
  SDL_RenderFillRect(renderer_, &screen);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Returns the cached SDL texture for the picture, sending pixels again only when its version has
// changed. Gives nullptr for an empty picture or when SDL cannot make the texture, and the caller
// then draws nothing. The cache owns the SDL texture but holds the picture weakly, so it does not
// keep it alive.
SDL_Texture* SdlRenderBackend::Upload(const Texture& texture) {
  auto it = uploaded_.find(texture.Id());
  if (it != uploaded_.end() && it->second.version == texture.Version()) return it->second.texture;

  std::span<const std::uint8_t> pixels = texture.Pixels();
  int w = texture.Width(), h = texture.Height();
  if (w <= 0 || h <= 0) return nullptr;
  // An SDL texture cannot change size, so a resized picture needs a new one. Resetting the
  // iterator sends it through the creation branch below.
  if (it != uploaded_.end() && (it->second.width != w || it->second.height != h)) {
    SDL_DestroyTexture(it->second.texture);
    uploaded_.erase(it);
    it = uploaded_.end();
  }
  if (it == uploaded_.end()) {
    if (uploaded_.size() >= sweepAt_) DropUnused();
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    it = uploaded_.emplace(texture.Id(), Uploaded{texture.weak_from_this(), t, 0, w, h}).first;
  }
  SDL_UpdateTexture(it->second.texture, nullptr, pixels.data(), w * 4);
  it->second.version = texture.Version();
  bool opaque = true;
  // Looks at each fourth byte, the alpha, and stops at the first that is not 255. DrawTriangles
  // uses the answer to turn blending off.
  for (size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
  it->second.opaque = opaque;
  return it->second.texture;
}

void SdlRenderBackend::DropUnused() {
  // The kept frame's calls hold the textures they draw; they go to the renderer first.
  if (!offscreen_) DrawKept();
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (it->second.owner.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
  // The next sweep waits until the cache has doubled, and for at least 64 entries: 50 survivors
  // give 100, 20 give 64. This keeps sweeps rare even when many textures are in use.
  sweepAt_ = std::max<size_t>(64, uploaded_.size() * 2);
}

void SdlRenderBackend::ConvertVertices(std::span<const Vertex> vertices, SDL_Vertex* out) const {
  const float height = TargetSize().y;
  // On a window, target pixels are placed where the letterbox puts the screen, and scaled.
  const bool placed = !offscreen_ && HasLogicalSize();
  const float x0 = placed ? static_cast<float>(box_.x) : 0.0f;
  const float y0 = placed ? static_cast<float>(box_.y) : 0.0f;
  const float scale = placed ? box_.scale : 1.0f;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& s = out[i];
    s.position = {x0 + v.position.x * scale, y0 + (height - v.position.y) * scale};
    s.color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
    s.tex_coord = {v.uv.x, v.uv.y};
  }
}

namespace {

// SDL's software renderer copies two textured triangles that form an upright rectangle as a
// plain copy of the texture's rectangle, whose corners it takes from the rectangle's top left
// and bottom right. That is right for a picture drawn upright or mirrored, but a picture
// turned a quarter comes out mirrored instead. Where a triangle's edge runs straight across or
// up the screen while the texture changes along the other axis, a hair's nudge of the
// triangle's first corner (which the two triangles of a quad share, so it alone moves) keeps
// the pair triangles, drawn as they are.
void KeepTurnedPicturesTriangles(std::span<SDL_Vertex> v, std::span<const int> indices) {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Checks the edges 0-1, 1-2 and 2-0. The break limits a triangle to one nudge, however many of
    // its edges match. For example, an edge from (10, 10) to (10, 50) along which the texture's x
    // goes from 0 to 1 belongs to a turned picture.
    for (size_t e = 0; e < 3; ++e) {
      const SDL_Vertex& p = v[static_cast<size_t>(indices[i + e])];
      const SDL_Vertex& q = v[static_cast<size_t>(indices[i + (e + 1) % 3])];
      if ((p.position.x == q.position.x && p.tex_coord.x != q.tex_coord.x) ||
          (p.position.y == q.position.y && p.tex_coord.y != q.tex_coord.y)) {
        v[static_cast<size_t>(indices[i])].position.x += 1.0f / 256.0f;
        break;
      }
    }
  }
}

}  // namespace

// Works out the texture, the blending and the filtering first, then either records the call or
// sends it. Both paths use the same conversion and the same nudge, so a piece looks alike either
// way.
void SdlRenderBackend::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  // A graphics card's renderer switches programs between textured and untextured triangles
  // (a software GL compiles each one it meets, 5 ms at the first frame and more at exit); a
  // plain white texture keeps every piece on one. SDL's own software renderer fills untextured
  // triangles faster than it copies textured ones, so it keeps them untextured.
  if (!texture && white_) texture = white_.get();
  SDL_Texture* sdlTexture = nullptr;
  bool blend = true;
  if (texture) {
    sdlTexture = Upload(*texture);
    if (!sdlTexture) return;
    if (uploaded_.at(texture->Id()).opaque) {
      // Blending can be skipped only when the picture is opaque and no vertex alpha rounds below
      // 255. A single fading corner turns it back on.
      blend = std::any_of(vertices.begin(), vertices.end(),
                          [](const Vertex& v) { return Channel(v.color.a) != 255; });
    }
  }
  // One upright quad as large on the output as its opaque texture is a copy pixel for pixel,
  // which needs no filtering either (a graphics driver copies it soonest without).
  const bool pixelForPixel = !blend && texture && IsPixelForPixel(*texture, vertices);
  if (Keeping()) {
    // Offsets are taken before the arrays grow: with 8 vertices kept and 4 more coming, the call
    // starts at 8 and the array becomes 12 long. Offsets rather than pointers, since growing may
    // move the storage.
    KeptCall call{.texture = sdlTexture,
                  .textureId = texture ? texture->Id() : 0,
                  .textureVersion = texture ? texture->Version() : 0,
                  .firstVertex = static_cast<std::uint32_t>(frame_.vertices.size()),
                  .vertexCount = static_cast<std::uint32_t>(vertices.size()),
                  .firstIndex = static_cast<std::uint32_t>(frame_.indices.size()),
                  .indexCount = static_cast<std::uint32_t>(indices.size()),
                  .blend = blend,
                  .pixelForPixel = pixelForPixel};
    frame_.vertices.resize(frame_.vertices.size() + vertices.size());
    ConvertVertices(vertices, frame_.vertices.data() + call.firstVertex);
    if (software_ && sdlTexture) {
      KeepTurnedPicturesTriangles({frame_.vertices.data() + call.firstVertex, vertices.size()},
                                  indices);
    }
    // Indices stay relative to the call's own first vertex; DrawKept passes SDL a pointer to that
    // vertex, so nothing is added to them here.
    frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
    frame_.calls.push_back(call);
    return;
  }
  scratch_.resize(vertices.size());
  ConvertVertices(vertices, scratch_.data());
  if (software_ && sdlTexture) KeepTurnedPicturesTriangles(scratch_, indices);
  SetBlending(sdlTexture, blend, pixelForPixel);
  SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(scratch_.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

// Expects the corners in order around the quad, with 0 and 1 on one horizontal edge and 0 and 3 on
// one vertical edge; another order simply gives false. Sizes are compared in output pixels with
// half a pixel of slack: a 256 x 256 texture drawn 128 x 128 at a scale of 2 matches.
bool SdlRenderBackend::IsPixelForPixel(const Texture& texture,
                                       std::span<const Vertex> vertices) const {
  if (vertices.size() != 4) return false;
  if (vertices[0].position.y != vertices[1].position.y ||
      vertices[0].position.x != vertices[3].position.x) {
    return false;
  }
  const float scale = OutputScale();
  const float w = std::fabs(vertices[1].position.x - vertices[0].position.x) * scale;
  const float h = std::fabs(vertices[3].position.y - vertices[0].position.y) * scale;
  return std::fabs(w - static_cast<float>(texture.Width())) < 0.5f &&
         std::fabs(h - static_cast<float>(texture.Height())) < 0.5f;
}

// Blend and scale mode belong to the SDL texture and last from call to call, so both are settled
// before each draw. Untextured pieces have nothing to set.
void SdlRenderBackend::SetBlending(SDL_Texture* texture, bool blend, bool pixelForPixel) {
  if (!texture) return;
  // Textures go from blending to not and back rarely (a backdrop fading in): ask SDL only then.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  const SDL_BlendMode wanted = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (mode != wanted) SDL_SetTextureBlendMode(texture, wanted);
  SDL_ScaleMode scaling = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(texture, &scaling);
  const SDL_ScaleMode wantedScaling = pixelForPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (scaling != wantedScaling) SDL_SetTextureScaleMode(texture, wantedScaling);
}

// A clear is compared by colour and output size, a drawing call by its picture's id and version,
// modes and ranges. The SDL pointer is left out, as id and version already say which pixels are
// meant; vertex contents are compared by the frame.
bool SdlRenderBackend::KeptCall::operator==(const KeptCall& o) const {
  if (clear != o.clear) return false;
  if (clear) {
    return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           color.a == o.color.a && output.x == o.output.x && output.y == o.output.y;
  }
  return textureId == o.textureId && textureVersion == o.textureVersion && blend == o.blend &&
         pixelForPixel == o.pixelForPixel &&
         firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
         firstIndex == o.firstIndex && indexCount == o.indexCount;
}

void SdlRenderBackend::KeptFrame::Clear() {
  calls.clear();
  vertices.clear();
  indices.clear();
}

bool SdlRenderBackend::KeptFrame::operator==(const KeptFrame& o) const {
  // Vertices are plain floats and bytes: the same bytes draw the same pixels.
  return calls == o.calls && indices == o.indices && vertices.size() == o.vertices.size() &&
         std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

// The pending calls are sent before the switch, so nothing recorded is lost. Forgetting the shown
// frame makes the first one after the switch count as new.
void SdlRenderBackend::SetKeepsFrames(bool keeps) {
  if (keeps == keepsFrames_) return;
  DrawKept();
  keepsFrames_ = keeps;
  frame_.Clear();
  shown_.Clear();
  callsSent_ = 0;
  sentEarly_ = false;
  shownKnown_ = false;
}

// Goes on from the first call not yet sent, so it can run several times in a frame without drawing
// anything twice. With nothing recorded it does nothing, so callers need not ask whether frames
// are kept.
void SdlRenderBackend::DrawKept() {
  for (; callsSent_ < frame_.calls.size(); ++callsSent_) {
    const KeptCall& c = frame_.calls[callsSent_];
    if (c.clear) {
      ClearNow(c.color);
      continue;
    }
    SetBlending(c.texture, c.blend, c.pixelForPixel);
    SDL_RenderGeometry(renderer_, c.texture, frame_.vertices.data() + c.firstVertex,
                       static_cast<int>(c.vertexCount), frame_.indices.data() + c.firstIndex,
                       static_cast<int>(c.indexCount));
  }
  // Once something has reached the renderer, the frame can no longer be skipped as unchanged;
  // FinishFrame has to report it as new. Clear leaves this flag set for the same reason.
  if (callsSent_ > 0) sentEarly_ = true;
}

// Returns whether there is a new picture to show. False means the record equals the last one and
// nothing was sent, so what is on the screen still holds. When frames are not kept, the drawing
// has already gone out and the answer is true.
bool SdlRenderBackend::FinishFrame() {
  if (!keepsFrames_) return true;
  bool show = true;
  if (!sentEarly_ && shownKnown_ && frame_ == shown_) {
    show = false;
  } else {
    DrawKept();
  }
  // The finished record becomes the one to compare with next time, and the older one is emptied
  // for reuse, so the arrays keep their storage.
  std::swap(frame_, shown_);
  frame_.Clear();
  callsSent_ = 0;
  sentEarly_ = false;
  shownKnown_ = true;
  return show;
}

Result<Image> SdlRenderBackend::ReadPixels(int channels) {
  if (channels != 3 && channels != 4) {
    return Failure{"pixels are read back with 3 or 4 channels, not " + std::to_string(channels)};
  }
  SDL_Rect rect{0, 0, offscreenWidth_, offscreenHeight_};
  if (!offscreen_) {
    // The letterboxed screen at the output's resolution: SDL reads output pixels, not logical.
    Vec2 output = OutputSize();
    LetterboxRect box = Letterbox(output, HasLogicalSize() ? logicalSize_ : output);
    rect = {box.x, box.y, box.width, box.height};
  }
  if (rect.w <= 0 || rect.h <= 0) return Failure{"the frame to read back is empty"};
  // Recorded calls are not pixels yet, so they are drawn first. This marks the frame as sent
  // early, and FinishFrame will then have it shown even if it matches the last one.
  if (!offscreen_) DrawKept();
  Image image;
  image.width = rect.w;
  image.height = rect.h;
  image.channels = channels;
  image.pixels.assign(static_cast<size_t>(rect.w) * rect.h * channels, 0);
  Uint32 format = channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  // Rows are packed without padding, so a 540 pixel wide RGB picture has rows of 1620 bytes.
  if (SDL_RenderReadPixels(renderer_, &rect, format, image.pixels.data(), rect.w * channels) != 0) {
    return Failure{SdlError("cannot read the drawn pixels back")};
  }
  return image;
}

// Makes a temporary target that EndOffscreen destroys. Targets do not nest. The members are set
// only after SDL has accepted the target, so a failure leaves drawing on the window.
Result<void> SdlRenderBackend::BeginOffscreen(int width, int height) {
  if (offscreen_) return Failure{"an off-screen target is already being drawn"};
  DrawKept();  // into the window, before the target changes
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) return Failure{SdlError("cannot make an off-screen target")};
  if (SDL_SetRenderTarget(renderer_, target) != 0) {
    std::string message = SdlError("cannot draw into an off-screen target");
    SDL_DestroyTexture(target);
    return Failure{message};
  }
  offscreen_ = target;
  offscreenWidth_ = width;
  offscreenHeight_ = height;
  return {};
}

Result<std::unique_ptr<RenderTexture>> SdlRenderBackend::CreateRenderTexture(int width,
                                                                             int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    return Failure{"cannot make a render texture of " + std::to_string(width) + "x" +
                   std::to_string(height) + ": the size must be from 1x1 to 8192x8192"};
  }
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) return Failure{SdlError("cannot make a render texture")};
  // Lets the finished picture be blended where an interface draws it.
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<RenderTexture>(std::make_unique<SdlRenderTexture>(target, width, height));
}

Result<void> SdlRenderBackend::BeginOffscreen(RenderTexture& texture) {
  if (offscreen_) return Failure{"an off-screen target is already being drawn"};
  DrawKept();  // into the window, before the target changes
  SDL_Texture* target = NativeTexture(texture);
  if (!target) return Failure{"the render texture was not made by an SDL drawing backend"};
  if (SDL_SetRenderTarget(renderer_, target) != 0) {
    return Failure{SdlError("cannot draw into the render texture")};
  }
  offscreen_ = target;
  // The texture belongs to its handle; this flag stops EndOffscreen from destroying it.
  offscreenKept_ = true;
  offscreenWidth_ = texture.Width();
  offscreenHeight_ = texture.Height();
  return {};
}

// The checked cast gives nullptr for a render texture of another backend, which BeginOffscreen
// turns into a failure.
SDL_Texture* SdlRenderBackend::NativeTexture(const RenderTexture& texture) {
  const auto* sdl = dynamic_cast<const SdlRenderTexture*>(&texture);
  return sdl ? sdl->Native() : nullptr;
}

// Without an open target it does nothing, so the destructor can call it freely. The renderer goes
// back to the window before a temporary target is destroyed, so that it is not left drawing into a
// freed texture.
void SdlRenderBackend::EndOffscreen() {
  if (!offscreen_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!offscreenKept_) SDL_DestroyTexture(offscreen_);
  offscreen_ = nullptr;
  offscreenKept_ = false;
  offscreenWidth_ = offscreenHeight_ = 0;
}

}  // namespace platform
