#include "platform/links/link_opener.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/engine.h"

namespace platform {
namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

// The engine's opener (a service of the engine).
struct LinkOpenerSlot {
  // Null selects `fallback`.
  LinkOpener* installed = nullptr;
  RecordingLinkOpener fallback;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return std::tolower(static_cast<unsigned char>(t)) == p;
         });
}

}  // namespace

// Works byte by byte, so "a b&c" gives "a+b%26c", and a character of two UTF-8 bytes, C3 A9, gives
// "%c3%a9".
std::string EscapeForUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      out += '+';
    } else if (byte < 32 || byte > 126 || kReserved.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

Result<void> RecordingLinkOpener::Open(const std::string& address) {
  opened_.push_back(address);
  // The address is stored first, so a listener that looks at Opened() finds it there.
  if (listener_) listener_(address);
  return {};
}

LinkOpener& LinkOpenerOf(Engine& engine) {
  auto& slot = engine.Service<LinkOpenerSlot>();
  return slot.installed ? *slot.installed : slot.fallback;
}

LinkOpener* SetLinkOpener(Engine& engine, LinkOpener* opener) {
  return std::exchange(engine.Service<LinkOpenerSlot>().installed, opener);
}

Result<void> OpenUrl(Engine& engine, std::string_view address) {
  return OpenUrl(LinkOpenerOf(engine), address);
}

Result<void> OpenUrl(LinkOpener& opener, std::string_view address) {
  // The address goes to another program; keep it to plain web addresses on one line.
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) {
    return Failure{"not opening " + Excerpt(address) + ": only http and https addresses"};
  }
  // Bytes are compared as unsigned; as a signed char, a UTF-8 byte above 127 would be negative and
  // count as a control character.
  bool hasControl = std::any_of(address.begin(), address.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
  if (hasControl) {
    return Failure{"not opening " + Excerpt(address) + ": it holds control characters"};
  }
  return opener.Open(std::string(address));
}

std::string FileAddress(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // When no absolute path can be had, the path goes on as it was given.
  if (ec) absolute = path;
  std::string out = "file://";
  for (char c : absolute.generic_string()) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 128 && std::isalnum(byte)) || c == '/' || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

Result<void> OpenLocalFile(Engine& engine, const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code this overload returns false instead of throwing, so a path that cannot be
  // examined is refused like a missing one.
  if (!std::filesystem::is_regular_file(path, ec)) {
    return Failure{"not opening \"" + path.string() + "\": there is no such file"};
  }
  // Escaped, the address holds no control character, no space and no quote.
  return LinkOpenerOf(engine).Open(FileAddress(path));
}

}  // namespace platform
