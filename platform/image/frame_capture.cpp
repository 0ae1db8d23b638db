/*
 * Produces images of what the engine draws. Reading back a frame and rendering offscreen both
 * borrow the engine's own render system and fail when it has none. The detached route builds a
 * software backend, render system and interface for a single picture, so it needs no render system
 * in the engine.
 */
#include "platform/image/frame_capture.h"

#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {
Failure NothingDraws() {
  return Failure{"there is no picture to read back: nothing is drawn in a headless run"};
}
}  // namespace

Result<Image> ReadBackFrame(Engine& engine, int channels) {
  RenderSystem* render = RenderSystem::Of(engine);
  if (!render) return NothingDraws();
  return render->ReadFrame(channels);
}

Result<Image> RenderDetached(Engine& engine, int width, int height, Rgba background, int channels) {
  auto backend = SdlRenderBackend::CreateSoftware(
      width, height, {static_cast<float>(width), static_cast<float>(height)});
  if (!backend) return Failure{backend.Error()};
  RenderSystem render(*backend.Value());
  render.SetClearColor(background);
  // The interface draws as the window's does; the system is never attached, so it takes no
  // input from the engine.
  UiSystem ui;
  render.AddOverlay(&ui);
  Result<Image> rgba = render.RenderOffscreen(engine, width, height, /*withOverlays=*/true);
  // `ui` is destroyed before `render`, so it is taken off first to leave no pointer to a dead
  // overlay.
  render.RemoveOverlay(&ui);
  // A failure passes through unchanged; any channel count other than 4 gives three channels.
  if (!rgba || channels == 4) return rgba;
  Image rgb{rgba.Value().width, rgba.Value().height, 3, {}};
  const std::vector<std::uint8_t>& px = rgba.Value().pixels;
  rgb.pixels.resize(px.size() / 4 * 3);
  // Drops every fourth byte: the third pixel is read from bytes 8 to 10 and written to 6 to 8.
  for (size_t i = 0, j = 0; i < px.size(); i += 4, j += 3) {
    rgb.pixels[j] = px[i];
    rgb.pixels[j + 1] = px[i + 1];
    rgb.pixels[j + 2] = px[i + 2];
  }
  return rgb;
}

Result<Image> RenderOffscreen(Engine& engine, int width, int height, bool withInterface) {
  RenderSystem* render = RenderSystem::Of(engine);
  if (!render) return NothingDraws();
  return render->RenderOffscreen(engine, width, height, withInterface);
}

}  // namespace platform
