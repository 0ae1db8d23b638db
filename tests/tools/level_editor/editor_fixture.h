// A project folder of its own for each test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace Zendrix::editor {

struct ScopedProject {
  std::filesystem::path path;

  ScopedProject() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bantovelle-editor-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScopedProject() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  ScopedProject(const ScopedProject&) = delete;
  ScopedProject& operator=(const ScopedProject&) = delete;
};

}  // namespace Zendrix::editor
