// The system clipboard, as far as the game needs it: put a text on it.
//
// Start-up installs the engine's clipboard: SdlClipboard in a window, a RecordingClipboard in
// headless runs and tests, which keeps each text and tells a listener (the event log). An
// engine where none is installed records.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/files/result.h"

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  /// Replaces the clipboard's content with `text` (UTF-8). A failure is known at once; a
  /// success may still be under way (the browser's clipboard answers later): see Outcome.
  virtual Result<void> SetText(const std::string& text) = 0;
  /// How the last SetText ended: nothing while it is under way. At once where the clipboard
  /// takes the text there and then.
  virtual std::optional<Result<void>> Outcome() { return Result<void>{}; }
};

/// The system's clipboard through SDL (needs SDL's video to be running: the window's); in the
/// browser, the page's navigator.clipboard, whose answer comes in a later frame.
class SdlClipboard final : public Clipboard {
 public:
  Result<void> SetText(const std::string& text) override;
  std::optional<Result<void>> Outcome() override;

 private:
  int asked_ = 0;  // the browser's: number of the last text handed to the page
};

/// Writes nothing anywhere: keeps each text, and tells the listener when there is one.
class RecordingClipboard final : public Clipboard {
 public:
  using Listener = std::function<void(const std::string& text)>;

  explicit RecordingClipboard(Listener listener = {}) : listener_(std::move(listener)) {}
  Result<void> SetText(const std::string& text) override;

  /// Every text set so far, oldest first.
  const std::vector<std::string>& Texts() const { return texts_; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  Listener listener_;
  std::vector<std::string> texts_;
};

/// Installs `clipboard` (not owned; nullptr goes back to the engine's own recording one).
void SetClipboard(Engine& engine, Clipboard* clipboard);
/// The one SetClipboard installed, else the engine's own recording one.
Clipboard& ClipboardOf(Engine& engine);

}  // namespace platform
