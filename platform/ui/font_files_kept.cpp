#include <charconv>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/files/files.h"
#include "platform/ui/font_files.h"

namespace platform::detail {
namespace {
// A few lines of paths; a larger file is not one of ours.
constexpr std::size_t kLargestFile = 64u << 10;
}  // namespace

std::optional<FontFiles> KeptFontFiles(const std::filesystem::path& file) {
  auto text = ReadTextFile(file, {"a file of the interface's fonts", kLargestFile});
  if (!text) return std::nullopt;  // none yet, or unreadable: search
  std::error_code ec;
  FontFiles kept;
  std::istringstream lines(text.Value());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    const std::string kind = line.substr(0, tab), path = line.substr(tab + 1);
    if (kind == "size") {
      int size = 0;
      const auto [end, error] = std::from_chars(path.data(), path.data() + path.size(), size);
      if (error != std::errc{} || end != path.data() + path.size() || size == 0 || size < -1024 ||
          size > 1024) {
        return std::nullopt;
      }
      kept.firstSizes.push_back(size);
      continue;
    }
    if ((kind != "plain" && kind != "bold") || !std::filesystem::is_regular_file(path, ec)) {
      return std::nullopt;  // not ours, or a font gone since: search again
    }
    (kind == "plain" ? kept.plain : kept.bold).push_back(path);
  }
  if (kept.plain.empty()) return std::nullopt;
  return kept;
}

Result<void> KeepFontFiles(const std::filesystem::path& file, const FontFiles& files) {
  std::string text;
  // A path with a line break in it cannot be kept; the search finds it again next time.
  for (const std::string& p : files.plain) {
    if (p.find('\n') == std::string::npos) text += "plain\t" + p + "\n";
  }
  for (const std::string& p : files.bold) {
    if (p.find('\n') == std::string::npos) text += "bold\t" + p + "\n";
  }
  for (int size : files.firstSizes) text += "size\t" + std::to_string(size) + "\n";
  return WriteFileAtomically(file, text);
}

}  // namespace platform::detail
