/*
 * Builds the sheet's elements once, closed, and afterwards only refills them. Build stores
 * pointers to the parts that change, and Show and Close work through these, so Build must come
 * first. Show reads the first file as a PNG, lays the panel out with or without a thumbnail and
 * turns the sheet's object on. A copy may finish in a later frame, so CopyText sets a flag and
 * ShowCopyOutcome, run at once and from OnFrame, asks the clipboard until it answers.
 */
#include "platform/share/desktop_share_sheet.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/core/app_identity.h"
#include "platform/files/files.h"
#include "platform/image/png_encoder.h"
#include "platform/links/link_opener.h"
#include "platform/render/shapes.h"
#include "platform/share/clipboard.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

// Reached through the engine's services, so a listener needs only the engine and can subscribe
// without a sheet.
struct SheetEvents {
  Event<bool> openChanged;
};

constexpr Rgba kBackdrop{0.02f, 0.03f, 0.06f, 0.78f};
constexpr Rgba kPanel{0.13f, 0.15f, 0.22f, 1.0f};
constexpr Rgba kPanelEdge{0.30f, 0.34f, 0.46f, 1.0f};
constexpr Rgba kInk{0.96f, 0.96f, 0.98f, 1.0f};
constexpr Rgba kSoftInk{0.80f, 0.83f, 0.90f, 1.0f};
constexpr Rgba kAccent{0.98f, 0.62f, 0.20f, 1.0f};
constexpr Rgba kQuiet{0.32f, 0.37f, 0.52f, 1.0f};

// Heights are measured from the panel's centre, upwards. In the tall panel the frame spans 366 to
// -206, the text -215 to -365 and the buttons -378 to -482, above the lower edge at -520; changing
// one means checking the others.
constexpr Vec2 kPanelSize{640.0f, 1040.0f};
constexpr Vec2 kTextOnlyPanelSize{640.0f, 560.0f};
constexpr float kThumbHeight = 560.0f;
constexpr float kThumbCentreY = 80.0f;
constexpr float kButtonsY = -430.0f;
constexpr size_t kWrapColumns = 34;

SceneObject& Child(SceneObject& parent, std::string name, const UiRect::Settings& rect) {
  SceneObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<UiRect>(rect);
  return o;
}

UiText& Label(SceneObject& o, std::string text, float size, Rgba color) {
  return o.AddComponent<UiText>(
      UiText::Settings{.text = std::move(text), .fontSize = size, .color = color});
}

// Lines of at most about `columns` characters, broken at spaces; a longer word stands alone.
std::string Wrap(std::string_view text, size_t columns) {
  // `line` gathers words and `out` holds finished lines. With 10 columns "one two three" breaks
  // before "three", as 7 + 1 + 5 is 13.
  std::string out, line;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of(" \n", i);
    if (j == std::string_view::npos) j = text.size();
    std::string_view word = text.substr(i, j - i);
    // Sizes are bytes, so UTF-8 text beyond ASCII breaks earlier. An empty line takes its word
    // whatever the length, which keeps an overlong word whole.
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // A newline ends the line even when it is empty, so blank lines in the text survive.
    if (j < text.size() && text[j] == '\n') {
      out += line + "\n";
      line.clear();
    }
    i = j + 1;
  }
  out += line;
  return out;
}

}  // namespace

Event<bool>& DesktopShareSheet::OpenChanged(Engine& engine) {
  return engine.Service<SheetEvents>().openChanged;
}

