#include "platform/prefs/preferences.h"

#include "platform/core/engine.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/files/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The store holds a handful of numbers; anything much bigger is not a store.
constexpr ReadLimit kFileLimit{"a preferences file", std::size_t{1} << 20};

void Say(const std::string& message) {
  std::fprintf(stderr, "warning: %s\n", message.c_str());
}

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// The values of a file's text, or why the text is not a store.
Result<std::map<std::string, int, std::less<>>> ParseStore(const std::string& text) {
  Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return Failure{"it is not valid JSON"};
  if (!json.is_object()) return Failure{"it is not a JSON object"};
  std::map<std::string, int, std::less<>> values;
  for (const auto& [key, value] : json.items()) {
    // Unsigned first: the library counts those as integers too, and a large one would wrap.
    bool fits = value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= INT_MAX
                    : value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
                          value.get<std::int64_t>() <= INT_MAX;
    if (!fits) return Failure{"the value of " + Excerpt(key) + " is not a 32-bit integer"};
    values.emplace(key, value.get<int>());
  }
  return values;
}

// Nothing is at `path`: neither it nor (ENOTDIR) a folder on its way exists.
bool IsMissing(FileLayer& files, const fs::path& path) {
  struct stat info {};
  return files.Lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// prefs.json.damaged-20261223-115500, with -2, -3... when that name is taken already.
fs::path DamagedPathFor(FileLayer& files, const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path base = file;
  base += std::string(".damaged-") + stamp;
  fs::path candidate = base;
  // Bounded: a folder that answers no question about its names must not hang the start.
  for (int n = 2; n < 1000 && !IsMissing(files, candidate); ++n) {
    candidate = base;
    candidate += "-" + std::to_string(n);
  }
  return candidate;
}

bool IsValidUtf8(std::string_view key) {
  try {
    (void)Json(std::string(key)).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace

Preferences::Preferences(fs::path folder, FileLayer& files)
    : folder_(std::move(folder)), file_(folder_ / kFileName), files_(&files) {
  Load();
}

Preferences Preferences::InMemory() {
  Preferences store;
  store.inMemory_ = true;
  return store;
}

Preferences Preferences::InDataFolder() {
  Result<fs::path> folder = PersistentDataFolder();
  if (folder) return Preferences(folder.Value());
  Say(folder.Error() + "; settings will not be saved this run.");
  return Unsaved(folder.Error());
}

Preferences Preferences::Unsaved(std::string reason) {
  Preferences store;
  store.unsavedReason_ = std::move(reason);
  store.writeFailureSaid_ = true;  // its maker says why, once
  return store;
}

void Preferences::Load() {
  // Writes that a kill or a power cut interrupted leave their temporaries; the file itself
  // is whole either way.
  RemoveStaleTemporaries(file_, *files_);
  if (IsMissing(*files_, file_)) return;  // first run: an empty store

  std::string reason;
  if (auto text = ReadTextFile(file_, kFileLimit, *files_); !text) {
    reason = text.Error();
  } else if (auto values = ParseStore(text.Value()); !values) {
    reason = values.Error();
  } else {
    values_ = std::move(values).Value();
    return;
  }

  // Keep the damaged file for whoever wants to look at it, and start over beside it.
  fs::path aside = DamagedPathFor(*files_, file_);
  if (files_->Rename(file_.c_str(), aside.c_str()) != 0) {
    const int error = errno;
    leftDamagedFile_ = true;
    Say("the preferences file " + Quoted(file_) + " is damaged (" + reason +
        ") and could not be moved aside (" + std::strerror(error) +
        "); it is left untouched, the game starts with default settings and will not save them "
        "this run.");
    return;
  }
  Say("the preferences file " + Quoted(file_) + " is damaged (" + reason + "); it was moved to " +
      Quoted(aside) + " and the game starts with default settings.");
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

Result<void> Preferences::SetInt(std::string_view key, int value) {
  if (!IsValidUtf8(key)) return Failure{"preferences key is not valid UTF-8; nothing was stored"};
  auto it = values_.find(key);
  std::optional<int> before;
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), value).first;
  } else {
    before = it->second;
    it->second = value;
  }
  const bool changedBefore = changed_.count(it->first) != 0;
  changed_.insert(it->first);
  Result<void> saved = Save();
  if (!saved && tooLarge_) {
    // What the reader would refuse is not kept even for the run: the store stays writable.
    if (!changedBefore) changed_.erase(changed_.find(key));
    if (before) {
      it->second = *before;
    } else {
      values_.erase(it);
    }
  }
  return saved;
}

std::map<std::string, int, std::less<>> Preferences::ValuesToWrite() const {
  // Another game on the same folder may have written since this one read the file: its values
  // of the keys this run did not change are kept, this run's changes go over them. A file that
  // is gone or no longer a store gives nothing to keep.
  std::map<std::string, int, std::less<>> merged = values_;
  if (IsMissing(*files_, file_)) return merged;
  auto text = ReadTextFile(file_, kFileLimit, *files_);
  if (!text) return merged;
  auto onDisk = ParseStore(text.Value());
  if (!onDisk) return merged;
  merged = std::move(onDisk).Value();
  for (const std::string& key : changed_) merged[key] = values_.find(key)->second;
  return merged;
}

Result<void> Preferences::Save() {
  tooLarge_ = false;
  if (inMemory_) return {};
  if (unsavedReason_) return Failure{"settings are not saved this run: " + *unsavedReason_};
  if (leftDamagedFile_) {
    return Failure{"settings are not saved this run: the damaged preferences file " +
                   Quoted(file_) + " is in the way and could not be moved aside"};
  }
  Result<void> written = MakeFoldersDurably(folder_, *files_);
  if (written) {
    Json json = Json::object();
    for (const auto& [key, value] : ValuesToWrite()) json[key] = value;
    const std::string text = json.dump(2) + "\n";
    if (text.size() > kFileLimit.maxBytes) {
      tooLarge_ = true;
      written = Failure{"the settings would take " + std::to_string(text.size()) +
                        " bytes, more than " + std::string(kFileLimit.kind) + " may hold (" +
                        SizeText(kFileLimit.maxBytes) + "); the file was left as it was"};
    } else {
      written = WriteFileAtomically(file_, text, *files_);
    }
  }
  if (written) {
    writeFailureSaid_ = false;
  } else if (!writeFailureSaid_) {
    writeFailureSaid_ = true;
    Say("settings could not be saved: " + written.Error());
  }
  return written;
}

Preferences& Preferences::Of(Engine& engine) {
  if (auto* store = engine.FindService<Preferences>()) return *store;
  return Install(engine, InMemory());
}

Preferences& Preferences::Install(Engine& engine, Preferences store) {
  return engine.SetService(std::make_shared<Preferences>(std::move(store)));
}

}  // namespace platform
