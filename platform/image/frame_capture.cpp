#include "platform/image/frame_capture.h"

#include "platform/render/render_system.h"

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

Result<Image> RenderOffscreen(Engine& engine, int width, int height, bool withInterface) {
  RenderSystem* render = RenderSystem::Of(engine);
  if (!render) return NothingDraws();
  return render->RenderOffscreen(engine, width, height, withInterface);
}

}  // namespace platform
