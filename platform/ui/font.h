// Text as pixels: the interface's font, and lines of text drawn into white RGBA pixels
// (coverage in alpha) to tint when drawing.
//
// On the desktop the font is fontconfig's best match for "sans-serif" (and "sans-serif:bold" for
// bold text); when that fails or cannot be opened, DejaVu Sans (Debian's fonts-dejavu-core). In
// the browser it is DejaVu Sans packed into the page. Fonts are opened once a pixel size and kept
// until CloseFonts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/result.h"

namespace platform {

enum class TextAlign { kLeft, kCenter, kRight };

/// Text drawn into pixels.
struct TextPixels {
  int width = 0;
  int height = 0;
  /// width × height × 4 bytes of RGBA, rows from the top down.
  std::vector<std::uint8_t> rgba;
};

/// The file of the interface's font; the search runs once, and may run first on any thread
/// (the window starts it on a helper, beside its renderer).
[[nodiscard]] Result<std::string> FindInterfaceFont();

/// `text` (UTF-8; lines split at '\n', each aligned as asked) in the interface's font at
/// `pixelSize`, in its bold face when asked (the plain face where there is none). An empty
/// text gives an image of no pixels.
[[nodiscard]] Result<TextPixels> DrawText(std::string_view text, int pixelSize, TextAlign align,
                                          bool bold = false);

/// Opens the font at `pixelSize` (bold or not) and draws `characters` (UTF-8) with it once,
/// throwing the pixels away: texts drawn later at that size find the font open and those
/// glyphs ready. For a helper readying the first frame's texts while the window starts.
void WarmFont(int pixelSize, bool bold, std::string_view characters);

/// Makes the font search use what it found at an earlier start, kept in `file`, while every
/// file it names is still there, and keep what it finds there otherwise. Before the search.
void KeepFontChoiceIn(std::filesystem::path file);
/// When the font files came from the kept file, searches anew and keeps the answer for the
/// next start if it differs (fonts installed or chosen since): for a worker, once the window
/// shows. The fonts in use stay as they are.
void RefreshKeptFontChoice();

/// Closes the fonts opened so far (they open again when next needed).
void CloseFonts();

}  // namespace platform