DesktopShareSheet& DesktopShareSheet::Build(SceneObject& modalLayer) {
  // The component sits on the layer's object and the sheet is a child of it, so closing the sheet
  // does not switch off the component's own object.
  auto& self = modalLayer.AddComponent<DesktopShareSheet>();
  SceneObject& sheet =
      Child(modalLayer, "ShareSheet", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  sheet.AddComponent<UiImage>(UiImage::Settings{.color = kBackdrop});
  self.sheet_ = &sheet;

  // Six units larger than the panel and made before it, so 3 units show on each side as a border.
  SceneObject& edge = Child(sheet, "PanelEdge", {.size = kPanelSize + Vec2{6, 6}});
  edge.AddComponent<UiImage>(UiImage::Settings{.color = kPanelEdge});
  SceneObject& panel = Child(sheet, "Panel", {.size = kPanelSize});
  panel.AddComponent<UiImage>(UiImage::Settings{.color = kPanel});
  self.panel_ = panel.GetComponent<UiRect>();
  self.panelEdge_ = edge.GetComponent<UiRect>();

  SceneObject& subject = Child(panel, "Subject",
                               {.anchorMin = {0.5f, 1},
                                .anchorMax = {0.5f, 1},
                                .anchoredPosition = {0, -64},
                                .size = {520, 64}});
  self.subject_ = &Label(subject, "", 40.0f, kInk);

  // The picture on a light frame, sized by its own shape when it is shown.
  SceneObject& frame =
      Child(panel, "Thumbnail",
            {.anchoredPosition = {0, kThumbCentreY}, .size = {330, kThumbHeight + 12}});
  frame.AddComponent<UiImage>(UiImage::Settings{.color = kSoftInk});
  self.thumbnailRect_ = frame.GetComponent<UiRect>();
  // Stretched over the frame less 12 units, leaving a margin of 6 on each side; Show adds the same
  // 12 when it sizes the frame.
  SceneObject& picture =
      Child(frame, "Picture", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-12, -12}});
  self.thumbnail_ = &picture.AddComponent<UiImage>(UiImage::Settings{.color = {1, 1, 1, 1}});

  SceneObject& body = Child(panel, "Text", {.anchoredPosition = {0, -290}, .size = {600, 150}});
  self.body_ = &Label(body, "", 30.0f, kSoftInk);

  SceneObject& copy =
      Child(panel, "share_copy", {.anchoredPosition = {-150, kButtonsY}, .size = {270, 104}});
  copy.AddComponent<UiImage>(
      UiImage::Settings{.color = kAccent, .texture = ShapeTexture(Shape::kCapsule)});
  self.copyLabel_ = &Label(copy, "Copy text", 34.0f, {0.10f, 0.08f, 0.06f, 1.0f});
  copy.AddComponent<UiButton>([s = &self] {
    s->Pressed();
    s->CopyText();
  });

  SceneObject& open =
      Child(panel, "share_open", {.anchoredPosition = {150, kButtonsY}, .size = {270, 104}});
  open.AddComponent<UiImage>(
      UiImage::Settings{.color = kQuiet, .texture = ShapeTexture(Shape::kCapsule)});
  Label(open, "Open image", 34.0f, kInk);
  open.AddComponent<UiButton>([s = &self] {
    s->Pressed();
    s->OpenImage();
  });
  self.openButton_ = &open;

  SceneObject& close = Child(
      panel, "share_close",
      {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchoredPosition = {-62, -62}, .size = {96, 96}});
  close.AddComponent<UiImage>(
      UiImage::Settings{.color = {1, 1, 1, 0.14f}, .texture = ShapeTexture(Shape::kCircle)});
  Label(close, "\u00d7", 60.0f, kInk);
  close.AddComponent<UiButton>([s = &self] {
    s->Pressed();
    s->Close();
  });

  // Switched off directly and not through Close, so building raises no OpenChanged.
  sheet.SetActive(false);
  return self;
}

void DesktopShareSheet::OnCreated() {
  SetShareSheet(GetEngine(), this);
}

// Another sheet may have been installed since; it stays, and only this one's own pointer is
// withdrawn.
void DesktopShareSheet::OnDestroyed() {
  if (ShareSheetOf(GetEngine()) == this) SetShareSheet(GetEngine(), nullptr);
}

// False before Build, and also when the sheet is on but something above it is off.
bool DesktopShareSheet::IsOpen() const {
  return sheet_ && sheet_->ActiveInHierarchy();
}

