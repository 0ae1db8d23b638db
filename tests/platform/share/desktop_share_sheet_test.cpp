// The desktop share sheet on a modal layer, driven by presses on its named buttons.
#include "platform/share/desktop_share_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/image/png_encoder.h"
#include "platform/links/link_opener.h"
#include "platform/render/camera.h"
#include "platform/share/clipboard.h"
#include "platform/share/share.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_modal_layer.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// A harness whose engine copies to a recording clipboard and opens links through a recording
// opener, so the effect of a press can be read back without touching the desktop.
struct Sheet : testing_support::Harness {
  UiSystem ui;
  RecordingClipboard clipboard;
  RecordingLinkOpener links;
  DesktopShareSheet* sheet = nullptr;
  std::vector<bool> openings;
  Subscription openSubscription;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "bantovelle-sheet-test";

  Sheet() {
    ui.Attach(engine);
    SetClipboard(engine, &clipboard);
    SetLinkOpener(engine, &links);
    SceneObject& modal = engine.CreateObject("ModalLayer");
    modal.AddComponent<UiRect>(
        UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    modal.AddComponent<UiModalLayer>();
    sheet = &DesktopShareSheet::Build(modal);
    // The callback writes into this object, so the subscription must end before `openings` is
    // destroyed.
    openSubscription = DesktopShareSheet::OpenChanged(engine).Subscribe(
        [this](bool open) { openings.push_back(open); });
    Step();
    std::filesystem::create_directories(folder);
  }
  ~Sheet() {
    // Members are destroyed before the Harness base and its engine. The callback and the clipboard
    // pointer are taken back first, so the engine isn't left holding them.
    openSubscription.Reset();
    SetClipboard(engine, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Picture() {
    // 8 x 16 pixels of 3 bytes each, all of one light grey.
    std::vector<std::uint8_t> px(8 * 16 * 3, 200);
    auto png = EncodePng(8, 16, 3, px);
    std::filesystem::path path = folder / "shot.png";
    // EXPECT is used because googletest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(WriteFileAtomically(path, png.Value()));
    return path.string();
  }
  // The centre of the active button named `name`, or nothing.
  bool Click(const std::string& name) {
    bool found = false;
    Vec2 centre;
    Ui::Of(engine).ForEachPlaced(UiCanvas::Screen(), [&](UiRect& r, const UiPlacement& p) {
      // The name alone is not enough, since another object could share it: the rect must also
      // carry a UiButton. If several match, the last one visited is pressed.
      if (r.Object().Name() == name && r.Object().GetComponent<UiButton>()) {
        found = true;
        centre = p.Center();
      }
    });
    // No event is sent when the button isn't placed, so a false result also serves to check that a
    // button is not on show.
    if (!found) return false;
    // Down and up are queued at the same point before one Step, which makes a whole press.
    engine.QueuePointerEvent({PointerEvent::Kind::kDown, centre});
    engine.QueuePointerEvent({PointerEvent::Kind::kUp, centre});
    Step();
    return true;
  }
};

TEST(DesktopShareSheet, ShowsThePictureAndTextCopiesOpensAndCloses) {
  Sheet s;
  const std::string picture = s.Picture();
  // The request is given to the engine and not to the sheet, so the checks below also prove that
  // the two are connected.
  Share(s.engine, ShareRequest{}.AddFile(picture).SetSubject("Share With").SetText("beat 10"));
  EXPECT_TRUE(s.sheet->IsOpen());
  EXPECT_TRUE(Ui::Of(s.engine).IsModalOpen());
  EXPECT_EQ(s.sheet->ImagePath(), picture);

  ASSERT_TRUE(s.Click("share_copy"));
  // Only the text reaches the clipboard. The subject and the picture's path are left out.
  EXPECT_EQ(s.clipboard.Texts(), (std::vector<std::string>{"beat 10"}));
  ASSERT_TRUE(s.Click("share_open"));
  ASSERT_EQ(s.links.Opened().size(), 1u);
  EXPECT_EQ(s.links.Opened()[0], FileAddress(picture));
  EXPECT_EQ(s.links.Opened()[0].rfind("file:///", 0), 0u);
  ASSERT_TRUE(s.Click("share_close"));
  EXPECT_FALSE(s.sheet->IsOpen());
  EXPECT_FALSE(Ui::Of(s.engine).IsModalOpen());
  EXPECT_FALSE(s.Click("share_copy"));
  // One call for opening and one for closing: the copy and open presses in between must not report
  // a change.
  EXPECT_EQ(s.openings, (std::vector<bool>{true, false}));
}

TEST(DesktopShareSheet, AMissingPictureLeavesTheTextAloneAndNothingToOpen) {
  Sheet s;
  // gone.png is never written, so the sheet drops the picture and has no open button, while the
  // text can still be copied.
  Share(s.engine, ShareRequest{}.AddFile((s.folder / "gone.png").string()).SetText("only text"));
  EXPECT_TRUE(s.sheet->IsOpen());
  EXPECT_TRUE(s.sheet->ImagePath().empty());
  EXPECT_FALSE(s.Click("share_open"));
  EXPECT_TRUE(s.Click("share_copy"));
  EXPECT_EQ(s.clipboard.Texts(), (std::vector<std::string>{"only text"}));

  // An empty request shows nothing at all.
  s.sheet->Close();
  // The sheet was closed just before, so an open sheet here could only come from the empty
  // request.
  Share(s.engine, ShareRequest{});
  EXPECT_FALSE(s.sheet->IsOpen());
}

TEST(FileAddress, EscapesEverythingButPlainPathCharacters) {
  EXPECT_EQ(FileAddress("/tmp/a b/shot#1.png"), "file:///tmp/a%20b/shot%231.png");
  // The accented letter is two bytes in UTF-8, and each byte gets its own escape. The slashes stay
  // as they are.
  EXPECT_EQ(FileAddress("/d/\xc3\xa9.png"), "file:///d/%C3%A9.png");
  testing_support::Harness h;
  EXPECT_FALSE(OpenLocalFile(h.engine, "/no/such/file.png"));
}

}  // namespace
