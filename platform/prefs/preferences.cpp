#include "platform/prefs/preferences.h"

#include "platform/core/engine.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/files/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The store holds a handful of numbers; anything much bigger is not a store.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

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
    if (!fits) return Failure{"the value of \"" + key + "\" is not a 32-bit integer"};
    values.emplace(key, value.get<int>());
  }
  return values;
}

// prefs.json.damaged-20261223-115500, with -2, -3... when that name is taken already.
fs::path DamagedPathFor(const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path base = file;
  base += std::string(".damaged-") + stamp;
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found; ++n) {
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

Preferences::Preferences(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {
  Load();
}

Preferences Preferences::InMemory() {
  Preferences store;
  store.inMemory_ = true;
  return store;
}

Preferences Preferences::InDataFolder() {
  Result<fs::path> folder = PersistentDataFolder();
  if (folder) return Preferences(folder.value());
  Say(folder.error() + "; settings will not be saved this run.");
  return InMemory();
}

void Preferences::Load() {
  std::error_code ec;
  auto status = fs::symlink_status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;  // first run: an empty store

  std::string reason;
  auto size = fs::file_size(file_, ec);
  if (!ec && size > kMaxFileBytes) {
    reason = "it is " + std::to_string(size) + " bytes long";
  } else if (auto text = ReadTextFile(file_); !text) {
    reason = text.error();
  } else if (auto values = ParseStore(text.value()); !values) {
    reason = values.error();
  } else {
    values_ = std::move(values).value();
    return;
  }

  // Keep the damaged file for whoever wants to look at it, and start over beside it.
  fs::path aside = DamagedPathFor(file_);
  fs::rename(file_, aside, ec);
  if (ec) {
    leftDamagedFile_ = true;
    Say("the preferences file " + Quoted(file_) + " is damaged (" + reason +
        ") and could not be moved aside (" + ec.message() +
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
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  return Save();
}

Result<void> Preferences::Save() {
  if (inMemory_) return {};
  if (leftDamagedFile_) {
    return Failure{"settings are not saved this run: the damaged preferences file " +
                   Quoted(file_) + " is in the way and could not be moved aside"};
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  Json json = Json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  Result<void> written = WriteFileAtomically(file_, json.dump(2) + "\n");
  if (written) {
    writeFailureSaid_ = false;
  } else if (!writeFailureSaid_) {
    writeFailureSaid_ = true;
    Say("settings could not be saved: " + written.error());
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
