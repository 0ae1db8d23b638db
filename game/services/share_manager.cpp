#include "game/services/share_manager.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>

#include "game/flow/ingame_manager.h"
#include "game/objects/score_script.h"
#include "game/scenes/object_templates.h"
#include "platform/core/worker_launch.h"
#include "platform/files/files.h"
#include "platform/image/frame_capture.h"
#include "platform/image/image.h"
#include "platform/links/link_opener.h"
#include "platform/render/render_system.h"
#include "platform/share/share.h"
#include "platform/ui/font.h"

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

// Encodes the picture and replaces the screenshot file with it; `before`, the write of the
// screenshot before, is waited for first, so the newer picture is always the one that stays.
platform::Result<void> WriteScreenshotFile(platform::Image picture, std::filesystem::path path,
                                           std::shared_future<platform::Result<void>> before) {
  if (before.valid()) before.wait();
  auto png = platform::EncodeImagePng(picture);
  if (!png) {
    std::fprintf(stderr, "bantovelle: no screenshot: %s\n", png.Error().c_str());
    return platform::Failure{png.Error()};
  }
  // What a write that a kill interrupted left beside the screenshot goes before the next one.
  platform::RemoveStaleTemporaries(path);
  auto written = platform::WriteFileAtomically(path, png.Value());
  if (!written) {
    std::fprintf(stderr, "bantovelle: cannot write the screenshot: %s\n", written.Error().c_str());
  }
  return written;
}

// Draws `text` into `picture` (RGBA) with its top left at (x, y), in `color`.
void Stamp(platform::Image& picture, const platform::TextPixels& text, int x, int y,
           platform::Rgba color) {
  for (int ty = 0; ty < text.height; ++ty) {
    const int py = y + ty;
    if (py < 0 || py >= picture.height) continue;
    for (int tx = 0; tx < text.width; ++tx) {
      const int px = x + tx;
      if (px < 0 || px >= picture.width) continue;
      const std::uint8_t* t = &text.rgba[(static_cast<size_t>(ty) * text.width + tx) * 4];
      const float a = t[3] / 255.0f * color.a;
      std::uint8_t* p = picture.At(px, py);
      p[0] = static_cast<std::uint8_t>(p[0] + (color.r * t[0] - p[0]) * a + 0.5f);
      p[1] = static_cast<std::uint8_t>(p[1] + (color.g * t[1] - p[1]) * a + 0.5f);
      p[2] = static_cast<std::uint8_t>(p[2] + (color.b * t[2] - p[2]) * a + 0.5f);
    }
  }
}

// The band along the bottom of a shared picture (RGBA): the game's name and the level's number.
void AddBand(platform::Image& picture, int level) {
  const int band = std::max(1, picture.height * 6 / 100);
  constexpr platform::Rgba kBand{0.04f, 0.055f, 0.12f, 0.8f};
  for (int y = picture.height - band; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t* p = picture.At(x, y);
      for (int c = 0; c < 3; ++c) {
        const float under = p[c];
        p[c] = static_cast<std::uint8_t>(under + ((&kBand.r)[c] * 255.0f - under) * kBand.a + 0.5f);
      }
    }
  }
  const int size = std::max(8, band * 42 / 100), margin = band / 2;
  const int middle = picture.height - band / 2;
  if (auto name = platform::DrawText("Bantovelle", size, platform::TextAlign::kLeft, true)) {
    Stamp(picture, name.Value(), margin, middle - name.Value().height / 2, {1, 1, 1, 1});
  }
  if (level <= 0) return;
  if (auto number = platform::DrawText("Level " + std::to_string(level), size,
                                       platform::TextAlign::kRight, true)) {
    Stamp(picture, number.Value(), picture.width - margin - number.Value().width,
          middle - number.Value().height / 2, {1.0f, 0.83f, 0.30f, 1.0f});
  }
}

// The picture that sharing sends: the level as it looks, at the screen's own pixel size,
// without the interface over it (the buttons, an advert's banner), and with the game's band.
platform::Result<platform::Image> SharedPicture(platform::Engine& engine) {
  platform::Result<platform::Image> picture = platform::Failure{"nothing draws"};
  if (platform::RenderSystem* render = platform::RenderSystem::Of(engine)) {
    const platform::Vec2 size =
        render->Backend().TargetSize() * render->Backend().OutputScale();
    picture = platform::RenderOffscreen(engine, static_cast<int>(std::lround(size.x)),
                                        static_cast<int>(std::lround(size.y)));
  } else {
    picture = platform::RenderDetached(engine, 720, 1280, scenes::kBackgroundColor, 4,
                                       /*withInterface=*/false);
  }
  if (!picture) return picture;
  platform::Image& rgba = picture.Value();
  const IngameManager* game = IngameManager::Instance(engine);
  AddBand(rgba, game ? game->PlayedLevel() : 0);
  platform::Image rgb{rgba.width, rgba.height, 3, {}};
  rgb.pixels.resize(rgba.pixels.size() / 4 * 3);
  for (size_t i = 0, j = 0; i < rgba.pixels.size(); i += 4, j += 3) {
    rgb.pixels[j] = rgba.pixels[i];
    rgb.pixels[j + 1] = rgba.pixels[i + 1];
    rgb.pixels[j + 2] = rgba.pixels[i + 2];
  }
  return rgb;
}

}  // namespace

