// A small game scene around the player, on the game's own long-lived root (services, views):
// a pool with a dot template, the ball with its sprite and trail, and level objects with real
// reflect object and obstacle behaviour on boxes of known size. The level builder lays the
// objects out as level construction does (activate, place, set the action), fills the game
// state controller's lists and readies the ball.
//
// Shared by the player's tests and its benchmark; free of any test framework.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/game_trace.h"
#include "game/flow/ingame_manager.h"
#include "game/level/level_data.h"
#include "game/level/pool_manager.h"
#include "game/objects/hint_controller.h"
#include "game/objects/layers.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/player/player_controller.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/render/trail.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix::player_world {

using platform::Vec2;
using platform::Vec3;

/// One object of the test level: a box of `size` at `position`, turned by `angle` degrees.
/// A plain object is a bare collider on `layer`, with no behaviour.
struct LevelObject {
  enum class Kind { kReflect, kObstacle, kPlain };
  Kind kind = Kind::kReflect;
  Vec2 position{};
  Vec2 size{1.0f, 0.2f};
  float angle = 0.0f;
  ActionData action{};
  int layer = 0;
  /// The template identifier; the controller's default when empty.
  std::string id;
};

inline LevelObject Reflect(Vec2 position, Vec2 size = {1.0f, 0.2f}, float angle = 0.0f) {
  return {LevelObject::Kind::kReflect, position, size, angle, {}, layers::kReflectLayer, {}};
}
inline LevelObject Obstacle(Vec2 position, Vec2 size = {1.0f, 0.2f}, float angle = 0.0f,
                            Zendrix::ActionType action = Zendrix::ActionType::NONE) {
  LevelObject o{LevelObject::Kind::kObstacle, position, size, angle, {},
                layers::kObstacleLayer,       {}};
  o.action.ActionType = action;
  // A SCALE action to the placed size: it holds the collider on without changing the box.
  o.action.EndValue = Vec3{1.0f, 1.0f, 1.0f};
  return o;
}
inline LevelObject Plain(Vec2 position, Vec2 size, int layer) {
  return {LevelObject::Kind::kPlain, position, size, 0.0f, {}, layer, {}};
}

struct TestLevel {
  std::vector<LevelObject> objects;
  int moves = 3;
  int percent = 0;
};

/// What the world keeps of a run, in order; only when asked to record.
struct Record {
  std::vector<LaunchTrace> launches;
  std::vector<HitTrace> hits;
  /// Frame number of each hit.
  std::vector<uint64_t> hitFrames;
  std::vector<Vec2> leftScreen;
  std::vector<JudgedTrace> judged;
  /// Everything above and the sounds, the player states and the game states, as one line
  /// each: "launch", "hit obstacle Obstacle_0 -1", "sound hitObstacle", "left",
  /// "judged retry 100", "player Player_Died", "game Ingame_GameOver".
  std::vector<std::string> log;
};

struct Options {
  /// Keep a Record (tests); off, the world adds no listener of its own (the benchmark).
  bool record = true;
  /// The sound output; a silent one when empty.
  std::shared_ptr<platform::AudioBackend> audio = nullptr;
  float movingSpeed = 15.0f;
};

inline const char* OutcomeName(JudgedTrace::Outcome o) {
  switch (o) {
    case JudgedTrace::Outcome::kCompleted:
      return "completed";
    case JudgedTrace::Outcome::kRetry:
      return "retry";
    case JudgedTrace::Outcome::kDied:
      return "died";
  }
  return "?";
}

class World : public testing_support::GameFixture {
 public:
  /// Diameter of the ball: the width of its sprite.
  static constexpr float kBallWidth = 0.5f;

  Options options;
  Record record;

  PlayerController* player = nullptr;
  platform::Sprite* ballSprite = nullptr;
  platform::Trail* trail = nullptr;
  PoolManager* pool = nullptr;
  IngameManager* game = nullptr;
  std::vector<ReflectObjectController*> reflects;
  std::vector<ObstacleController*> obstacles;
  std::vector<platform::Collider*> plains;

