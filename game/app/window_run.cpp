#include "game/app/window_run.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/app/event_log.h"
#include "game/app/headless_log.h"
#include "game/app/replay.h"
#include "game/scenes/object_templates.h"
#include "game/services/sound_library.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/app/render_demo.h"
#include "platform/app/sdl_app.h"
#include "platform/app/sdl_app_loop.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "platform/links/link_opener.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/share/clipboard.h"
#include "platform/share/system_share_sheet.h"

namespace Zendrix::app {
namespace {

// Writes the window's pointer input as a replay, a line per event, flushed as it goes so that
// a crash keeps everything up to it.
class ReplayRecorder {
 public:
  /// Opens `file` for the recording; a path that names something else than a regular file (a
  /// named pipe would hold the start up until someone reads it) is refused.
  bool Open(const std::string& file, const std::string& startLine) {
    std::error_code ec;
    const auto type = std::filesystem::status(file, ec).type();
    if (type != std::filesystem::file_type::not_found &&
        type != std::filesystem::file_type::regular) {
      return false;
    }
    file_ = file;
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    out_ << "# Recorded by bantovelle " << BANTOVELLE_VERSION << "; replay with: bantovelle "
         << "--headless " << startLine << " --replay FILE\n";
    return Flush();
  }
  void Write(platform::Engine& engine, const platform::PointerEvent& e, uint64_t frame) {
    platform::Vec3 world = platform::Camera::Main(engine).ScreenToWorld(e.position);
    out_ << FormatReplayLine({frame, e.kind, {world.x, world.y}}) << '\n';
    Flush();
  }
  void WriteBack(uint64_t frame) {
    ReplayEvent back{.frame = frame};
    back.back = true;
    out_ << FormatReplayLine(back) << '\n';
    Flush();
  }

 private:
  // A recording that stops short (a full disk) says so once, rather than end as if whole.
  bool Flush() {
    out_.flush();
    if (out_ || failureSaid_) return static_cast<bool>(out_);
    failureSaid_ = true;
    std::cerr << "bantovelle: the replay file " << file_
              << " could not be written; the recording stops here\n";
    return false;
  }

