#include "game/app/headless_run.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/app/event_log.h"
#include "game/app/headless_log.h"
#include "game/app/replay.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/app/headless.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "game/scenes/object_templates.h"
#include "platform/image/frame_capture.h"
#include "platform/image/image.h"
#include "platform/links/link_opener.h"
#include "platform/prefs/preferences.h"
#include "platform/share/clipboard.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"

namespace app {
namespace {

// With no stop asked for and no attempt that ends, a run stops after ten minutes of game time.
constexpr long long kSafetyFrames = 60LL * 60 * 10;
// After the attempt ends the run goes on for a second, so that what follows at once (the music
// stopping, the screenshot) is in the log too.
constexpr long long kTailFrames = 60;

platform::Result<std::vector<ReplayEvent>> LoadReplay(const std::string& file) {
  if (file.empty()) return std::vector<ReplayEvent>{};
  auto text = platform::ReadTextFile(file);
  if (!text) return platform::Failure{text.error()};
  auto parsed = ParseReplay(text.value());
  if (!parsed) return platform::Failure{file + ": " + parsed.error()};
  return parsed;
}

// The centre of the topmost active, interactable button whose object is named `name`, in
// logical screen pixels; nothing when there is none.
std::optional<platform::Vec2> ButtonCentre(platform::Engine& engine, const std::string& name) {
  std::optional<platform::Vec2> centre;
  platform::Ui::Of(engine).ForEachPlaced(
      platform::UiCanvas::Screen(),
      [&](platform::UiRect& rect, const platform::UiPlacement& placed) {
        auto* button = rect.Object().GetComponent<platform::UiButton>();
        if (button && button->IsInteractable() && rect.Object().Name() == name) {
          centre = placed.Center();
        }
      });
  return centre;
}

// The scene as it stands, drawn as the window would draw it, written as a PNG to `file`.
platform::Result<void> WriteScreenshot(platform::Engine& engine, const std::string& file) {
  auto picture = platform::RenderDetached(engine, 720, 1280, scenes::kBackgroundColor, 3);
  if (!picture) return platform::Failure{picture.error()};
  auto png = platform::EncodeImagePng(picture.value());
  if (!png) return platform::Failure{png.error()};
  return platform::WriteFileAtomically(file, png.value());
}

}  // namespace

int RunHeadless(const LaunchOptions& o, const scenes::SceneSettings& settings,
                const std::string& startScene) {
  auto replay = LoadReplay(o.replayFile);
  if (!replay) {
    std::cerr << "bantovelle: " << replay.error() << "\n";
    return 1;
  }

  EventLog log(std::cout);
  // Sound and links are only written down, never played or opened.
  auto audio = std::make_shared<platform::SilentAudioBackend>(
      platform::SilentAudioBackend::Listener{}, /*keepRecords=*/false);
  platform::RecordingLinkOpener links;
  int status = 0;
  {
    platform::Engine engine;
    platform::Preferences::Install(engine, o.prefs == "memory"
                                               ? platform::Preferences::InMemory()
                                               : platform::Preferences::InDataFolder());
    EventLog::Install(engine, &log);
    platform::Audio::Install(engine, audio);
    platform::SetLinkOpener(engine, &links);
    platform::RecordingClipboard clipboard;
    platform::SetClipboard(engine, &clipboard);
    // The interface takes presses (buttons select and click) but nothing is drawn.
    platform::UiSystem ui;
    ui.Attach(engine);
    HeadlessLog events(engine);
    audio->SetListener([&events](const platform::AudioRecord& r) { events.OnAudio(r); });
    links.SetListener([&events](const std::string& a) { events.OnLink(a); });
    clipboard.SetListener([&events](const std::string& t) { events.OnClipboard(t); });
    engine.onSceneLoaded = [&engine](const std::string& name) {
      LogEvent(engine, "scene", [&](EventLine& l) { l.Str("name", name); });
    };
    scenes::RegisterGameScenes(engine, settings);
    scenes::BuildRoot(engine, settings);
    if (auto* network = engine.FindComponent<platform::SimulatedAdNetwork>())
      events.WatchAds(*network);
    engine.LoadScene(startScene);

    std::optional<long long> stopAfter = o.frames;
    if (o.seconds) stopAfter = static_cast<long long>(std::ceil(*o.seconds * 60.0 - 1e-6));
    const long long limit = stopAfter.value_or(kSafetyFrames);
    const std::vector<ReplayEvent>& input = replay.value();
    size_t next = 0;
    // The releases of clicks, each for the frame after its press.
    std::vector<std::pair<long long, platform::Vec2>> releases;
    long long endAt = limit;
    for (long long frame = 0; frame < endAt && status == 0; ++frame) {
      for (auto& [at, where] : releases) {
        if (at == frame) engine.QueuePointerEvent({platform::PointerEvent::Kind::kUp, where});
      }
      std::erase_if(releases, [frame](const auto& r) { return r.first <= frame; });
      while (next < input.size() && input[next].frame == static_cast<uint64_t>(frame)) {
        const ReplayEvent& e = input[next++];
        if (!e.IsClick()) {
          platform::QueueWorldPointer(engine, e.kind, e.world);
          continue;
        }
        std::optional<platform::Vec2> centre = ButtonCentre(engine, e.button);
        if (!centre) {
          std::cerr << "bantovelle: " << o.replayFile << ": line " << e.line
                    << ": no active button named '" << e.button << "' at frame " << frame << "\n";
          status = 1;
          break;
        }
        engine.QueuePointerEvent({platform::PointerEvent::Kind::kDown, *centre});
        releases.emplace_back(frame + 1, *centre);
      }
      if (status != 0) break;
      engine.Step(platform::kHeadlessStep);
      if (o.screenshotAt && *o.screenshotAt == frame) {
        if (auto written = WriteScreenshot(engine, o.screenshotFile); !written) {
          std::cerr << "bantovelle: cannot write the screenshot " << o.screenshotFile << ": "
                    << written.error() << "\n";
          status = 1;
        }
      }
      if (!stopAfter && events.AttemptEnded() && endAt == limit) endAt = frame + 1 + kTailFrames;
    }
    audio->SetListener({});
    links.SetListener({});
    clipboard.SetListener({});
    platform::SetClipboard(engine, nullptr);
  }
  std::cout.flush();
  return status;
}

}  // namespace app