  TestLevel level;

  explicit World(Options opts = {}) : GameFixture(opts.audio), options(std::move(opts)) {
    // The sounds go into the log as they are asked for, when the world plays them itself.
    if (options.record && !options.audio) {
      audio->SetListener([this](const platform::AudioRecord& r) {
        if (r.call == platform::AudioCall::OneShot) record.log.push_back("sound " + r.clip);
      });
    }
    BuildRoot();
    if (options.record) Listen();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Loads the scene and steps until the level stands and every object has grown in: the ball
  /// is ready for its first shot. The record starts empty from there.
  void Start() {
    Load();
    h.StepSeconds(1.0f);
    h.StepSeconds(game->objectShowUpTime + 0.05f);
    record = {};
  }
  /// Loads the scene and runs its first frame only: the level is not built yet.
  void Load() {
    h.LoadScene("Ingame", [this](platform::Engine& e) { BuildScene(e); });
    h.Step();
  }

  /// Press, drag and release, one frame each: the ball is launched in the release's frame.
  void Shoot(Vec2 from, Vec2 to) {
    h.Press(from);
    h.Step();
    h.Drag(to);
    h.Step();
    h.Release(to);
    h.Step();
  }

  /// Steps until the ball is off screen; the number of frames it took, or -1.
  int FlyOut(int maxFrames = 2000) {
    for (int i = 1; i <= maxFrames; ++i) {
      if (player->IsOutOfTheScreen()) return i - 1;
      h.Step();
    }
    return player->IsOutOfTheScreen() ? maxFrames : -1;
  }

  Vec2 BallPosition() const { return player->Object().GetTransform().Position().XY(); }
  /// Dots of the player that show now.
  int ActiveDots() const {
    int n = 0;
    for (const platform::SceneObject* dot : player->ListDotPath()) n += dot->ActiveSelf() ? 1 : 0;
    return n;
  }

 private:
  void Listen() {
    subscriptions_.push_back(GameTrace::Launched(h.engine).Subscribe([this](const LaunchTrace& t) {
      record.launches.push_back(t);
      record.log.push_back("launch");
    }));
    subscriptions_.push_back(GameTrace::Hit(h.engine).Subscribe([this](const HitTrace& t) {
      record.hits.push_back(t);
      record.hitFrames.push_back(h.engine.FrameNumber());
      record.log.push_back(std::string("hit ") +
                           (t.kind == HitTrace::Kind::kReflect ? "reflect " : "obstacle ") + t.id +
                           " " + std::to_string(t.index));
    }));
    subscriptions_.push_back(GameTrace::LeftScreen(h.engine).Subscribe([this](Vec2 p) {
      record.leftScreen.push_back(p);
      record.log.push_back("left");
    }));
    subscriptions_.push_back(GameTrace::Judged(h.engine).Subscribe([this](const JudgedTrace& t) {
      record.judged.push_back(t);
      record.log.push_back(std::string("judged ") + OutcomeName(t.outcome) + " " +
                           std::to_string(t.percent));
    }));
    subscriptions_.push_back(
        PlayerController::PlayerStateChanged(h.engine).Subscribe([this](Zendrix::PlayerState s) {
          record.log.push_back(std::string("player ") + std::string(Zendrix::ToString(s)));
        }));
    subscriptions_.push_back(
        IngameManager::GameStateChanged(h.engine).Subscribe([this](Zendrix::IngameState s) {
          record.log.push_back(std::string("game ") + std::string(Zendrix::ToString(s)));
        }));
  }

  void BuildScene(platform::Engine& e) {
    platform::SceneObject& ball = e.CreateObject("Player");
    ballSprite = &ball.AddComponent<platform::Sprite>(
        platform::Sprite::Settings{.texture = nullptr, .size = {kBallWidth, kBallWidth}});
    player = &ball.AddComponent<PlayerController>();
    player->spriteRenderer = ballSprite;
    player->movingSpeed = options.movingSpeed;
    trail = &ball.CreateChild("Trail").AddComponent<platform::Trail>();
    player->trailEffect = trail;

    platform::SceneObject& poolObject = e.CreateObject("PoolManager");
    pool = &poolObject.AddComponent<PoolManager>();
    pool->dotPathPrefab = &e.CreateTemplate("DotPath", [](platform::SceneObject&) {});

    auto& hint = e.CreateObject("Hint").AddComponent<HintController>();
    game = &e.CreateObject("IngameManager").AddComponent<IngameManager>();
    game->hintControl = &hint;
    game->levelBuilder = [this](IngameManager& m) { return BuildLevel(m); };

    for (const LevelObject& entry : level.objects) {
      platform::SceneObject& o = e.CreateObject("LevelObject");
      auto& collider =
          o.AddComponent<platform::Collider>(platform::ColliderShape::Box(entry.size), entry.layer);
      switch (entry.kind) {
        case LevelObject::Kind::kReflect: {
          auto& reflect = o.AddComponent<ReflectObjectController>();
          reflect.reflectObjectCollider = &collider;
          reflect.spriteRenderer = &o.AddComponent<platform::Sprite>();
          if (!entry.id.empty()) reflect.reflectObjectID = entry.id;
          reflects.push_back(&reflect);
          break;
        }
        case LevelObject::Kind::kObstacle: {
          auto& obstacle = o.AddComponent<ObstacleController>();
          obstacle.obstacleCollider = &collider;
          if (!entry.id.empty()) obstacle.obstacleID = entry.id;
          obstacles.push_back(&obstacle);
          break;
        }
        case LevelObject::Kind::kPlain:
          plains.push_back(&collider);
          break;
      }
      o.SetActive(false);
    }
    placement_ = &e.CreateObject("Placement");
  }

  LevelBuildOutcome BuildLevel(IngameManager& m) {
    size_t r = 0, b = 0, p = 0;
    platform::Transform& place = placement_->GetTransform();
    for (const LevelObject& entry : level.objects) {
      place.SetPosition({entry.position.x, entry.position.y, 0.0f});
      place.SetLocalEulerAngles({0.0f, 0.0f, entry.angle});
      place.SetLocalScale({1.0f, 1.0f, 1.0f});
      switch (entry.kind) {
        case LevelObject::Kind::kReflect: {
          ReflectObjectController* reflect = reflects[r];
          reflect->Object().SetActive(true);
          reflect->OnSetup(place, platform::Rgba{});
          reflect->OnSetupActionData(entry.action);
          reflect->levelIndex = static_cast<int>(r++);
          m.listReflectObjectControl.push_back(reflect);
          break;
        }
        case LevelObject::Kind::kObstacle: {
          ObstacleController* obstacle = obstacles[b];
          obstacle->Object().SetActive(true);
          obstacle->OnSetup(place);
          obstacle->OnSetupActionData(entry.action);
          obstacle->levelIndex = static_cast<int>(b++);
          break;
        }
        case LevelObject::Kind::kPlain: {
          platform::SceneObject& o = plains[p++]->Object();
          o.GetTransform().SetPosition(place.Position());
          o.GetTransform().SetLocalEulerAngles(place.LocalEulerAngles());
          o.SetActive(true);
          break;
        }
      }
    }
    m.percentToCpmpleteLevel = level.percent;
    m.numberOfMoves = level.moves;
    m.totalReflectObjectFaded = static_cast<int32_t>(m.listReflectObjectControl.size());
    m.totalReflectObjectFadedTemp = m.totalReflectObjectFaded;
    player->OnReset();
    player->SetNumberOfMoves(level.moves);
    return {LevelBuildOutcome::Kind::kBuilt, 1, ""};
  }

  platform::SceneObject* placement_ = nullptr;
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace Zendrix::player_world
