// The desktop share sheet: the game's stand-in for a phone's share chooser, drawn by the game
// on a modal layer over everything else.
//
// It shows the request's subject, the first picture as a thumbnail, the text, and three
// buttons: "Copy text" puts the text on the engine's clipboard, "Open image" opens the picture
// in the system's viewer (through its file:// address, never a shell), and "×" closes the
// sheet. A request without a picture shows the text alone, without "Open image". While it is
// open the modal layer takes every press, so the game below takes none. The buttons' objects
// are named share_copy, share_open and share_close, which replays press by name.
//
//   SceneObject& modal = ...;                  // a root rect with a UiModalLayer
//   DesktopShareSheet::Build(modal);           // installs itself as the engine's share sheet
#pragma once

#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/render/texture.h"
#include "platform/share/share.h"

namespace platform {

class UiImage;
class UiRect;
class UiText;

class DesktopShareSheet : public Component, public ShareSheet {
 public:
  /// Adds the sheet to `modalLayer`'s object and builds its elements below it, closed.
  static DesktopShareSheet& Build(SceneObject& modalLayer);

  /// Opens the sheet on `request` (replacing what it showed, if it was open).
  void Show(const ShareRequest& request) override;
  /// Closes the sheet; nothing happens when it is closed.
  void Close();
  /// Puts the shown text on the clipboard.
  void CopyText();
  /// Opens the shown picture in the system's viewer.
  void OpenImage();

  bool IsOpen() const;
  /// The text shown, as it goes to the clipboard.
  const std::string& Text() const { return text_; }
  /// The picture shown, or empty.
  const std::string& ImagePath() const { return imagePath_; }

  /// Called first by each of the sheet's buttons (the game plays its click there).
  std::function<void()> onButtonPressed;

  /// Raised with true when a sheet of `engine` opens and false when it closes.
  static Event<bool>& OpenChanged(Engine& engine);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override { ShowCopyOutcome(); }

 private:
  // Says "Copied" once the clipboard has the text (a browser's answers in a later frame).
  void ShowCopyOutcome();
  void Pressed() {
    if (onButtonPressed) onButtonPressed();
  }

  SceneObject* sheet_ = nullptr;
  UiRect* panel_ = nullptr;
  UiRect* panelEdge_ = nullptr;
  UiText* subject_ = nullptr;
  UiText* body_ = nullptr;
  UiImage* thumbnail_ = nullptr;
  UiRect* thumbnailRect_ = nullptr;
  UiText* copyLabel_ = nullptr;
  SceneObject* openButton_ = nullptr;
  std::string text_;
  std::string imagePath_;
  bool copying_ = false;
};

}  // namespace platform
