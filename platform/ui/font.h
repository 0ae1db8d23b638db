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
#include <utility>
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
/// `pixelSize`, in its bold face when asked (the plain face where there is none). A
/// `wrapWidth` above 0 also breaks lines at spaces to keep them within that many pixels. An
/// empty text gives an image of no pixels.
[[nodiscard]] Result<TextPixels> DrawText(std::string_view text, int pixelSize, TextAlign align,
                                          bool bold = false, int wrapWidth = 0);

/// Opens the font at `pixelSize` (bold or not) and draws `characters` (UTF-8) with it once,
/// throwing the pixels away: texts drawn later at that size find the font open and those
/// glyphs ready. For a helper readying the first frame's texts while the window starts.
void WarmFont(int pixelSize, bool bold, std::string_view characters);

/// Makes the font search use what an earlier start kept in `file` while every file it names is
/// still there (RefreshKeptFontChoice keeps it). Before the search.
void KeepFontChoiceIn(std::filesystem::path file);
/// Makes the font search take the interface font's files where the system's packages put them
/// when nothing is kept, and search only when they are not there: for a run that draws at
/// most a picture, where fontconfig's start would be most of the text's cost. Before the search.
void FindFontWithoutSearch();
/// Keeps, for the next start, the font files in use and the sizes drawn by now (the first
/// frames'), searching anew when the files came from the kept file (fonts may have been
/// installed or chosen since): for a worker, once the window shows. The fonts in use stay.
void RefreshKeptFontChoice();
/// The sizes (pixels, bold or not) the first frames of the start that kept the font choice
/// drew text at, in order; none when nothing is kept. A helper readies these first.
std::vector<std::pair<int, bool>> KeptFirstFontSizes();

/// Closes the fonts opened so far (they open again when next needed).
void CloseFonts();

}  // namespace platform
