#include "game/app/headless_run.h"

#include <iostream>
#include <optional>

#include "game/app/event_log.h"
#include "game/app/replay.h"
#include "platform/app/headless.h"
#include "platform/files/files.h"

namespace app {
namespace {

// With no stop asked for and no attempt to end, a run stops after this much game time.
constexpr long long kSafetyFrames = 60LL * 60 * 10;

}  // namespace

int RunHeadless(const LaunchOptions& o, const scenes::SceneSettings& settings,
                const std::string& startScene) {
  std::vector<ReplayEvent> replay;
  if (!o.replayFile.empty()) {
    auto text = platform::ReadTextFile(o.replayFile);
    if (!text) {
      std::cerr << "bantovelle: " << text.error() << "\n";
      return 1;
    }
    auto parsed = ParseReplay(text.value());
    if (!parsed) {
      std::cerr << "bantovelle: " << o.replayFile << ": " << parsed.error() << "\n";
      return 1;
    }
    replay = std::move(parsed).value();
  }

  EventLog log(std::cout);
  EventLog::SetCurrent(&log);
  int status = 0;
  {
    platform::Engine engine;
    engine.onSceneLoaded = [&engine](const std::string& name) {
      LogEvent(engine.FrameNumber(), "scene", [&](EventLine& l) { l.Str("name", name); });
    };
    scenes::RegisterGameScenes(engine, settings);
    scenes::BuildRoot(engine);
    engine.LoadScene(startScene);

    std::optional<long long> stopAfter = o.frames;
    if (o.seconds) stopAfter = static_cast<long long>(std::ceil(*o.seconds * 60.0 - 1e-6));
    long long limit = stopAfter.value_or(kSafetyFrames);
    size_t next = 0;
    for (long long frame = 0; frame < limit; ++frame) {
      while (next < replay.size() && replay[next].frame == static_cast<uint64_t>(frame)) {
        platform::QueueWorldPointer(engine, replay[next].kind, replay[next].world);
        ++next;
      }
      engine.Step(platform::kHeadlessStep);
    }
  }
  EventLog::SetCurrent(nullptr);
  std::cout.flush();
  return status;
}

}  // namespace app
