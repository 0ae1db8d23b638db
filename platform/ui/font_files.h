// Where the interface's font files are: fontconfig's choice on the desktop, the font packed
// into the page in the browser. Kept apart from the drawing so each build picks its own.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

/// The font files to try for the interface, best first.
struct FontFiles {
  std::vector<std::string> plain;
  /// For bold text; the plain ones follow, to fall back on.
  std::vector<std::string> bold;
  /// When there are none: why, and what to do.
  std::string error;
};

FontFiles InterfaceFontFiles();

}  // namespace platform::detail
