#include "game/app/headless_game.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/app/event_log.h"
#include "game/app/headless_log.h"
#include "game/app/replay.h"
#include "game/scenes/object_templates.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/app/headless.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "platform/image/frame_capture.h"
#include "platform/image/image.h"
#include "platform/input/back_key.h"
#include "platform/links/link_opener.h"
#include "platform/prefs/preferences.h"
#include "platform/share/clipboard.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"

namespace Zendrix::app {
namespace {

// With no stop asked for and no attempt that ends, a run stops after ten minutes of game time.
constexpr long long kSafetyFrames = 60LL * 60 * 10;
// After the attempt ends the run goes on for a second, so that what follows at once (the music
// stopping, the screenshot) is in the log too.
constexpr long long kTailFrames = 60;

platform::Result<std::vector<ReplayEvent>> LoadReplay(const std::string& file) {
  if (file.empty()) return std::vector<ReplayEvent>{};
  auto text = platform::ReadTextFile(file, kReplayFileLimit);
  if (!text) return platform::Failure{text.Error()};
  auto parsed = ParseReplay(text.Value());
  if (!parsed) return platform::Failure{file + ": " + parsed.Error()};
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
  if (!picture) return platform::Failure{picture.Error()};
  auto png = platform::EncodeImagePng(picture.Value());
  if (!png) return platform::Failure{png.Error()};
  return platform::WriteFileAtomically(file, png.Value());
}

}  // namespace

HeadlessGame::HeadlessGame(const LaunchOptions& o, const scenes::SceneSettings& settings,
                           const std::string& startScene, std::vector<ReplayEvent> input,
                           std::ostream& out)
    : replayFile_(o.replayFile),
      screenshotAt_(o.screenshotAt),
      screenshotFile_(o.screenshotFile),
      log_(out),
      // Sound and links are only written down, never played or opened.
      audio_(std::make_shared<platform::SilentAudioBackend>(
          platform::SilentAudioBackend::Listener{}, /*keepRecords=*/false)),
      events_(engine_),
      input_(std::move(input)) {
  platform::Preferences::Install(engine_, o.prefs == "memory"
                                              ? platform::Preferences::InMemory()
                                              : platform::Preferences::InDataFolder());
  EventLog::Install(engine_, &log_);
  platform::Audio::Install(engine_, audio_);
  platform::SetLinkOpener(engine_, &links_);
  platform::SetClipboard(engine_, &clipboard_);
  // The interface takes presses (buttons select and click) but nothing is drawn. A screenshot
  // draws the texts: in the font a window start found and kept, else in the one the system's
  // packages put where it is known to be, without starting fontconfig.
  ui_.Attach(engine_);
  platform::FindFontWithoutSearch();
  if (o.prefs != "memory") {
    if (auto folder = platform::PersistentDataFolder()) {
      platform::KeepFontChoiceIn(folder.Value() / "fonts.txt");
    }
  }
  audio_->SetListener([this](const platform::AudioRecord& r) { events_.OnAudio(r); });
  links_.SetListener([this](const std::string& a) { events_.OnLink(a); });
  clipboard_.SetListener([this](const std::string& t) { events_.OnClipboard(t); });
  engine_.onSceneLoaded = [this](const std::string& name) {
    LogEvent(engine_, "scene", [&](EventLine& l) { l.Str("name", name); });
  };
  scenes::RegisterGameScenes(engine_, settings);
  scenes::BuildRoot(engine_, settings);
  if (auto* network = engine_.FindComponent<platform::SimulatedAdNetwork>()) {
    events_.WatchAds(*network);
  }
  engine_.LoadScene(startScene);

  std::optional<long long> stopAfter = o.frames;
  if (o.seconds) stopAfter = static_cast<long long>(std::ceil(*o.seconds * 60.0 - 1e-6));
  stopAsked_ = stopAfter.has_value();
  limit_ = stopAfter.value_or(kSafetyFrames);
  endAt_ = limit_;
}

HeadlessGame::~HeadlessGame() {
  audio_->SetListener({});
  links_.SetListener({});
  clipboard_.SetListener({});
}

bool HeadlessGame::Step() {
  if (status_ != 0 || frame_ >= endAt_) return false;
  const long long frame = frame_;
  for (auto& [at, where] : releases_) {
    if (at == frame) engine_.QueuePointerEvent({platform::PointerEvent::Kind::kUp, where});
  }
  std::erase_if(releases_, [frame](const auto& r) { return r.first <= frame; });
  while (next_ < input_.size() && input_[next_].frame == static_cast<uint64_t>(frame)) {
    const ReplayEvent& e = input_[next_++];
    if (e.back) {
      platform::BackKey::Of(engine_).Press();
      continue;
    }
    if (!e.IsClick()) {
      platform::QueueWorldPointer(engine_, e.kind, e.world);
      continue;
    }
    std::optional<platform::Vec2> centre = ButtonCentre(engine_, e.button);
    if (!centre) {
      std::cerr << "bantovelle: " << replayFile_ << ": line " << e.line
                << ": no active button named " << platform::Excerpt(e.button) << " at frame "
                << frame << "\n";
      status_ = 1;
      return false;
    }
    engine_.QueuePointerEvent({platform::PointerEvent::Kind::kDown, *centre});
    releases_.emplace_back(frame + 1, *centre);
  }
  engine_.Step(platform::kHeadlessStep);
  ++frame_;
  // As in the window: a back key that the game left, or its wish to quit, ends the run.
  platform::BackKey& back = platform::BackKey::Of(engine_);
  if (back.TakePress() || back.QuitRequested()) {
    LogEvent(engine_, "quit");
    endAt_ = frame_;
    return false;
  }
  if (screenshotAt_ && *screenshotAt_ == frame) {
    if (auto written = WriteScreenshot(engine_, screenshotFile_); !written) {
      std::cerr << "bantovelle: cannot write the screenshot " << screenshotFile_ << ": "
                << written.Error() << "\n";
      status_ = 1;
      return false;
    }
  }
  if (!stopAsked_ && events_.AttemptEnded() && endAt_ == limit_) endAt_ = frame + 1 + kTailFrames;
  return true;
}

int RunHeadless(const LaunchOptions& o, const scenes::SceneSettings& settings,
                const std::string& startScene) {
  auto replay = LoadReplay(o.replayFile);
  if (!replay) {
    std::cerr << "bantovelle: " << replay.Error() << "\n";
    return 1;
  }
  int status = 0;
  {
    HeadlessGame game(o, settings, startScene, std::move(replay).Value(), std::cout);
    game.Run();
    status = game.Status();
  }
  std::cout.flush();
  return status;
}

}  // namespace Zendrix::app
