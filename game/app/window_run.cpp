#include "game/app/window_run.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "game/app/replay.h"
#include "game/scenes/object_templates.h"
#include "platform/app/render_demo.h"
#include "platform/app/sdl_app.h"
#include "platform/audio/audio.h"
#include "platform/links/link_opener.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/share/clipboard.h"

namespace app {
namespace {

// Writes the window's pointer input as a replay, a line per event, flushed as it goes so that
// a crash keeps everything up to it.
class ReplayRecorder {
 public:
  bool Open(const std::string& file, const std::string& startLine) {
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    out_ << "# Recorded by bantovelle " << BANTOVELLE_VERSION << "; replay with: bantovelle "
         << "--headless " << startLine << " --replay FILE\n";
    out_.flush();
    return true;
  }
  void Write(platform::Engine& engine, const platform::PointerEvent& e, uint64_t frame) {
    platform::Vec3 world = platform::Camera::Main(engine).ScreenToWorld(e.position);
    out_ << FormatReplayLine({frame, e.kind, {world.x, world.y}}) << '\n';
    out_.flush();
  }

 private:
  std::ofstream out_;
};

std::string StartOptions(const LaunchOptions& o) {
  if (o.level > 0) return "--level " + std::to_string(o.level);
  if (!o.levelFile.empty()) return "--level-file " + o.levelFile;
  if (!o.scene.empty()) return "--scene " + o.scene;
  return "";
}

}  // namespace

int RunWindow(const LaunchOptions& o, const scenes::SceneSettings& settings,
              const std::string& startScene) {
  if (o.renderDemo) return platform::RunRenderDemo();

  ReplayRecorder recorder;
  if (!o.recordFile.empty() && !recorder.Open(o.recordFile, StartOptions(o))) {
    std::cerr << "bantovelle: cannot write the replay file " << o.recordFile << "\n";
    return 1;
  }
  platform::SdlLinkOpener browser;
  int status = 0;
  {
    platform::Engine engine;
    platform::Preferences::Install(engine, o.prefs == "memory"
                                               ? platform::Preferences::InMemory()
                                               : platform::Preferences::InDataFolder());
    platform::Audio::Install(engine, platform::Audio::OpenDevice());
    platform::SetLinkOpener(engine, &browser);
    platform::SdlClipboard clipboard;
    platform::SetClipboard(engine, &clipboard);
    scenes::RegisterGameScenes(engine, settings);
    scenes::BuildRoot(engine, settings);
    engine.LoadScene(startScene);
    platform::SdlAppSettings window{.title = "Bantovelle", .background = scenes::kBackgroundColor};
    if (!o.recordFile.empty()) {
      window.onPointerEvent = [&recorder, &engine](const platform::PointerEvent& e,
                                                   uint64_t frame) {
        recorder.Write(engine, e, frame);
      };
    }
    auto app = platform::SdlApp::Open(engine, window);
    if (!app) {
      std::cerr << "bantovelle: " << app.error() << "\n";
      status = 1;
    } else {
      status = app.value()->Run();
    }
  }
  return status;
}

}  // namespace app