platform::Result<std::filesystem::path> ShareManager::ScreenshotFile() {
  // A run that writes nothing into the data folder keeps its screenshot in the system's
  // temporary folder, under a name of its own, and removes it when it ends.
  if (!screenshotInDataFolder) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return platform::Failure{"no temporary folder: " + ec.message()};
    ownsScreenshotFile_ = true;
    return folder / ("bantovelle-" + std::to_string(::getpid()) + "-" + screenshotName);
  }
  auto folder = platform::PersistentDataFolder();
  if (!folder) return platform::Failure{folder.Error()};
  return folder.Value() / screenshotName;
}

ShareManager::~ShareManager() {
  // A write running beside the frames is let finish, so the file is whole; one still waiting to
  // be asked for is dropped with the picture.
  if (pendingWrite_.valid() &&
      pendingWrite_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
    pendingWrite_.wait();
  }
  if (ownsScreenshotFile_ && !screenshotPath_.empty()) ::unlink(screenshotPath_.c_str());
}

platform::Event<const ScreenshotInfo&>& ShareManager::ScreenshotTaken(platform::Engine& engine) {
  return engine.Service<ShareEvents>().screenshotTaken;
}

platform::Routine ShareManager::CRTakeScreenshot() {
  if (!takeScreenshots) co_return;
  co_await platform::EndOfFrame{};
  platform::Engine& engine = GetEngine();
  platform::Result<platform::Image> frame = SharedPicture(engine);
  if (!frame) {
    std::fprintf(stderr, "bantovelle: no screenshot: %s\n", frame.Error().c_str());
    co_return;
  }
  auto path = ScreenshotFile();
  if (!path) {
    std::fprintf(stderr, "bantovelle: no screenshot: %s\n", path.Error().c_str());
    co_return;
  }
  screenshotPath_ = path.Value().string();
  // Encoding a whole screen takes far longer than a frame, so it never runs in one: where
  // threads run (the game's window on the desktop) it starts beside the frames at once; in a
  // headless run and in the browser the pixels wait until the file is first needed (a share),
  // and a newer screenshot drops them unwritten.
  const bool beside = platform::RenderSystem::Of(engine) != nullptr &&
                      platform::WorkerLaunch() == std::launch::async;
  std::shared_future<platform::Result<void>> before;
  if (pendingWrite_.valid() &&
      pendingWrite_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
    before = pendingWrite_;
  }
  const int width = frame.Value().width, height = frame.Value().height;
  pendingWrite_ = std::async(beside ? std::launch::async : std::launch::deferred,
                             WriteScreenshotFile, std::move(frame).Value(),
                             std::filesystem::path(screenshotPath_), std::move(before))
                      .share();
  ++screenshotsTaken_;
  ScreenshotTaken(engine).Raise({screenshotName, width, height});
}

platform::Result<void> ShareManager::FinishScreenshotFile() {
  if (!pendingWrite_.valid()) return {};
  return pendingWrite_.get();
}

void ShareManager::CreateScreenshot() {
  StartRoutine(CRTakeScreenshot());
}

void ShareManager::NativeShare() {
  // The sheet shows the file, so the last screenshot must be on the disk first.
  (void)FinishScreenshotFile();
  platform::ShareRequest request;
  request.AddFile(screenshotPath_);
  request.SetSubject(shareSubject);
  request.SetText(shareText + Score() + " " + appUrl);
  // Before the first screenshot there is no file: the request carries the text alone.
  if (screenshotPath_.empty()) request.files.clear();
  platform::Share(GetEngine(), std::move(request));
}

std::string ShareManager::Score() const {
  return std::to_string(ScoreScript::scoreValue(GetEngine()));
}

std::string ShareManager::TweetLink() const {
  return titterAddress + "?text=" + platform::EscapeForUrl(textToDisplay + Score()) +
         "&lang=" + platform::EscapeForUrl(tweetLanguage);
}

std::string ShareManager::FeedDialogLink() const {
  // Put in as they stand: the settings reader refuses values that would cut the link short.
  std::string link = feedDialogAddress + "?app_id=" + fbAppID + "&link=" + appUrl;
  if (!pictureUrl.empty()) link += "&picture=" + pictureUrl;
  link += "&caption=" + caption + Score() + "&description=" + description;
  return link;
}

void ShareManager::TwitterShare() {
  OpenOrReport(GetEngine(), TweetLink());
}

void ShareManager::FacebookShare() {
  OpenOrReport(GetEngine(), FeedDialogLink());
}

}  // namespace Zendrix
