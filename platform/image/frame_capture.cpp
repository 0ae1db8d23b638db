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

Result<Image> RenderDetached(Engine& engine, int width, int height, Rgba background, int channels,
                             bool withInterface) {
  auto backend = SdlRenderBackend::CreateSoftware(
      width, height, {static_cast<float>(width), static_cast<float>(height)});
  if (!backend) return Failure{backend.Error()};
  RenderSystem render(*backend.Value());
  render.SetClearColor(background);
  // The interface draws as the window's does; the system is never attached, so it takes no
  // input from the engine. The frame is drawn straight onto the backend's own surface, which
  // has the picture's size, and read back in the channels asked for: no second target and no
  // copy of the pixels.
  UiSystem ui;
  if (withInterface) render.AddOverlay(&ui);
  render.OnDraw(engine);
  Result<Image> picture = render.ReadFrame(channels);
  if (withInterface) render.RemoveOverlay(&ui);
  return picture;
}

Result<Image> RenderOffscreen(Engine& engine, int width, int height, bool withInterface) {
  RenderSystem* render = RenderSystem::Of(engine);
  if (!render) return NothingDraws();
  return render->RenderOffscreen(engine, width, height, withInterface);
}

}  // namespace platform
