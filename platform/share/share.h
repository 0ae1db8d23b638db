// Sharing a picture and a text through the platform's share sheet.
//
// The game makes a ShareRequest (files with their MIME types, a subject, a text) and hands it
// to Share, which checks it first: a file that does not exist is left out with an error on
// stderr naming it, and a request left with no file, no subject and no text shows nothing and
// logs a warning. What remains is announced through ShareRequested (the headless event log
// writes it) and shown on the engine's share sheet, when one is installed: the desktop sheet
// of desktop_share_sheet.h in the game's window and in headless runs alike (a headless one is
// never drawn, but its buttons can still be pressed by a replay).
//
//   ShareRequest request;
//   request.AddFile(shotPath).SetSubject("Share With").SetText("Can you beat my score!!!0");
//   Share(engine, std::move(request));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace platform {

struct ShareRequest {
  struct File {
    std::string path;
    /// Empty when not known.
    std::string mimeType;
  };

  std::vector<File> files;
  std::optional<std::string> subject;
  std::optional<std::string> text;

  ShareRequest& AddFile(std::string path, std::string mimeType = {});
  ShareRequest& SetSubject(std::string value);
  ShareRequest& SetText(std::string value);
  /// No file, and no subject or text with anything in it.
  bool IsEmpty() const;
};

/// What shows a share request to the player.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  /// Shows `request`, whose files all existed when it was checked.
  virtual void Show(const ShareRequest& request) = 0;
};

/// Installs `sheet` (not owned; nullptr for none) as `engine`'s share sheet.
void SetShareSheet(Engine& engine, ShareSheet* sheet);
/// The engine's share sheet, or nullptr.
ShareSheet* ShareSheetOf(Engine& engine);

/// Raised with every request that Share passes on, after missing files were left out.
Event<const ShareRequest&>& ShareRequested(Engine& engine);

/// Checks `request` as the header says, then announces it and shows it on the engine's sheet.
void Share(Engine& engine, ShareRequest request);

}  // namespace platform
