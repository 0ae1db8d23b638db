// The browser's fonts: packed into the page's data at known paths (there is no fontconfig).
#include <filesystem>
#include <system_error>

#include "platform/ui/font_files.h"

namespace platform::detail {

FontFiles InterfaceFontFiles() {
  FontFiles f;
  std::error_code ec;
  for (const char* packed : {"/fonts/DejaVuSans-Bold.ttf", "/fonts/DejaVuSans.ttf"}) {
    if (std::filesystem::is_regular_file(packed, ec)) f.bold.push_back(packed);
  }
  if (std::filesystem::is_regular_file("/fonts/DejaVuSans.ttf", ec)) {
    f.plain.push_back("/fonts/DejaVuSans.ttf");
  } else {
    f.error = "no font for the interface: /fonts/DejaVuSans.ttf is not in the page's data";
  }
  return f;
}

}  // namespace platform::detail