  std::string file_;
  std::ofstream out_;
  bool failureSaid_ = false;
};

// Opens addresses in the system's browser, and tells the event log of each one (--log-events).
class LoggedLinkOpener final : public platform::LinkOpener {
 public:
  platform::Result<void> Open(const std::string& address) override {
    if (listener) listener(address);
    return browser.Open(address);
  }
  platform::SdlLinkOpener browser;
  std::function<void(const std::string&)> listener;
};

std::string StartOptions(const LaunchOptions& o) {
  if (o.level > 0) return "--level " + std::to_string(o.level);
  if (!o.levelFile.empty()) return "--level-file " + o.levelFile;
  if (!o.scene.empty()) return "--scene " + o.scene;
  return "";
}

// Everything the window's frames use, on the heap: in the browser the frames run after
// RunWindow has handed over to the page, so nothing they touch may live on its stack.
// Destroyed in reverse order: the window, the log's subscriptions, then the engine, before
// the link opener, the clipboard, the share chooser and the log the engine points at.
struct WindowSession {
  ReplayRecorder recorder;
  std::unique_ptr<EventLog> log;
  LoggedLinkOpener browser;
  platform::SdlClipboard clipboard;
  std::unique_ptr<platform::ShareSheet> systemShare;
  std::unique_ptr<Zendrix::SoundLibrary> sounds;  // the engine's clips wait on its worker
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<HeadlessLog> events;
  std::unique_ptr<platform::SdlApp> app;
};

}  // namespace

int RunWindow(const LaunchOptions& o, const scenes::SceneSettings& settings,
              const std::string& startScene) {
  if (o.renderDemo) {
    return platform::RunRenderDemo(
        {.frames = o.frames ? static_cast<std::uint64_t>(*o.frames) : 0});
  }

  auto session = std::make_shared<WindowSession>();
  WindowSession& s = *session;
  if (!o.recordFile.empty() && !s.recorder.Open(o.recordFile, StartOptions(o))) {
    std::cerr << "bantovelle: cannot write the replay file " << o.recordFile
              << " (it must be a regular file, or not yet exist)\n";
    return 1;
  }
  // Settings kept in memory write nothing into the data folder: no sounds or fonts are kept
  // there for the next start either.
  auto dataFolder = o.prefs == "memory"
                        ? platform::Result<std::filesystem::path>(platform::Failure{"unused"})
                        : platform::PersistentDataFolder();
  if (!dataFolder && o.prefs != "memory") {
    std::cerr << "bantovelle: " << dataFolder.Error() << "\n";
  }
  s.sounds = std::make_unique<Zendrix::SoundLibrary>(dataFolder ? dataFolder.Value()
                                                                : std::filesystem::path{});
  scenes::SceneSettings withSounds = settings;
  withSounds.sounds = s.sounds->Sounds();
  s.engine = std::make_unique<platform::Engine>();
  platform::Engine& engine = *s.engine;
  platform::Preferences::Install(engine, o.prefs == "memory"
                                             ? platform::Preferences::InMemory()
                                             : platform::Preferences::InDataFolder());
  std::shared_ptr<platform::AudioBackend> audio = platform::Audio::OpenDeviceLater();
  platform::Audio::Install(engine, audio);
  platform::SetLinkOpener(engine, &s.browser);
  platform::SetClipboard(engine, &s.clipboard);
  if (o.logEvents) {
    s.log = std::make_unique<EventLog>(std::cout);
    EventLog::Install(engine, s.log.get());
    s.events = std::make_unique<HeadlessLog>(engine);
    engine.onSceneLoaded = [&engine](const std::string& name) {
      LogEvent(engine, "scene", [&](EventLine& l) { l.Str("name", name); });
    };
  }
  scenes::RegisterGameScenes(engine, withSounds);
  scenes::BuildRoot(engine, withSounds);
  // The platform's own share chooser where it has one (a phone's, in the browser), before the
  // game's sheet, which takes what it cannot.
  s.systemShare = platform::OpenSystemShareSheet(platform::ShareSheetOf(engine));
  if (s.systemShare) platform::SetShareSheet(engine, s.systemShare.get());
  if (s.events) {
    if (auto* network = engine.FindComponent<platform::SimulatedAdNetwork>()) {
      s.events->WatchAds(*network);
    }
    HeadlessLog* events = s.events.get();
    s.browser.listener = [events](const std::string& address) { events->OnLink(address); };
  }
  engine.LoadScene(startScene);
  platform::SdlAppSettings window{.title = "Bantovelle", .background = scenes::kBackgroundColor};
  if (o.frames) window.frameLimit = static_cast<std::uint64_t>(*o.frames);
  if (o.logEvents) window.onQuit = [&engine] { LogEvent(engine, "quit"); };
  // What the first start looks up (the font's files) the next ones find kept.
  if (dataFolder) window.keepFolder = dataFolder.Value();
  // Sound waits until the window shows the game: after its second frame the sounds are read
  // (or made) on a worker, and the card opens and readies every clip for itself on helper
  // threads as the clips come. A run that ends at its first frame touches neither.
  Zendrix::SoundLibrary* sounds = s.sounds.get();
  window.onFrameShown = [sounds, audio](std::uint64_t frame) {
    if (frame != 1) return;
    sounds->Start();
    for (const auto& clip : sounds->Sounds()->All()) audio->Preload(clip);
  };
  if (!o.recordFile.empty()) {
    ReplayRecorder* recorder = &s.recorder;
    window.onPointerEvent = [recorder, &engine](const platform::PointerEvent& e, uint64_t frame) {
      recorder->Write(engine, e, frame);
    };
    window.onBackKey = [recorder](uint64_t frame) { recorder->WriteBack(frame); };
  }
  auto app = platform::SdlApp::Open(engine, window);
  if (!app) {
    std::cerr << "bantovelle: " << app.Error() << "\n";
    return 1;
  }
  s.app = std::move(app).Value();
  platform::SdlApp& running = *s.app;
  return platform::RunAppFrames(running, std::move(session));
}

}  // namespace Zendrix::app
