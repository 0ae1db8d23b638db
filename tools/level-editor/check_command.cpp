#include "tools/level-editor/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "game/level/level_data.h"
#include "game/level/level_json.h"

namespace {

// The file's bytes, at most kMaxLevelTextBytes + 1 of them (enough to tell a text too long),
// or why they cannot be had.
platform::Result<std::string> ReadFile(const std::string& path) {
  using R = platform::Result<std::string>;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return platform::Failure{std::string("cannot read: ") + std::strerror(errno)};
  std::string text(kMaxLevelTextBytes + 1, '\0');
  std::size_t got = std::fread(text.data(), 1, text.size(), file.get());
  if (std::ferror(file.get()))
    return platform::Failure{std::string("cannot read: ") + std::strerror(errno)};
  text.resize(got);
  return R(std::move(text));
}

// The written text of the level in `path`, or the reason it is not a level.
platform::Result<std::string> CheckFile(const std::string& path) {
  platform::Result<std::string> text = ReadFile(path);
  if (!text) return text;
  if (text.value().size() > kMaxLevelTextBytes) {
    return platform::Failure{"larger than 1 MiB; a level text is at most 1 MiB"};
  }
  platform::Result<LevelData> level = ReadLevel(text.value());
  if (!level) return platform::Failure{level.error()};
  if (std::optional<std::string> fault = CheckLevel(level.value()))
    return platform::Failure{*fault};
  return WriteLevel(level.value());
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& path : files) {
    platform::Result<std::string> written = CheckFile(path);
    if (written) {
      out << written.value() << '\n';
    } else {
      err << path << ": " << written.error() << '\n';
      status = 1;
    }
  }
  out.flush();
  return status;
}
