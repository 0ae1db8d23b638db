// The browser's fonts: packed into the page's data at known paths (there is no fontconfig).
// Under node the game sees the real file system instead, where Debian keeps the same fonts.
#include <filesystem>
#include <system_error>

#include "platform/ui/font_files.h"

namespace platform::detail {

FontFiles InterfaceFontFiles() {
  FontFiles f;
  std::error_code ec;
  auto add = [&ec](std::vector<std::string>& list, const char* file) {
    if (std::filesystem::is_regular_file(file, ec)) list.push_back(file);
  };
  add(f.plain, "/fonts/DejaVuSans.ttf");
  add(f.plain, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  add(f.bold, "/fonts/DejaVuSans-Bold.ttf");
  add(f.bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  f.bold.insert(f.bold.end(), f.plain.begin(), f.plain.end());
  if (f.plain.empty()) {
    f.error = "no font for the interface: /fonts/DejaVuSans.ttf is not in the page's data";
  }
  return f;
}

FontFiles KnownFontFiles() {
  return InterfaceFontFiles();  // the page's own font: nothing to search for
}

}  // namespace platform::detail
