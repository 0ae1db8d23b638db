/*
 * Plays shots on a headless run of the game by feeding it pointer events. The constructor installs
 * the services, subscribes to the game's traces and loads the ingame scene. From then on
 * WaitUntilReady and Fire advance the engine through Idle, which keeps frame_ in step with it. A
 * caller waits for readiness, then fires; the subscriptions set flags in Run while the frames run,
 * and Fire turns those flags into the outcome.
 */
#include "tools/solver/shot_engine.h"

#include <cmath>
#include <utility>

#include "game/flow/game_trace.h"
#include "game/flow/ingame_manager.h"
#include "game/level/level_json.h"
#include "game/player/player_controller.h"
#include "platform/app/headless.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/links/link_opener.h"
#include "platform/prefs/preferences.h"
#include "platform/share/clipboard.h"
#include "platform/ui/ui.h"

namespace Zendrix::solver {

// A unit vector, so Fire's drag is kAimLength long whatever the angle; angle 0 gives (1, 0).
platform::Vec2 Shot::Direction() const {
  return {std::cos(angle), std::sin(angle)};
}

platform::Result<std::string> EndlessLevelText(const std::string& levelText) {
  platform::Result<LevelData> level = ReadLevel(levelText);
  if (!level) return platform::Failure{level.Error()};
  LevelData endless = std::move(level).Value();
  // A billion moves outlast any search; a negative threshold is never reached, so every shot
  // ends with the objects coming back.
  endless.NumberOfMoves = 1'000'000'000;
  endless.PercentToCompleteLevel = -1;
  return WriteLevel(endless);
}

// Everything one headless run of the game needs, in the order it must be torn down.
struct ShotEngine::Run {
  std::shared_ptr<platform::SilentAudioBackend> audio =
      std::make_shared<platform::SilentAudioBackend>(platform::SilentAudioBackend::Listener{},
                                                     /*keepRecords=*/false);
  // The engine is handed plain pointers to these two, so they stand before it: members are
  // destroyed in reverse order, and both outlive it.
  platform::RecordingLinkOpener links;
  platform::RecordingClipboard clipboard;
  platform::Engine engine;
  platform::UiSystem ui;
  platform::Subscription launched;
  platform::Subscription judged;
  platform::Subscription hit;
  platform::Subscription built;
  long long builtFrame = -1;
  bool wasLaunched = false;
  bool wasJudged = false;
  // Holds the last judged share, so it belongs to the current shot only once wasJudged is set.
  int percent = 100;
  int reflectHits = 0;
};

ShotEngine::ShotEngine(std::string levelText, const scenes::SceneSettings& base)
    : run_(std::make_unique<Run>()) {
  Run& r = *run_;
  platform::Engine& engine = r.engine;
  platform::Preferences::Install(engine, platform::Preferences::InMemory());
  platform::Audio::Install(engine, r.audio);
  platform::SetLinkOpener(engine, &r.links);
  platform::SetClipboard(engine, &r.clipboard);
  r.ui.Attach(engine);
  scenes::SceneSettings settings = base;
  settings.testingLevelText = std::move(levelText);
  settings.screenshots = false;
  settings.ads.network.mode = platform::AdNetworkMode::kOff;
  scenes::RegisterGameScenes(engine, settings);
  scenes::BuildRoot(engine, settings);
  // Subscribed before LoadScene, so that no build outcome is missed.
  r.launched =
      GameTrace::Launched(engine).Subscribe([&r](const LaunchTrace&) { r.wasLaunched = true; });
  r.judged = GameTrace::Judged(engine).Subscribe([&r](const JudgedTrace& j) {
    r.wasJudged = true;
    r.percent = j.percent;
  });
  r.hit = GameTrace::Hit(engine).Subscribe([&r](const HitTrace& h) {
    if (h.kind == HitTrace::Kind::kReflect) ++r.reflectHits;
  });
  r.built = IngameManager::LevelBuildFinished(engine).Subscribe([this](const LevelBuildOutcome& o) {
    // Only the first successful build counts; later ones leave builtFrame alone.
    if (o.kind == LevelBuildOutcome::Kind::kBuilt && run_->builtFrame < 0) {
      run_->builtFrame = frame_;
    }
  });
  engine.LoadScene(scenes::kIngame);
}

long long ShotEngine::BuiltFrame() const {
  return run_->builtFrame;
}

// Ends the subscriptions first, while the Run and the object their callbacks refer to are still
// whole.
ShotEngine::~ShotEngine() {
  run_->launched.Reset();
  run_->judged.Reset();
  run_->hit.Reset();
  run_->built.Reset();
}

platform::Engine& ShotEngine::GetEngine() {
  return run_->engine;
}

void ShotEngine::Idle() {
  run_->engine.Step(platform::kHeadlessStep);
  // Counted after the step, so a callback during the first step still sees frame 0.
  ++frame_;
}

bool ShotEngine::WaitUntilReady() {
  platform::Engine& engine = run_->engine;
  // Checks before it steps, so a ball that is ready already costs no frame.
  for (long long waited = 0; waited <= kReadyLimitFrames; ++waited) {
    const PlayerController* player = PlayerController::Instance(engine);
    const IngameManager* game = IngameManager::Instance(engine);
    if (player && game && game->IngameState() == Zendrix::IngameState::Ingame_Playing &&
        !player->IsOutOfTheScreen() && !player->IsMovable() && !player->IsMoving()) {
      return true;
    }
    Idle();
  }
  return false;
}

ShotOutcome ShotEngine::Fire(const Shot& shot, long long* launchedAt) {
  Run& r = *run_;
  while (frame_ < shot.frame) Idle();
  // Read after the idle wait: a shot for frame 100 on an engine already at 120 reports 120.
  if (launchedAt) *launchedAt = frame_;
  // The subscriptions last across shots, so what the shot before left must be cleared here.
  r.wasLaunched = false;
  r.wasJudged = false;
  r.reflectHits = 0;
  const platform::Vec2 aim = shot.at + shot.Direction() * kAimLength;
  using Kind = platform::PointerEvent::Kind;
  // Each event gets a step of its own: press in frame f, drag in f + 1, release in f + 2.
  platform::QueueWorldPointer(r.engine, Kind::kDown, shot.at);
  Idle();
  platform::QueueWorldPointer(r.engine, Kind::kMove, aim);
  Idle();
  platform::QueueWorldPointer(r.engine, Kind::kUp, aim);
  Idle();
  // Stored before the early return too, so ReflectHits never shows an earlier shot's count.
  reflectHits_ = r.reflectHits;
  if (!r.wasLaunched) return {ShotOutcome::Kind::kNotPlaced, 100};
  for (long long i = 0; i < kTrappedFrames && !r.wasJudged; ++i) Idle();
  reflectHits_ = r.reflectHits;
  if (!r.wasJudged) return {ShotOutcome::Kind::kTrapped, 100};
  return {ShotOutcome::Kind::kJudged, r.percent};
}

}  // namespace Zendrix::solver
