/*
 * Keeps one slot per engine holding the installed clipboard and a recording fallback, so
 * ClipboardOf can return a reference even when nothing is installed.
 */
#include "platform/share/clipboard.h"

namespace platform {
namespace {
struct ClipboardSlot {
  Clipboard* installed = nullptr;
  RecordingClipboard fallback;
};
}  // namespace

Result<void> RecordingClipboard::SetText(const std::string& text) {
  texts_.push_back(text);
  // The text is recorded first, so a listener that reads Texts() already finds it there.
  if (listener_) listener_(text);
  return {};
}

void SetClipboard(Engine& engine, Clipboard* clipboard) {
  engine.Service<ClipboardSlot>().installed = clipboard;
}

Clipboard& ClipboardOf(Engine& engine) {
  ClipboardSlot& slot = engine.Service<ClipboardSlot>();
  return slot.installed ? *slot.installed : slot.fallback;
}

}  // namespace platform
