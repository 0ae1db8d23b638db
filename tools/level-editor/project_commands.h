// The editor's commands on a project's levels: `count`, `create`, `is-empty N`, `screenshot N`
// and `screenshot-all`. Each prints its answer on standard output and its failure, naming the
// file and the cause, on standard error, and returns the exit status: 0 done, 1 failed.
#pragma once

#include <filesystem>
#include <ostream>

namespace Zendrix::editor {

/// Prints the number of levels.
int RunCount(const std::filesystem::path& project, std::ostream& out, std::ostream& err);
/// Creates the next new level's empty file and prints its number.
int RunCreate(const std::filesystem::path& project, std::ostream& out, std::ostream& err);
/// Prints `true` when level `level`'s file holds nothing but white space, else `false`.
int RunIsEmpty(const std::filesystem::path& project, int level, std::ostream& out,
               std::ostream& err);
/// Renders level `level` off screen and writes its screenshot; prints the screenshot's path.
int RunScreenshot(const std::filesystem::path& project, int level, std::ostream& out,
                  std::ostream& err);
/// Writes the screenshot of every level that holds a layout; prints each path. Empty (new)
/// levels are skipped with a note; a level that cannot be read makes the status 1.
int RunScreenshotAll(const std::filesystem::path& project, std::ostream& out, std::ostream& err);

}  // namespace Zendrix::editor
