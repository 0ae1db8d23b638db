// The desktop's fonts: fontconfig's best matches for "sans-serif" (plain and bold), then
// DejaVu Sans.
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/ui/font_files.h"

namespace platform::detail {
namespace {

// The path of fontconfig's best match for a family name, if it names a file.
std::optional<std::string> Match(FcConfig* config, const char* family) {
  std::optional<std::string> path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        std::string found = reinterpret_cast<const char*>(file);
        std::error_code ec;
        if (std::filesystem::is_regular_file(found, ec)) path = found;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return path;
}

}  // namespace

FontFiles InterfaceFontFiles() {
  FontFiles f;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    for (const char* family : {"sans-serif", "DejaVu Sans"}) {
      if (auto path = Match(config, family)) f.plain.push_back(*path);
    }
    for (const char* family : {"sans-serif:bold", "DejaVu Sans:bold"}) {
      if (auto path = Match(config, family)) f.bold.push_back(*path);
    }
    FcConfigDestroy(config);
  }
  // Where Debian puts DejaVu Sans, for a system whose fontconfig knows of no font at all.
  FontFiles known = KnownFontFiles();
  f.plain.insert(f.plain.end(), known.plain.begin(), known.plain.end());
  f.bold.insert(f.bold.end(), known.bold.begin(), known.bold.end());
  if (f.plain.empty()) {
    f.error =
        "no font for the interface: fontconfig matched none for \"sans-serif\" and DejaVu "
        "Sans is missing (install fonts-dejavu-core)";
  }
  return f;
}

FontFiles KnownFontFiles() {
  FontFiles f;
  std::error_code ec;
  const char* plain = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (std::filesystem::is_regular_file(plain, ec)) f.plain.push_back(plain);
  const char* bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (std::filesystem::is_regular_file(bold, ec)) f.bold.push_back(bold);
  if (f.plain.empty()) f.bold.clear();
  f.bold.insert(f.bold.end(), f.plain.begin(), f.plain.end());
  return f;
}

}  // namespace platform::detail
