#include "game/app/headless_run.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "game/app/event_log.h"
#include "game/app/headless_log.h"
#include "game/app/replay.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/app/headless.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "platform/links/link_opener.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui.h"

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
  {
    platform::Engine engine;
    platform::Preferences::Install(engine, o.prefs == "memory"
                                               ? platform::Preferences::InMemory()
                                               : platform::Preferences::InDataFolder());
    EventLog::Install(engine, &log);
    platform::Audio::Install(engine, audio);
    platform::SetLinkOpener(engine, &links);
    // The interface takes presses (buttons select and click) but nothing is drawn.
    platform::UiSystem ui;
    ui.Attach(engine);
    HeadlessLog events(engine);
    audio->SetListener([&events](const platform::AudioRecord& r) { events.OnAudio(r); });
    links.SetListener([&events](const std::string& a) { events.OnLink(a); });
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
    long long endAt = limit;
    for (long long frame = 0; frame < endAt; ++frame) {
      while (next < input.size() && input[next].frame == static_cast<uint64_t>(frame)) {
        platform::QueueWorldPointer(engine, input[next].kind, input[next].world);
        ++next;
      }
      engine.Step(platform::kHeadlessStep);
      if (!stopAfter && events.AttemptEnded() && endAt == limit) endAt = frame + 1 + kTailFrames;
    }
    audio->SetListener({});
    links.SetListener({});
  }
  std::cout.flush();
  return 0;
}

}  // namespace app
