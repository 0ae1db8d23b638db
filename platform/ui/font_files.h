// Where the interface's font files are: fontconfig's choice on the desktop, the font packed
// into the page in the browser. Kept apart from the drawing so each build picks its own. What
// a search found can be kept in a file, so the next start need not search (fontconfig takes
// several milliseconds to start).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/result.h"

namespace platform::detail {

/// The font files to try for the interface, best first.
struct FontFiles {
  std::vector<std::string> plain;
  /// For bold text; the plain ones follow, to fall back on.
  std::vector<std::string> bold;
  /// When there are none: why, and what to do.
  std::string error;
  /// Kept with the files: the sizes (pixels; negative for bold) the first frames of the start
  /// that kept them drew text at, which the next start readies first.
  std::vector<int> firstSizes;
};

FontFiles InterfaceFontFiles();
/// The font files found without a search: where the system's packages put the interface's
/// font (DejaVu Sans) by name. None when they are not there.
FontFiles KnownFontFiles();

/// The font files kept in `file` by KeepFontFiles, when it holds at least one plain one and
/// every file it names is still there; none otherwise.
std::optional<FontFiles> KeptFontFiles(const std::filesystem::path& file);
/// Keeps `files` in `file` (a line a file: "plain" or "bold", a tab, the path; a line a first
/// size: "size", a tab, the number).
[[nodiscard]] Result<void> KeepFontFiles(const std::filesystem::path& file, const FontFiles& files);

}  // namespace platform::detail
