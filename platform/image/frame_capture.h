// Reading back what the engine draws: the frame just drawn, or the scene rendered once into an
// off-screen target. Both fail with a message when nothing draws (a headless run).
//
//   Routine CRTakeScreenshot() {
//     co_await EndOfFrame{};
//     if (auto frame = ReadBackFrame(engine)) { auto png = EncodeImagePng(frame.value()); ... }
//   }
#pragma once

#include "platform/core/engine.h"
#include "platform/files/result.h"
#include "platform/image/image.h"

namespace platform {

/// The frame drawn in this frame, as RGB (3 channels) or RGBA (4): the letterboxed screen at
/// the window's own resolution. Call it after drawing (a routine at the end of the frame).
[[nodiscard]] Result<Image> ReadBackFrame(Engine& engine, int channels = 3);

/// The scene as it stands, rendered through the main camera into a width × height target and
/// read back as RGBA; the camera's height fills the target. The user interface is left out
/// unless `withInterface`.
[[nodiscard]] Result<Image> RenderOffscreen(Engine& engine, int width, int height,
                                            bool withInterface = false);

}  // namespace platform
