// Text resources of the game, found by name below one root folder.
//
// A resource name is a path below the root, with "/" between folders and no extension:
// "Levels/3" is the file Levels/3.json (or, failing that, Levels/3.txt) below the root. The
// process's root is the folder given with --resources (SetResourceRoot) when there is one,
// else the folder that the program's build names for an installed program (below the prefix,
// PLATFORM_INSTALLED_RESOURCES) or, in a development build, in the source tree
// (PLATFORM_DEVELOPMENT_RESOURCES), whichever is there first, else the Resources folder beside
// the executable; it is fixed by the first set or read and never changes after, so every thread
// sees the same. An engine may read from a root of its own (a tool's project, a test's folder).
// Names that would leave the root (absolute, or with "." or ".." parts) are refused. Every
// failure names the resource and the files it looked for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/result.h"

namespace platform {

class Engine;

/// Makes `root` the process's resource folder (the --resources option; an empty path is the
/// default root). Only before the root is first set or read: later it fails and nothing
/// changes.
[[nodiscard]] Result<void> SetResourceRoot(const std::filesystem::path& root);

/// The process's resource folder; the first call without a SetResourceRoot fixes the default.
std::filesystem::path ResourceRoot();

/// Makes `root` the folder that `engine` reads resources from (its own, in place of the
/// process's); an empty path goes back to the process's.
void SetResourceRoot(Engine& engine, const std::filesystem::path& root);
/// The folder that `engine` reads resources from: its own, else the process's.
std::filesystem::path ResourceRoot(const Engine& engine);

/// The largest resource text that LoadText reads unless its caller names a smaller limit.
inline constexpr ReadLimit kResourceTextLimit{"a resource text", std::size_t{16} << 20};

/// The text of the resource `name` ("Levels/3"), byte for byte; a file that is not a regular
/// file or that holds more than `limit` is refused before it is read.
[[nodiscard]] Result<std::string> LoadText(std::string_view name,
                                           ReadLimit limit = kResourceTextLimit);
/// The same below `root` instead of ResourceRoot().
[[nodiscard]] Result<std::string> LoadText(std::string_view name, const std::filesystem::path& root,
                                           ReadLimit limit = kResourceTextLimit);

/// The names of every resource below `folder` ("Levels"), subfolders included, as full names
/// ("Levels/1", "Levels/2", ..., "Levels/10") in natural order: runs of digits compare by
/// their number. An empty folder name lists the whole root.
[[nodiscard]] Result<std::vector<std::string>> ListFolder(std::string_view folder);
/// The same below `root` instead of ResourceRoot() (a tool that works on another project's
/// resources).
[[nodiscard]] Result<std::vector<std::string>> ListFolder(std::string_view folder,
                                                          const std::filesystem::path& root);

}  // namespace platform
