// Reading back what the engine draws: the frame just drawn, or the scene rendered once into an
// off-screen target. Both fail with a message when nothing draws (a headless run).
//
//   Routine CRTakeScreenshot() {
//     co_await EndOfFrame{};
//     if (auto frame = ReadBackFrame(engine)) { auto png = EncodeImagePng(frame.Value()); ... }
//   }
#pragma once

#include "platform/core/engine.h"
#include "platform/files/result.h"
#include "platform/image/image.h"
#include "platform/math/math.h"

namespace platform {

/// The frame drawn in this frame, as RGB (3 channels) or RGBA (4): the letterboxed screen at
/// the window's own resolution. Call it after drawing (a routine at the end of the frame).
[[nodiscard]] Result<Image> ReadBackFrame(Engine& engine, int channels = 3);

/// The scene as it stands with its interface (unless not `withInterface`), as the window would
/// draw it on a `background`,
/// rendered by a drawing backend of its own into a width × height target and read back as RGB
/// (3 channels) or RGBA (4): a picture of the frame where nothing draws (a headless run).
/// Needs no display.
[[nodiscard]] Result<Image> RenderDetached(Engine& engine, int width, int height, Rgba background,
                                           int channels = 3, bool withInterface = true);

/// The scene as it stands, rendered through the main camera into a width × height target and
/// read back as RGBA; the camera's height fills the target. The user interface is left out
/// unless `withInterface`.
[[nodiscard]] Result<Image> RenderOffscreen(Engine& engine, int width, int height,
                                            bool withInterface = false);

}  // namespace platform
