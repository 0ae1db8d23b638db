/*
 * Takes screenshots and passes the game's texts to the share sheet or to web links.
 * CRTakeScreenshot draws, encodes and writes the picture in turn, and any failure ends it with a
 * message on stderr. NativeShare then uses the path it left in screenshotPath_. The two link
 * builders only join strings, and their callers open the result.
 */
#include "game/services/share_manager.h"

#include <cstdio>
#include <filesystem>

#include "game/scenes/object_templates.h"
#include "platform/files/files.h"
#include "platform/image/frame_capture.h"
#include "platform/image/image.h"
#include "platform/links/link_opener.h"
#include "platform/render/render_system.h"
#include "platform/share/share.h"

namespace Zendrix {
namespace {

// Kept as a service of the engine, so listeners can subscribe without having a ShareManager at
// hand.
struct ShareEvents {
  platform::Event<const ScreenshotInfo&> screenshotTaken;
};

void OpenOrReport(platform::Engine& engine, const std::string& address) {
  if (auto opened = platform::OpenUrl(engine, address); !opened) {
    std::fprintf(stderr, "bantovelle: %s\n", opened.Error().c_str());
  }
}

}  // namespace

platform::Event<const ScreenshotInfo&>& ShareManager::ScreenshotTaken(platform::Engine& engine) {
  return engine.Service<ShareEvents>().screenshotTaken;
}

platform::Routine ShareManager::CRTakeScreenshot() {
  // Tested before the wait, so a run without screenshots does not even wait for the end of the
  // frame.
  if (!takeScreenshots) co_return;
  co_await platform::EndOfFrame{};
  platform::Engine& engine = GetEngine();
  // Without a render system there is no drawn frame to read back, so the scene is rendered
  // off-screen at a fixed size.
  platform::Result<platform::Image> frame =
      platform::RenderSystem::Of(engine)
          ? platform::ReadBackFrame(engine, 3)
          : platform::RenderDetached(engine, 720, 1280, scenes::kBackgroundColor, 3);
  if (!frame) {
    std::fprintf(stderr, "bantovelle: no screenshot: %s\n", frame.Error().c_str());
    co_return;
  }
  auto folder = platform::PersistentDataFolder();
  if (!folder) {
    std::fprintf(stderr, "bantovelle: no screenshot: %s\n", folder.Error().c_str());
    co_return;
  }
  screenshotPath_ = (folder.Value() / screenshotName).string();
  auto png = platform::EncodeImagePng(frame.Value());
  if (!png) {
    std::fprintf(stderr, "bantovelle: no screenshot: %s\n", png.Error().c_str());
    co_return;
  }
  // What a write that a kill interrupted left beside the screenshot goes before the next one.
  platform::RemoveStaleTemporaries(screenshotPath_);
  if (auto written = platform::WriteFileAtomically(screenshotPath_, png.Value()); !written) {
    std::fprintf(stderr, "bantovelle: cannot write the screenshot: %s\n", written.Error().c_str());
    co_return;
  }
  // Reached only after the file has been written, so the count leaves out failed attempts and a
  // listener can expect the file to be there.
  ++screenshotsTaken_;
  ScreenshotTaken(engine).Raise({screenshotName, frame.Value().width, frame.Value().height});
}

void ShareManager::CreateScreenshot() {
  StartRoutine(CRTakeScreenshot());
}

void ShareManager::NativeShare() {
  platform::ShareRequest request;
  request.AddFile(screenshotPath_);
  request.SetSubject(shareSubject);
  // When ApplyShareSettings has filled shareText, it already ends in the score; the space keeps
  // the digits apart from the address.
  request.SetText(shareText + " " + appUrl);
  // Before the first screenshot there is no file: the request carries the text alone.
  if (screenshotPath_.empty()) request.files.clear();
  platform::Share(GetEngine(), std::move(request));
}

// Both values are escaped because a "&" or "#" in the text would otherwise end the parameter
// early. With the language "en" the link ends in "&lang=en".
std::string ShareManager::TweetLink() const {
  return titterAddress + "?text=" + platform::EscapeForUrl(textToDisplay) +
         "&lang=" + platform::EscapeForUrl(tweetLanguage);
}

std::string ShareManager::FeedDialogLink() const {
  // Put in as they stand: the settings reader refuses values that would cut the link short.
  std::string link = feedDialogAddress + "?app_id=" + fbAppID + "&link=" + appUrl;
  // The whole parameter is dropped when there is no picture, rather than sent with an empty value.
  if (!pictureUrl.empty()) link += "&picture=" + pictureUrl;
  link += "&caption=" + caption + "&description=" + description;
  return link;
}

void ShareManager::TwitterShare() {
  OpenOrReport(GetEngine(), TweetLink());
}

void ShareManager::FacebookShare() {
  OpenOrReport(GetEngine(), FeedDialogLink());
}

}  // namespace Zendrix
