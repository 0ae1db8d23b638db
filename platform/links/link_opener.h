// Opening web addresses, and escaping a text for one.
//
// The game opens an address through OpenUrl (and a file of its own, such as the screenshot,
// through OpenLocalFile), which checks it and hands it to its engine's
// LinkOpener. Start-up picks the opener: SdlLinkOpener in a window (the system's browser,
// through SDL and never through a shell), RecordingLinkOpener in headless runs and tests,
// where nothing is opened and each address is kept and reported to a listener (the event
// log). An engine that was given none has a recording opener of its own, so nothing opens by
// accident.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/result.h"

namespace platform {

class Engine;

/// `text` escaped for a query value of a web address: its UTF-8 bytes are copied, except that
/// a space becomes "+" and a byte below 32 or above 126, or one of @&;:<>=?"'/\!#%+$,{}|^[]`,
/// becomes "%" and two lower-case hex digits. An empty text stays empty.
std::string EscapeForUrl(std::string_view text);

/// Something that opens web addresses.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  /// Opens `address`, which OpenUrl has checked already.
  virtual Result<void> Open(const std::string& address) = 0;
};

/// Opens addresses in the system's browser or app (SDL_OpenURL).
class SdlLinkOpener final : public LinkOpener {
 public:
  Result<void> Open(const std::string& address) override;
};

/// Opens nothing: keeps each address, and tells the listener about it when there is one.
class RecordingLinkOpener final : public LinkOpener {
 public:
  using Listener = std::function<void(const std::string& address)>;

  explicit RecordingLinkOpener(Listener listener = {}) : listener_(std::move(listener)) {}
  Result<void> Open(const std::string& address) override;

  /// Every address opened so far, oldest first.
  const std::vector<std::string>& Opened() const { return opened_; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  Listener listener_;
  std::vector<std::string> opened_;
};

/// The engine's opener: the installed one, else a recording one of the engine's own.
LinkOpener& LinkOpenerOf(Engine& engine);
/// Installs `opener` (not owned; it must outlive its use by the engine), or the engine's own
/// recording one with nullptr. Returns the opener installed before, or nullptr.
LinkOpener* SetLinkOpener(Engine& engine, LinkOpener* opener);

/// Opens `address` with `opener`. Only http and https addresses without control characters
/// are opened; anything else is refused with a message and nothing happens.
Result<void> OpenUrl(LinkOpener& opener, std::string_view address);
/// The same with the engine's opener.
Result<void> OpenUrl(Engine& engine, std::string_view address);

/// The file:// address of the file at `path` (made absolute), every byte of it escaped as an
/// address needs except letters, digits, "/", "-", ".", "_" and "~".
std::string FileAddress(const std::filesystem::path& path);

/// Opens the file at `path` in the system's viewer for it, through the engine's opener and its
/// file:// address. A path that is not an existing file is refused with a message.
Result<void> OpenLocalFile(Engine& engine, const std::filesystem::path& path);

}  // namespace platform
