/*
 * Turns what happens in the game into lines of the event log. The constructor subscribes to game,
 * view and share events, and each handler writes its line at once through LogEvent, so lines come
 * out in the order the handlers run. Audio, links and the clipboard do not arrive by subscription:
 * HeadlessGame forwards them from its recorders' listeners, and it calls WatchAds separately if it
 * finds an ad network. Some handlers also set attemptEnded_, which HeadlessGame reads after a step
 * to decide when a run with no stop of its own ends.
 */
#include "game/app/headless_log.h"

#include <filesystem>

#include "game/app/event_log.h"
#include "game/flow/game_trace.h"
#include "game/flow/ingame_manager.h"
#include "game/flow/ingame_state.h"
#include "game/flow/level_construction.h"
#include "game/objects/obstacle_controller.h"
#include "game/player/player_controller.h"
#include "game/services/share_manager.h"
#include "game/views/view_controller.h"
#include "game/views/view_trace.h"
#include "platform/share/desktop_share_sheet.h"
#include "platform/share/share.h"

namespace Zendrix::app {

using Zendrix::IngameState;

// The handlers capture `this` and are held in subscriptions_, so the object must stay where it is
// while they are. It keeps only a reference to the engine, which has to outlive it; HeadlessGame
// ensures this by declaring engine_ before events_.
HeadlessLog::HeadlessLog(platform::Engine& engine) : engine_(engine) {
  subscriptions_.push_back(
      IngameManager::GameStateChanged(engine_).Subscribe([this](IngameState s) {
        LogEvent(engine_, "state", [&](EventLine& l) { l.Str("value", Zendrix::ToString(s)); });
        // Either state ends the attempt for good: the flag is never cleared, so a retry started
        // later does not undo it. When no stop was asked for, HeadlessGame then runs 60 more
        // frames and ends.
        if (s == IngameState::Ingame_CompletedLevel || s == IngameState::Ingame_GameOver) {
          attemptEnded_ = true;
        }
      }));
  subscriptions_.push_back(
      PlayerController::PlayerStateChanged(engine_).Subscribe([this](Zendrix::PlayerState s) {
        LogEvent(engine_, "player", [&](EventLine& l) { l.Str("value", Zendrix::ToString(s)); });
      }));
  subscriptions_.push_back(
      IngameManager::LevelBuildFinished(engine_).Subscribe([this](const LevelBuildOutcome& o) {
        switch (o.kind) {
          case LevelBuildOutcome::Kind::kBuilt: {
            // The manager is looked up when the build finishes, and a missing one gives zeros
            // rather than a dropped line, so the keys are the same in each level_built line.
            IngameManager* m = IngameManager::Instance(engine_);
            int obstacles = static_cast<int>(engine_.FindComponents<ObstacleController>().size());
            LogEvent(engine_, "level_built", [&](EventLine& l) {
              l.Int("level", o.level)
                  .Int("reflect_objects", m ? m->totalReflectObjectFadedTemp : 0)
                  .Int("obstacles", obstacles)
                  .Int("moves", m ? m->numberOfMoves : 0)
                  .Int("threshold", m ? m->percentToCpmpleteLevel : 0);
            });
            break;
          }
          case LevelBuildOutcome::Kind::kFailed:
            LogEvent(engine_, "level_failed",
                     [&](EventLine& l) { l.Int("level", o.level).Str("reason", o.reason); });
            // A level that cannot be built ends the attempt too; otherwise a run with no stop
            // asked for could go on to the limit of 60 * 60 * 10 = 36000 frames.
            attemptEnded_ = true;
            break;
          case LevelBuildOutcome::Kind::kAllLevelsCompleted:
            LogEvent(engine_, "all_levels_completed",
                     [&](EventLine& l) { l.Int("level", o.level); });
            attemptEnded_ = true;
            break;
        }
      }));
  subscriptions_.push_back(GameTrace::Launched(engine_).Subscribe([this](const LaunchTrace& t) {
    LogEvent(engine_, "launch", [&](EventLine& l) {
      l.Num("x", t.position.x)
          .Num("y", t.position.y)
          .Num("dx", t.direction.x)
          .Num("dy", t.direction.y)
          .Int("moves_left", t.movesLeft);
    });
  }));
  subscriptions_.push_back(
      GameTrace::PlaceRefused(engine_).Subscribe([this](const PlaceRefusedTrace& t) {
        LogEvent(engine_, "place_refused", [&](EventLine& l) {
          l.Num("x", t.position.x).Num("y", t.position.y).Str("reason", ToString(t.reason));
        });
      }));
  subscriptions_.push_back(GameTrace::Hit(engine_).Subscribe([this](const HitTrace& t) {
    LogEvent(engine_, "hit", [&](EventLine& l) {
      // Anything but a reflect hit is written as an obstacle, so a new kind would need a name of
      // its own here.
      l.Str("kind", t.kind == HitTrace::Kind::kReflect ? "reflect" : "obstacle")
          .Str("id", t.id)
          .Int("index", t.index);
    });
  }));
  subscriptions_.push_back(GameTrace::LeftScreen(engine_).Subscribe([this](platform::Vec2 p) {
    LogEvent(engine_, "left_screen", [&](EventLine& l) { l.Num("x", p.x).Num("y", p.y); });
  }));
  subscriptions_.push_back(GameTrace::Judged(engine_).Subscribe([this](const JudgedTrace& t) {
    // Outcomes other than completed and retry are written as died.
    const char* outcome = t.outcome == JudgedTrace::Outcome::kCompleted ? "completed"
                          : t.outcome == JudgedTrace::Outcome::kRetry   ? "retry"
                                                                        : "died";
    LogEvent(engine_, "judged",
             [&](EventLine& l) { l.Int("percent", t.percent).Str("outcome", outcome); });
  }));
  subscriptions_.push_back(GameTrace::SavedLevelWritten(engine_).Subscribe([this](int value) {
    LogEvent(engine_, "saved_level", [&](EventLine& l) { l.Int("value", value); });
  }));
  subscriptions_.push_back(GameTrace::StarsEarned(engine_).Subscribe([this](const StarsTrace& t) {
    LogEvent(engine_, "stars", [&](EventLine& l) {
      l.Int("level", t.level).Int("value", t.value).Int("best", t.best);
    });
  }));
  subscriptions_.push_back(
      GameTrace::SaveFailed(engine_).Subscribe([this](const SaveFailedTrace& t) {
        LogEvent(engine_, "save_failed", [&](EventLine& l) {
          l.Str("key", t.key).Int("value", t.value).Str("reason", t.reason);
        });
      }));
  subscriptions_.push_back(
      ViewController::VisibilityChanged(engine).Subscribe([this](const ViewVisibility& v) {
        LogEvent(engine_, "view",
                 [&](EventLine& l) { l.Str("name", v.name).Bool("shown", v.shown); });
      }));
  // The share sheet is logged as a view under a fixed name, so its lines have the same form as
  // those of the game's own views.
  subscriptions_.push_back(
      platform::DesktopShareSheet::OpenChanged(engine).Subscribe([this](bool open) {
        LogEvent(engine_, "view",
                 [&](EventLine& l) { l.Str("name", "share_sheet").Bool("shown", open); });
      }));
  subscriptions_.push_back(
      platform::ShareRequested(engine).Subscribe([this](const platform::ShareRequest& r) {
        LogEvent(engine_, "share", [&](EventLine& l) {
          // Absent parts are written as null instead of being left out, which tells a missing
          // subject from an empty one and keeps the same three keys in each share line.
          if (r.subject) {
            l.Str("subject", *r.subject);
          } else {
            l.Null("subject");
          }
          if (r.text) {
            l.Str("text", *r.text);
          } else {
            l.Null("text");
          }
          if (r.files.empty()) {
            l.Null("file");
          } else {
            // Only the first file is named, and without its folder, so the log does not change
            // with where the file was saved: /tmp/run1/shot.png gives shot.png.
            l.Str("file", std::filesystem::path(r.files.front().path).filename().string());
          }
        });
      }));
  subscriptions_.push_back(Zendrix::ShareManager::ScreenshotTaken(engine).Subscribe(
      [this](const Zendrix::ScreenshotInfo& s) {
        LogEvent(engine_, "screenshot", [&](EventLine& l) {
          l.Str("file", s.file).Int("width", s.width).Int("height", s.height);
        });
      }));
  subscriptions_.push_back(ViewTrace::ReviveCountWritten(engine_).Subscribe([this](float v) {
    LogEvent(engine_, "revive_count", [&](EventLine& l) { l.Num("value", v); });
  }));
  subscriptions_.push_back(ViewTrace::HintVisibilityChanged(engine_).Subscribe(
      [this](bool v) { LogEvent(engine_, "hint", [&](EventLine& l) { l.Bool("visible", v); }); }));
}

void HeadlessLog::OnClipboard(const std::string& text) {
  LogEvent(engine_, "clipboard", [&](EventLine& l) { l.Str("text", text); });
}

void HeadlessLog::OnAudio(const platform::AudioRecord& r) {
  using platform::AudioCall;
  // One-shots are logged whatever their source; the source is tested only for the calls that get
  // past this.
  if (r.call == AudioCall::OneShot) {
    LogEvent(engine_, "sound", [&](EventLine& l) { l.Str("clip", r.clip); });
    return;
  }
  // The music's own clip: what a listener would notice. Volume ramps and switches are left out.
  if (r.source != "music") return;
  if (r.call == AudioCall::Play || r.call == AudioCall::Pause || r.call == AudioCall::Resume ||
      r.call == AudioCall::Stop) {
    LogEvent(engine_, "music", [&](EventLine& l) {
      l.Str("action", platform::ToString(r.call));
      // The clip is named only when it starts; pause, resume and stop carry just the action.
      if (r.call == AudioCall::Play) l.Str("clip", r.clip);
    });
  }
}

// HeadlessGame calls this before loading the start scene, so that adverts reported while it loads
// are logged as well.
void HeadlessLog::WatchAds(platform::SimulatedAdNetwork& network) {
  subscriptions_.push_back(network.Reported.Subscribe([this](const platform::AdReport& r) {
    // A full-screen advert is a view of its own, over every other.
    const bool fullScreen = r.kind != platform::AdKind::kBanner;
    // The two view lines bracket the advert's own: the view is shown before the shown report and
    // hidden after the closed one. A banner gives only the ad line.
    if (fullScreen && r.action == platform::AdAction::kShown) {
      LogEvent(engine_, "view", [&](EventLine& l) { l.Str("name", "ad").Bool("shown", true); });
    }
    LogEvent(engine_, "ad", [&](EventLine& l) {
      l.Str("kind", platform::ToString(r.kind)).Str("action", platform::ToString(r.action));
    });
    if (fullScreen && r.action == platform::AdAction::kClosed) {
      LogEvent(engine_, "view", [&](EventLine& l) { l.Str("name", "ad").Bool("shown", false); });
    }
  }));
}

void HeadlessLog::OnLink(const std::string& address) {
  LogEvent(engine_, "link", [&](EventLine& l) { l.Str("url", address); });
}

}  // namespace Zendrix::app
