/*
 * Finds the resource folder and reads or lists the resources in it by names without extension. The
 * process has one root, fixed by whichever comes first, setting it or asking for it; an engine may
 * have its own, which is used instead. Loading and listing both check the name first and report
 * trouble as a failure that quotes it. Listing gives back names that loading takes as they are.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/files/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The order in which a resource's file is looked for.
constexpr const char* kExtensions[] = {".json", ".txt"};

// The process's root: written once, under the once flag, then only read.
struct ProcessRoot {
  std::once_flag fixed;
  fs::path root;
};
ProcessRoot g_root;

// An engine's own root (a service of the engine); empty for the process's.
struct EngineRoot {
  fs::path root;
};

fs::path Absolute(const fs::path& root) {
  std::error_code ec;
  // Made absolute so that a later change of working directory does not move the root; if that
  // fails, the path stays as given.
  fs::path absolute = fs::absolute(root, ec);
  return ec ? root : absolute;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

fs::path DefaultRoot() {
#ifdef PLATFORM_INSTALLED_RESOURCES
  // An installed program (PREFIX/bin/NAME) reads the folder below PREFIX that its build names.
  if (auto exe = ExecutableFolder()) {
    std::error_code ec;
    fs::path installed = exe.Value().parent_path() / PLATFORM_INSTALLED_RESOURCES;
    if (fs::is_directory(installed, ec)) return installed;
  }
#endif
#ifdef PLATFORM_DEVELOPMENT_RESOURCES
  // A development build reads the levels straight from the source tree, so edits show at once;
  // the program's build names the folder.
  std::error_code ec;
  fs::path source = PLATFORM_DEVELOPMENT_RESOURCES;
  if (fs::is_directory(source, ec)) return source;
#endif
  // Not tested for existence; LoadText mentions a folder that is not there when a load fails.
  if (auto exe = ExecutableFolder()) return exe.Value() / "Resources";
  return fs::path("Resources");
}

// Why `name` is not an acceptable resource or folder name, or nothing when it is.
std::optional<std::string> CheckName(std::string_view name, bool folder) {
  // An empty folder name is allowed and means the root itself.
  if (name.empty() && !folder) return "the name is empty";
  if (name.starts_with('/')) return "resource names are relative to the resource folder";
  if (name.find('\\') != std::string_view::npos) return "resource names separate folders with /";
  if (name.find('\0') != std::string_view::npos) return "the name holds a NUL byte";
  std::string_view rest = name;
  if (folder && rest.ends_with('/')) rest.remove_suffix(1);
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty()) return "the name has an empty folder part";
    // Otherwise Levels/../../x would lead out of the resource folder.
    if (part == "." || part == "..") return "resource names may not contain . or .. parts";
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Levels/ leaves nothing after its slash, and the loop would end and accept it as a file.
    if (slash != std::string_view::npos && rest.empty() && !folder) {
      return "the name ends with /";
    }
  }
  return std::nullopt;
}

// a < b with runs of digits compared by their value: "Levels/2" before "Levels/10".
bool NaturalLess(std::string_view a, std::string_view b) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && isDigit(a[ei])) ++ei;
      while (ej < b.size() && isDigit(b[ej])) ++ej;
      std::string_view da = a.substr(i, ei - i), db = b.substr(j, ej - j);
      // Zeros in front are dropped, then the longer run is the larger number, so runs of any
      // length compare without overflow: 10 beats 9 by length. A run of zeros alone becomes empty
      // and sorts below 1.
      std::string_view va = da.substr(std::min(da.find_first_not_of('0'), da.size()));
      std::string_view vb = db.substr(std::min(db.find_first_not_of('0'), db.size()));
      if (va.size() != vb.size()) return va.size() < vb.size();
      if (va != vb) return va < vb;
      if (da.size() != db.size()) return da.size() < db.size();  // "7" before "007"
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // At least one text has run out: the one with less left comes first, and equal texts give false,
  // as std::sort needs.
  return a.size() - i < b.size() - j;
}

std::optional<std::string> ResourceNameOf(const fs::path& relative) {
  std::string ext = relative.extension().string();
  if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) == std::end(kExtensions)) {
    return std::nullopt;
  }
  fs::path stem = relative;
  // Only the last extension goes: Levels/3.v2.json becomes Levels/3.v2.
  stem.replace_extension();
  return stem.generic_string();
}

}  // namespace

Result<void> SetResourceRoot(const fs::path& root) {
  bool set = false;
  // The lambda runs only if the root is not fixed yet; otherwise `set` stays false and the call
  // fails, even for the same folder.
  std::call_once(g_root.fixed, [&] {
    g_root.root = root.empty() ? DefaultRoot() : Absolute(root);
    set = true;
  });
  if (!set) {
    return Failure{"the resource folder cannot change once it is in use (it is " +
                   Quoted(g_root.root.string()) + ")"};
  }
  return {};
}

fs::path ResourceRoot() {
  // If no root was set, asking fixes the default here, and a later SetResourceRoot for the process
  // fails.
  std::call_once(g_root.fixed, [] { g_root.root = DefaultRoot(); });
  return g_root.root;
}

void SetResourceRoot(Engine& engine, const fs::path& root) {
  // Unlike the process's root this may change again; an empty path goes back to the process's.
  engine.Service<EngineRoot>().root = root.empty() ? fs::path() : Absolute(root);
}

fs::path ResourceRoot(const Engine& engine) {
  const auto* own = engine.FindService<EngineRoot>();
  return own && !own->root.empty() ? own->root : ResourceRoot();
}

Result<std::string> LoadText(std::string_view name, ReadLimit limit) {
  return LoadText(name, ResourceRoot(), limit);
}

Result<std::string> LoadText(std::string_view name, const fs::path& root, ReadLimit limit) {
  if (auto problem = CheckName(name, /*folder=*/false)) {
    return Failure{"cannot load resource " + Quoted(name) + ": " + *problem};
  }
  std::string tried;
  for (const char* ext : kExtensions) {
    // Added as text, because replace_extension would turn level.1 into level.json.
    fs::path file = root / (std::string(name) + ext);
    std::error_code ec;
    if (fs::exists(file, ec)) {
      Result<std::string> text = ReadTextFile(file, limit);
      // A file that exists but cannot be read ends the search; the .txt beside a bad .json is not
      // tried.
      if (!text) return Failure{"cannot load resource " + Quoted(name) + ": " + text.Error()};
      return text;
    }
    tried += (tried.empty() ? "" : " or ") + Quoted(file.string());
  }
  std::string hint;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    hint = " (the resource folder " + Quoted(root.string()) +
           " does not exist; name one with --resources)";
  }
  return Failure{"resource " + Quoted(name) + " not found: no file " + tried + hint};
}

