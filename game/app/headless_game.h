// The headless run: no window, no sound, fixed 1/60 s steps, pointer input
// from a replay, and the event log on stdout.
//
// A HeadlessGame is one such run on an engine of its own, with its own settings store, sound
// recorder, link recorder and event log; several may run side by side, stepped in turn on one
// thread or each on a thread of its own, and each gives the log it gives alone.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/app/event_log.h"
#include "game/app/headless_log.h"
#include "game/app/launch_options.h"
#include "game/app/replay.h"
#include "game/scenes/game_scenes.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/links/link_opener.h"
#include "platform/share/clipboard.h"
#include "platform/ui/ui.h"

namespace Zendrix::app {

class HeadlessGame {
 public:
  /// Sets the run up as the options say (its stop, its settings store), with `input` as its
  /// pointer input; the event log goes to `out`, which must outlive the run.
  HeadlessGame(const LaunchOptions& options, const scenes::SceneSettings& settings,
               const std::string& startScene, std::vector<ReplayEvent> input, std::ostream& out);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  /// Runs the next frame with its input; false, running nothing, once the run is over or has
  /// failed (a click on a button that is not there, a screenshot that cannot be written).
  bool Step();
  /// Steps until the run is over.
  void Run() {
    while (Step()) {
    }
  }
  platform::Engine& GetEngine() { return engine_; }
  /// 0, or 1 once the run has failed (said on stderr).
  int Status() const { return status_; }

 private:
  std::string replayFile_;
  std::optional<long long> screenshotAt_;
  std::string screenshotFile_;
  EventLog log_;
  std::shared_ptr<platform::SilentAudioBackend> audio_;
  platform::RecordingLinkOpener links_;
  platform::RecordingClipboard clipboard_;
  platform::Engine engine_;
  platform::UiSystem ui_;
  HeadlessLog events_;
  std::vector<ReplayEvent> input_;
  size_t next_ = 0;
  // The releases of clicks, each for the frame after its press.
  std::vector<std::pair<long long, platform::Vec2>> releases_;
  int status_ = 0;
  long long frame_ = 0;
  long long limit_ = 0;
  long long endAt_ = 0;
  bool stopAsked_ = false;
};

/// Runs the game headless as the options say, the event log on stdout; the exit status.
int RunHeadless(const LaunchOptions& options, const scenes::SceneSettings& settings,
                const std::string& startScene);

}  // namespace Zendrix::app
