// The preferences store: integers under string keys that outlive the run.
//
// A store lives in one small JSON file, prefs.json, in a folder (for the game, the persistent
// data folder). Every SetInt is on the disk before it returns, through an atomic replace of the
// file, so a crash or a power cut at any moment leaves either the value just set or the one
// before it. A file that cannot be read, or that is not a store, is never fatal: it is moved
// aside under a time-stamped name (prefs.json.damaged-20261223-115500), that is said once on
// stderr, and the store starts empty. Keys are any UTF-8 texts.
//
// Each engine has one store, reached through Preferences::Of(engine). The game's start-up
// installs it (the durable file in the persistent data folder, or an in-memory store for
// batch runs); an engine that was given none keeps its values in memory only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/files/file_layer.h"
#include "platform/files/result.h"

namespace platform {

class Engine;

class Preferences {
 public:
  /// Name of the store's file inside its folder.
  static constexpr const char* kFileName = "prefs.json";

  /// Opens the store kept in `folder`, reading and writing through `files`; a missing file or
  /// folder is an empty store, and the folder is created by the first SetInt. Temporaries that
  /// interrupted writes of an earlier run left in the folder are removed.
  explicit Preferences(std::filesystem::path folder, FileLayer& files = SystemFiles());
  /// A store that keeps its values in memory only: nothing is read or written.
  static Preferences InMemory();
  /// The store in the persistent data folder. When there is no usable folder it says so on
  /// stderr, keeps its values for the run and fails every write (Unsaved).
  static Preferences InDataFolder();
  /// A store whose every write fails with `reason` (a data folder that cannot be used); its
  /// values still hold for the run. It says nothing on stderr: its maker says why.
  static Preferences Unsaved(std::string reason);

  /// Whether a value is stored under `key`.
  bool HasKey(std::string_view key) const;
  /// The value stored under `key`, or `defaultValue` when there is none.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// Stores `value` under `key` and writes the file before returning. When the write fails the
  /// value still holds for this run, the failure is returned and said on stderr (once, until a
  /// write succeeds again). A key that is not valid UTF-8, or a value that would make the file
  /// larger than the reader takes (1 MiB), is refused and nothing changes. Values that another
  /// process wrote to the file since it was read are kept for the keys this store never set.
  Result<void> SetInt(std::string_view key, int value);

  /// The file the store lives in; empty for an in-memory store.
  const std::filesystem::path& FilePath() const { return file_; }

  /// The engine's store: the installed one, else an in-memory store made on first use.
  static Preferences& Of(Engine& engine);
  /// Makes `store` the engine's store (the engine keeps it) and returns it.
  static Preferences& Install(Engine& engine, Preferences store);

 private:
  Preferences() = default;
  void Load();
  Result<void> Save();
  std::map<std::string, int, std::less<>> ValuesToWrite() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  FileLayer* files_ = &SystemFiles();
  std::map<std::string, int, std::less<>> values_;
  // The keys this run set: a write keeps the file's values of all the others.
  std::set<std::string, std::less<>> changed_;
  bool inMemory_ = false;
  std::optional<std::string> unsavedReason_;
  bool tooLarge_ = false;
  // A damaged file that could not be moved aside must not be overwritten: the store then
  // keeps its values in memory for the rest of the run.
  bool leftDamagedFile_ = false;
  bool writeFailureSaid_ = false;
};

/// An in-memory store installed into one engine (a test's); the engine keeps it.
class ScopedPreferences {
 public:
  explicit ScopedPreferences(Engine& engine)
      : store(Preferences::Install(engine, Preferences::InMemory())) {}
  ScopedPreferences(const ScopedPreferences&) = delete;
  ScopedPreferences& operator=(const ScopedPreferences&) = delete;

  /// The installed store.
  Preferences& store;
};

}  // namespace platform