Result<std::vector<std::string>> ListFolder(std::string_view folder) {
  return ListFolder(folder, ResourceRoot());
}

Result<std::vector<std::string>> ListFolder(std::string_view folder, const fs::path& root) {
  if (auto problem = CheckName(folder, /*folder=*/true)) {
    return Failure{"cannot list resource folder " + Quoted(folder) + ": " + *problem};
  }
  const fs::path dir = root / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    return Failure{"resource folder " + Quoted(folder) + " not found: " + Quoted(dir.string()) +
                   " is not a folder"};
  }

  std::vector<std::string> names;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  // increment(ec) stores an error instead of throwing; the loop then ends and the check below
  // turns it into a failure, not a partial list.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code entryError;
    // Hidden files and folders (editor backups, temporary files) are not resources.
    if (entry.path().filename().string().starts_with('.')) {
      // The continue alone would skip the folder's own entry but still walk into it.
      if (entry.is_directory(entryError)) it.disable_recursion_pending();
      continue;
    }
    // A dangling link or an entry that vanished is skipped, not a failure of the listing.
    if (!entry.is_regular_file(entryError)) continue;
    // Relative to the root, not to the listed folder: listing Levels gives Levels/3, which
    // LoadText takes.
    if (auto name = ResourceNameOf(entry.path().lexically_relative(root))) {
      names.push_back(std::move(*name));
    }
  }
  if (ec) {
    return Failure{"cannot list resource folder " + Quoted(folder) + " (" + Quoted(dir.string()) +
                   "): " + ec.message()};
  }
  // unique removes only neighbours; NaturalLess ties only identical names, so sorting puts those
  // side by side.
  std::sort(names.begin(), names.end(), NaturalLess);
  // Levels/3.json and Levels/3.txt are one resource.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace platform