void DesktopShareSheet::Show(const ShareRequest& request) {
  text_ = request.text.value_or("");
  imagePath_ = request.files.empty() ? std::string() : request.files.front().path;
  subject_->SetText(request.subject.value_or(""));
  body_->SetText(Wrap(text_, kWrapColumns));
  // An earlier request may have left "Copied" here.
  copyLabel_->SetText("Copy text");

  TexturePtr picture;
  if (!imagePath_.empty()) {
    constexpr ReadLimit kPictureLimit{"a picture to share", std::size_t{64} << 20};
    auto bytes = ReadTextFile(imagePath_, kPictureLimit);
    // A failed read becomes a failed decode, so one check and one note below serve both.
    auto decoded =
        bytes ? DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.Value().data()),
                                    bytes.Value().size()),
                          4)
              : Result<DecodedPng>(Failure{bytes.Error()});
    if (decoded && decoded.Value().width > 0 && decoded.Value().height > 0) {
      DecodedPng& png = decoded.Value();
      // The height is fixed and the width follows the picture's shape: 1080 by 1920 gives 315 by
      // 560. The check above keeps the height from being zero here.
      float width = kThumbHeight * static_cast<float>(png.width) / static_cast<float>(png.height);
      thumbnailRect_->SetSize({width + 12.0f, kThumbHeight + 12.0f});
      picture = Texture::FromPixels(png.width, png.height, std::move(png.pixels));
    } else {
      PrintNote("share: cannot show \"%s\": %s", imagePath_.c_str(),
                decoded ? "the picture is empty" : decoded.Error().c_str());
    }
  }
  // Without a picture this is null, which drops the previous request's texture.
  thumbnail_->SetTexture(picture);
  thumbnailRect_->Object().SetActive(picture != nullptr);
  // Without a picture the sheet is shorter: the subject, the text and "Copy text" alone.
  const Vec2 panelSize = picture ? kPanelSize : kTextOnlyPanelSize;
  panel_->SetSize(panelSize);
  panelEdge_->SetSize(panelSize + Vec2{6, 6});
  body_->Object().GetComponent<UiRect>()->SetAnchoredPosition({0.0f, picture ? -290.0f : 10.0f});
  // Depends on the path, not the thumbnail: a file that could not be decoded can still be opened,
  // in the shorter layout. With no file, the copy button moves to the middle.
  const bool canOpen = !imagePath_.empty();
  openButton_->SetActive(canOpen);
  const float buttonsY = picture ? kButtonsY : -170.0f;
  openButton_->GetComponent<UiRect>()->SetAnchoredPosition({150.0f, buttonsY});
  copyLabel_->Object().GetComponent<UiRect>()->SetAnchoredPosition(
      {canOpen ? -150.0f : 0.0f, buttonsY});

  // A request that replaces the one on show raises nothing, so listeners see one true for each
  // false.
  if (!sheet_->ActiveSelf()) {
    sheet_->SetActive(true);
    OpenChanged(GetEngine()).Raise(true);
  }
}

void DesktopShareSheet::Close() {
  // Asks for the sheet's own switch, not IsOpen, so it also closes under an inactive layer.
  if (!sheet_->ActiveSelf()) return;
  sheet_->SetActive(false);
  OpenChanged(GetEngine()).Raise(false);
}

void DesktopShareSheet::CopyText() {
  Clipboard& clipboard = ClipboardOf(GetEngine());
  // Copies the text as it was given, without the line breaks that Wrap added for display.
  if (auto copied = clipboard.SetText(text_); !copied) {
    PrintNote("share: %s", copied.Error().c_str());
    return;
  }
  // Must be set first, as ShowCopyOutcome returns at once without it.
  copying_ = true;
  ShowCopyOutcome();
}

void DesktopShareSheet::ShowCopyOutcome() {
  if (!copying_) return;
  std::optional<Result<void>> outcome = ClipboardOf(GetEngine()).Outcome();
  if (!outcome) return;  // still under way: asked again next frame
  // Cleared before the result is examined, so a failure is noted once and not every frame.
  copying_ = false;
  if (!*outcome) {
    PrintNote("share: %s", outcome->Error().c_str());
    return;
  }
  copyLabel_->SetText("Copied");
}

void DesktopShareSheet::OpenImage() {
  // The button is hidden without a file, but this method is public and can be called directly.
  if (imagePath_.empty()) return;
  if (auto opened = OpenLocalFile(GetEngine(), imagePath_); !opened) {
    PrintNote("share: %s", opened.Error().c_str());
  }
}

}  // namespace platform
