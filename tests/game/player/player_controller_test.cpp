#include "game/player/player_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game/player_world.h"

namespace Zendrix {

using platform::Vec2;
using player_world::Obstacle;
using player_world::Plain;
using player_world::Reflect;
using player_world::World;
using Zendrix::ActionType;
using Zendrix::IngameState;
using Zendrix::PlayerState;

namespace {

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = kTolerance) {
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                       << expected.x << ", " << expected.y << ")";
}

int Count(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (const auto& l : log) n += l == line ? 1 : 0;
  return n;
}

// --- life cycle and launch -----------------------------------------------------------

TEST(PlayerController, WaitsOutOfPlayUntilTheLevelStands) {
  World w;
  w.Load();
  EXPECT_EQ(w.player->PlayerState(), PlayerState::Player_Living);
  EXPECT_TRUE(w.player->IsOutOfTheScreen());
  EXPECT_FALSE(w.ballSprite->IsVisible());
  EXPECT_FALSE(w.trail->Object().ActiveSelf());

  // A press before the build places nothing.
  w.h.Press({0.0f, 0.0f});
  w.h.Step();
  EXPECT_FALSE(w.player->IsMovable());
  EXPECT_FALSE(w.ballSprite->IsVisible());
  w.h.Release({0.0f, 0.0f});
  w.h.StepSeconds(1.05f);
  EXPECT_FALSE(w.player->IsOutOfTheScreen());
  EXPECT_EQ(w.player->numberOfMoves, 3);
  EXPECT_EQ(testing_support::ShownMoves(*w.playingView), 3);
}

TEST(PlayerController, LaunchSpendsAMoveShowsTheTrailAndFliesInTheSameFrame) {
  World w;
  w.level.moves = 1;
  w.Start();
  w.h.Press({0.0f, -1.0f});
  w.h.Step();
  EXPECT_TRUE(w.player->IsMovable());
  EXPECT_TRUE(w.ballSprite->IsVisible());
  EXPECT_TRUE(Near(w.BallPosition(), {0.0f, -1.0f}));
  w.h.Drag({1.0f, -1.0f});
  w.h.Step();
  EXPECT_FALSE(w.player->IsMoving());
  w.h.Release({1.0f, -1.0f});
  w.h.Step();

  EXPECT_TRUE(w.player->IsMoving());
  EXPECT_TRUE(w.trail->Object().ActiveSelf());
  EXPECT_EQ(w.player->numberOfMoves, 0);
  EXPECT_EQ(testing_support::ShownMoves(*w.playingView), 0);
  // One flight step of 15 units a second already in the release's frame.
  EXPECT_TRUE(Near(w.BallPosition(), {0.25f, -1.0f}));
  ASSERT_EQ(w.record.launches.size(), 1u);
  EXPECT_TRUE(Near(w.record.launches[0].position, {0.0f, -1.0f}));
  EXPECT_TRUE(Near(w.record.launches[0].direction, {1.0f, 0.0f}));
  EXPECT_EQ(w.record.launches[0].movesLeft, 0);
  EXPECT_EQ(w.ActiveDots(), 0);

  ASSERT_GT(w.FlyOut(), 0);
  EXPECT_FALSE(w.ballSprite->IsVisible());
  EXPECT_FALSE(w.trail->Object().ActiveSelf());
  // Out of play: the flags stay as they were until the reset.
  EXPECT_TRUE(w.player->IsMovable());
  EXPECT_TRUE(w.player->IsMoving());
  const Vec2 stopped = w.BallPosition();
  w.h.Step(5);
  EXPECT_EQ(w.BallPosition(), stopped);
}

TEST(PlayerController, ANewerPlayerReplacesTheOlder) {
  World w;
  w.Start();
  platform::SceneObject& older = w.player->Object();
  auto& newer = w.h.engine.CreateObject("Player2").AddComponent<PlayerController>();
  EXPECT_TRUE(older.IsDestroyed());
  EXPECT_EQ(PlayerController::Instance(w.h.engine), &newer);
}

// --- the press ------------------------------------------------------------------

TEST(PlayerController, APressPlacesTheBallOnlyOnAnEmptySpot) {
  // A box of height 0.2 at the origin: its top edge at y = 0.1. The ball's radius is 0.25.
  struct Case {
    const char* name;
    player_world::LevelObject object;
    Vec2 press;
    bool placed;
  };
  const Case cases[] = {
      {"clear of a reflect object", Reflect({0, 0}, {1, 0.2f}), {0, 0.36f}, true},
      {"within reach of a reflect object", Reflect({0, 0}, {1, 0.2f}), {0, 0.34f}, false},
      {"within reach of an obstacle", Obstacle({0, 0}, {1, 0.2f}), {0, 0.34f}, false},
      {"within reach of any other collider", Plain({0, 0}, {1, 0.2f}, 0), {0, 0.34f}, false},
      {"over a collider on the layer queries pass through",
       Plain({0, 0}, {1, 0.2f}, 2),
       {0, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.level.objects = {c.object};
    w.Start();
    w.h.Press(c.press);
    w.h.Step();
    EXPECT_EQ(w.player->IsMovable(), c.placed);
    EXPECT_EQ(w.ballSprite->IsVisible(), c.placed);
    EXPECT_TRUE(Near(w.player->FirstWorldPos(), c.press));
    // Aim away from the object: only a placed ball is launched.
    w.h.Drag(c.press + Vec2{2.0f, 0.0f});
    w.h.Step();
    w.h.Release(c.press + Vec2{2.0f, 0.0f});
    w.h.Step();
    EXPECT_EQ(w.player->IsMoving(), c.placed);
    EXPECT_EQ(w.player->numberOfMoves, c.placed ? 2 : 3);
    EXPECT_EQ(w.ActiveDots(), 0);
  }
}

TEST(PlayerController, APressOnAButtonPlacesNothing) {
  World w;
  platform::UiSystem ui;
  ui.Attach(w.h.engine);
  w.Start();
  // A button of 100 reference pixels in the middle of the screen: about 0.39 units each way
  // around the origin.
  platform::SceneObject& button = w.h.engine.CreateObject("Button");
  button.AddComponent<platform::UiRect>();
  button.AddComponent<platform::UiButton>();
  w.Shoot({0, 0}, {1, 0});
  EXPECT_FALSE(w.player->IsMovable());
  EXPECT_FALSE(w.ballSprite->IsVisible());
  EXPECT_EQ(w.player->numberOfMoves, 3);
  // Beside the button the same shot goes.
  w.Shoot({0, 1}, {1, 1});
  EXPECT_TRUE(w.player->IsMoving());
  ui.Detach();
}

// --- aiming and release ------------------------------------------------------------

TEST(PlayerController, DotsRunFromThePressPointHalfAUnitApart) {
  struct Case {
    float length;
    int dots;
  };
  const Case cases[] = {{0.5f, 1}, {0.51f, 2}, {0.0f, 0}, {1.2f, 3}, {2.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    World w;
    w.Start();
    w.h.Press({-1.0f, 1.0f});
    w.h.Step();
    w.h.Drag({-1.0f + c.length, 1.0f});
    w.h.Step();
    ASSERT_EQ(w.ActiveDots(), c.dots);
    for (int i = 0; i < c.dots; ++i) {
      const Vec2 at = w.player->ListDotPath()[i]->GetTransform().Position().XY();
      EXPECT_TRUE(Near(at, {-1.0f + 0.5f * static_cast<float>(i + 1), 1.0f})) << "dot " << i;
    }
  }
}

TEST(PlayerController, DotsAreReusedAsTheDragShortens) {
  World w;
  w.Start();
  w.h.Press({0, 0});
  w.h.Step();
  w.h.Drag({2.0f, 0.0f});
  w.h.Step();
  ASSERT_EQ(w.ActiveDots(), 4);
  w.h.Drag({0.0f, 0.7f});
  w.h.Step();
  EXPECT_EQ(w.ActiveDots(), 2);
  EXPECT_TRUE(Near(w.player->ListDotPath()[1]->GetTransform().Position().XY(), {0.0f, 1.0f}));
  // Back onto the press point: no dot, and the list keeps every dot it took.
  w.h.Drag({0, 0});
  w.h.Step();
  EXPECT_EQ(w.ActiveDots(), 0);
  EXPECT_EQ(w.player->ListDotPath().size(), 4u);
  w.h.Drag({1.5f, 0.0f});
  w.h.Step();
  EXPECT_EQ(w.ActiveDots(), 3);
  EXPECT_EQ(w.pool->listDotPathObject.size(), 4u);
  // A release back at the press point after a real drag spends nothing.
  w.h.Drag({0, 0});
  w.h.Step();
  w.h.Release({0, 0});
  w.h.Step();
  EXPECT_FALSE(w.player->IsMovable());
  EXPECT_FALSE(w.ballSprite->IsVisible());
  EXPECT_EQ(w.player->numberOfMoves, 3);
  EXPECT_EQ(w.ActiveDots(), 0);
}

// However far off screen the pointer goes (a replay may say 1e30, or the largest float), a drag
// shows only the dots that the screen can, aims the ball the way the pointer lies, and the shot
// goes on to leave the screen.
TEST(PlayerController, ADragFarOffScreenShowsOnlyWhatTheScreenHolds) {
  constexpr float kMax = 3.4028235e38f;
  struct Case {
    const char* name;
    Vec2 to;
    Vec2 dir;
  };
  const Case cases[] = {
      {"far up", {0.0f, 1e30f}, {0.0f, 1.0f}},
      {"ten million down", {0.0f, -1e7f}, {0.0f, -1.0f}},
      {"largest float, corner", {kMax, -kMax}, {0.70710677f, -0.70710677f}},
      {"largest float, left", {-kMax, 0.0f}, {-1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.Start();
    w.h.Press({0.0f, -3.0f});
    w.h.Step();
    w.h.Drag(c.to);
    w.h.Step();
    // Along the screen's diagonal (11.5 units) with a margin: never more than a few dozen.
    EXPECT_GT(w.ActiveDots(), 5);
    EXPECT_LE(w.player->ListDotPath().size(), 32u);
    for (const platform::SceneObject* dot : w.player->ListDotPath()) {
      if (!dot->ActiveSelf()) continue;
      const Vec2 at = dot->GetTransform().Position().XY();
      EXPECT_TRUE(std::fabs(at.x) < 5.0f && std::fabs(at.y) < 7.0f) << at.x << ", " << at.y;
    }
    EXPECT_TRUE(Near(w.player->MovingDir(), c.dir)) << w.player->MovingDir().x;
    w.h.Release(c.to);
    for (int frame = 0; frame < 120 && !w.player->IsOutOfTheScreen(); ++frame) w.h.Step();
    EXPECT_TRUE(w.player->IsOutOfTheScreen());
    EXPECT_EQ(w.player->numberOfMoves, 2);
  }
  // The ray from a press far below the screen crosses it: the dots on screen show, no others.
  World w;
  w.Start();
  w.h.Press({0.0f, -1e20f});
  w.h.Step();
  w.h.Drag({0.0f, 1e30f});
  w.h.Step();
  EXPECT_LE(w.player->ListDotPath().size(), 32u);
}

TEST(PlayerController, AReleaseInsideTheDeadZonePutsTheBallAway) {
  struct Case {
    float distance;
    bool launched;
  };
  // The dead zone is 0.2 world units: a slip of the finger is a tap.
  const Case cases[] = {{0.001f, false}, {0.002f, false}, {0.19f, false}, {0.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    World w;
    w.Start();
    w.Shoot({0, 0}, {c.distance, 0});
    EXPECT_EQ(w.player->IsMoving(), c.launched);
    EXPECT_EQ(w.player->IsMovable(), c.launched);
    EXPECT_EQ(w.ballSprite->IsVisible(), c.launched);
    EXPECT_EQ(w.player->numberOfMoves, c.launched ? 2 : 3);
    if (c.launched) continue;
    // The next press may place the ball anywhere.
    w.h.Press({1.0f, 2.0f});
    w.h.Step();
    EXPECT_TRUE(w.player->IsMovable());
    EXPECT_TRUE(Near(w.BallPosition(), {1.0f, 2.0f}));
  }
}

TEST(PlayerController, ATapSpendsNoMoveWhateverThePreviousShotLeft) {
  struct Case {
    const char* name;
    bool previousShot;
    bool sameFrame;
  };
  const Case cases[] = {
      {"first press, released in the same frame", false, true},
      {"first press, released in the next frame", false, false},
      {"after a shot, released in the same frame", true, true},
      {"after a shot, released in the next frame", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Off every path: the shots fail and the level goes on.
    w.level.objects = {Reflect({2, 4})};
    w.Start();
    int moves = 3;
    if (c.previousShot) {
      w.Shoot({0, 0}, {0, -1});
      ASSERT_GT(w.FlyOut(), 0);
      w.h.StepSeconds(0.55f);
      ASSERT_FALSE(w.player->IsOutOfTheScreen());
      moves = 2;
    }
    // The same spot as the previous press, so the last drag point lies a unit away.
    w.h.Press({0, 0});
    if (!c.sameFrame) w.h.Step();
    w.h.Release({0, 0});
    w.h.Step();
    EXPECT_FALSE(w.player->IsMovable());
    EXPECT_FALSE(w.player->IsMoving());
    EXPECT_FALSE(w.ballSprite->IsVisible());
    EXPECT_EQ(w.player->numberOfMoves, moves);
    EXPECT_EQ(w.record.launches.size(), c.previousShot ? 1u : 0u);
    // The tap left no aim behind: a new shot works as ever.
    w.Shoot({1.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_TRUE(w.player->IsMoving());
    EXPECT_TRUE(Near(w.player->MovingDir(), {0.0f, 1.0f}));
  }
}

TEST(PlayerController, APressWhileTheBallFliesChangesNothing) {
  World w;
  w.Start();
  w.Shoot({0, -2}, {1, -2});
  w.h.Step(2);
  const Vec2 before = w.BallPosition();
  w.h.Press({0, 3});
  w.h.Step();
  w.h.Drag({0, 4});
  w.h.Step();
  w.h.Release({0, 4});
  w.h.Step();
  EXPECT_TRUE(Near(w.BallPosition(), before + Vec2{0.75f, 0.0f}));
  EXPECT_TRUE(Near(w.player->FirstWorldPos(), {0, -2}));
  EXPECT_TRUE(Near(w.player->MovingDir(), {1, 0}));
  EXPECT_EQ(w.player->numberOfMoves, 2);
  EXPECT_EQ(w.record.launches.size(), 1u);
  EXPECT_EQ(w.ActiveDots(), 0);
}

// --- flight and hits ---------------------------------------------------------------

TEST(PlayerController, TheBallIsReflectedOffWhatItHits) {
  struct Case {
    const char* name;
    player_world::LevelObject object;
    Vec2 from, to;
    Vec2 after;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {"straight at a reflect object comes back",
       Reflect({0, 2}, {2, 0.2f}),
       {0, -2},
       {0, -1},
       {0, -1}},
      {"straight at an obstacle comes back",
       Obstacle({0, 2}, {2, 0.2f}),
       {0, -2},
       {0, -1},
       {0, -1}},
      {"at an angle leaves mirrored", Obstacle({0, 2}, {4, 0.2f}), {-1, -1}, {0, 0}, {h, -h}},
      {"off an upright wall", Obstacle({2, 0}, {0.2f, 6}), {0, -1}, {1, 0}, {-h, h}},
      {"off a wall turned by 45 degrees",
       Reflect({0, 2}, {2, 0.2f}, 45.0f),
       {0, -2},
       {0, -1},
       {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.level.objects = {c.object};
    w.Start();
    w.Shoot(c.from, c.to);
    ASSERT_GT(w.FlyOut(), 0);
    ASSERT_EQ(w.record.hits.size(), 1u);
    EXPECT_TRUE(Near(w.player->MovingDir(), c.after));
    if (c.after.x == 0.0f) {
      // Back along its own line, out at the bottom.
      EXPECT_NEAR(w.record.leftScreen[0].x, c.from.x, kTolerance);
      EXPECT_LT(w.record.leftScreen[0].y, -5.5f);
    }
  }
}

TEST(PlayerController, HitsTellTheObjectAndNameIt) {
  World w;
  w.level.objects = {Reflect({1, 2}), Reflect({0, 2}, {0.6f, 0.2f}), Obstacle({0, -2}, {2, 0.2f})};
  w.Start();
  w.Shoot({0, 0}, {0, 1});
  ASSERT_GT(w.FlyOut(), 0);
  // Up into the second reflect object, down onto the obstacle, up through the faded object.
  const std::vector<std::string> expected = {
      "launch",
      "hit reflect Reflect_Object_0 1",
      "sound reflect1",
      "hit obstacle Obstacle_0 0",
      "sound hitObstacle",
      "left",
      "judged retry 50",
  };
  EXPECT_EQ(w.record.log, expected);
  EXPECT_GT(w.record.leftScreen[0].y, 5.5f);
  EXPECT_TRUE(Near(w.player->MovingDir(), {0, 1}));
}

TEST(PlayerController, TheObstacleCastWinsOverANearerReflectObject) {
  for (bool withObstacle : {true, false}) {
    SCOPED_TRACE(withObstacle ? "obstacle behind the reflect object" : "reflect object alone");
    World w;
    w.level.objects = {Reflect({0, 2}, {2, 0.1f})};
    if (withObstacle) w.level.objects.push_back(Obstacle({0, 2.4f}, {2, 0.2f}));
    w.Start();
    w.Shoot({0, -3}, {0, -2});
    ASSERT_GT(w.FlyOut(), 0);
    ASSERT_EQ(w.record.hits.size(), 1u);
    EXPECT_EQ(w.record.hits[0].kind,
              withObstacle ? HitTrace::Kind::kObstacle : HitTrace::Kind::kReflect);
    EXPECT_EQ(w.reflects[0]->IsFaded, !withObstacle);
    EXPECT_TRUE(Near(w.player->MovingDir(), {0, -1}));
  }
}

TEST(PlayerController, AScaleObstacleKeepsItsColliderAndTheShotStillEnds) {
  // The ball starts in a gap between two obstacles, just clear of both. After bouncing off the
  // one above, the casts that start behind the ball still touch it; they look past it (the ball
  // is leaving it) and find the one below in the next frame, SCALE or not.
  for (ActionType action : {ActionType::NONE, ActionType::SCALE}) {
    const bool scale = action == ActionType::SCALE;
    SCOPED_TRACE(scale ? "SCALE obstacle above" : "plain obstacle above");
    World w;
    w.level.objects = {Obstacle({0, 0.45f}, {2, 0.2f}, 0, action), Obstacle({0, -0.4f}, {2, 0.2f})};
    w.level.objects[0].id = "Above";
    w.level.objects[1].id = "Below";
    w.Start();
    w.Shoot({0, 0}, {0, 1});
    w.h.Step();
    ASSERT_EQ(w.record.hits.size(), 2u);
    EXPECT_EQ(w.record.hitFrames[1], w.record.hitFrames[0] + 1);
    EXPECT_EQ(Count(w.record.log, "sound hitObstacle"), 2);
    EXPECT_EQ(w.record.log[1], "hit obstacle Above 0");
    EXPECT_EQ(w.record.log[3], "hit obstacle Below 1");
    // A SCALE obstacle neither swells nor switches off; a plain one is off while it swells.
    EXPECT_EQ(w.obstacles[0]->obstacleCollider->IsEnabled(), scale);
    if (scale) {
      EXPECT_EQ(w.obstacles[0]->GetTransform().LocalScale().x, 1.0f);
    }
    // Either way the ball gets out of the gap and the shot ends.
    ASSERT_GT(w.FlyOut(), 0);
    ASSERT_EQ(w.record.leftScreen.size(), 1u);
    EXPECT_GT(std::abs(w.record.leftScreen[0].y), 5.0f);
  }
}

TEST(PlayerController, AThinObjectBetweenTwoProbesIsMissed) {
  // At 60 units a second the ball moves a unit a frame; the probe covers half of each unit.
  struct Case {
    float y;
    bool hit;
  };
  const Case cases[] = {{0.6f, false}, {0.2f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    World w({.movingSpeed = 60.0f});
    w.level.objects = {Reflect({0, c.y}, {2, 0.04f})};
    w.Start();
    w.Shoot({0, -3}, {0, -2});
    ASSERT_GT(w.FlyOut(), 0);
    EXPECT_EQ(w.record.hits.size(), c.hit ? 1u : 0u);
    EXPECT_EQ(w.reflects[0]->IsFaded, c.hit);
  }
}

TEST(PlayerController, AHitInTheFrameTheBallLeavesIsHandledFirst) {
  // The obstacle sits beyond the top margin; the frame that reaches it is already off screen.
  World w;
  w.level.objects = {Obstacle({0, 5.9f}, {2, 0.2f}), Reflect({2, -4})};
  w.Start();
  w.Shoot({0, 3.1f}, {0, 4});
  ASSERT_GT(w.FlyOut(), 0);
  const std::vector<std::string> expected = {
      "launch", "hit obstacle Obstacle_0 0", "sound hitObstacle", "left", "judged retry 100",
  };
  EXPECT_EQ(w.record.log, expected);
  EXPECT_NEAR(w.record.leftScreen[0].y, 5.6f, kTolerance);
  EXPECT_TRUE(Near(w.player->MovingDir(), {0, -1}));
}

TEST(PlayerController, TheScreenMarginsAreStrict) {
  // A ball that does not move is judged where it was launched.
  struct Case {
    Vec2 at;
    bool off;
  };
  const Case cases[] = {
      {{3.09375f, 0}, false}, {{3.1f, 0}, true},  {{-3.09375f, 0}, false}, {{-3.1f, 0}, true},
      {{0, 5.5f}, false},     {{0, 5.51f}, true}, {{0, -5.5f}, false},     {{0, -5.51f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.at.x << ", " << c.at.y << ")");
    World w({.movingSpeed = 0.0f});
    w.Start();
    // Presses off the screen never place the ball: launched in the middle, then carried there.
    w.Shoot({0, 0}, {0.0f, 0.5f});
    ASSERT_TRUE(w.player->IsMoving());
    w.player->GetTransform().SetPosition({c.at.x, c.at.y, 0.0f});
    w.h.Step();
    EXPECT_EQ(w.player->IsOutOfTheScreen(), c.off);
    EXPECT_EQ(w.record.leftScreen.size(), c.off ? 1u : 0u);
  }
}

// --- the end of a shot ----------------------------------------------------------------

TEST(PlayerController, TheShotIsJudgedWhenTheBallLeaves) {
  struct Case {
    const char* name;
    int moves;
    int reflects;
    bool hit;
    bool videoReady;
    std::vector<std::string> tail;  // the log from "left" on
    PlayerState player;
    IngameState game;
  };
  const Case cases[] = {
      {"moves left, not passed",
       2,
       2,
       true,
       false,
       {"left", "judged retry 50"},
       PlayerState::Player_Living,
       IngameState::Ingame_Playing},
      {"moves left, passed",
       2,
       1,
       true,
       false,
       {"left", "game Ingame_CompletedLevel", "player Player_CompletedLevel",
        "sound completedLevel", "sound completedLevel", "judged completed 0"},
       PlayerState::Player_CompletedLevel,
       IngameState::Ingame_CompletedLevel},
      {"last move, passed",
       1,
       1,
       true,
       false,
       {"left", "game Ingame_CompletedLevel", "player Player_CompletedLevel",
        "sound completedLevel", "sound completedLevel", "judged completed 0"},
       PlayerState::Player_CompletedLevel,
       IngameState::Ingame_CompletedLevel},
      {"last move, failed",
       1,
       1,
       false,
       false,
       {"left", "player Player_Died", "sound levelFailed", "game Ingame_GameOver",
        "judged died 100"},
       PlayerState::Player_Died,
       IngameState::Ingame_GameOver},
      {"last move, failed, a video ready",
       1,
       1,
       false,
       true,
       {"left", "player Player_Died", "sound levelFailed", "game Ingame_Revive", "judged died 100"},
       PlayerState::Player_Died,
       IngameState::Ingame_Revive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.level.moves = c.moves;
    w.level.percent = 0;
    w.level.objects = {Reflect({0, 3}, {1, 0.2f})};
    if (c.reflects == 2) w.level.objects.push_back(Reflect({2, 3}, {1, 0.2f}));
    w.adNetwork->SetPlacementReady("rewardedVideo", c.videoReady);
    w.Start();
    w.record.log.clear();
    w.Shoot({0, 0}, {0, c.hit ? 1.0f : -1.0f});
    ASSERT_GT(w.FlyOut(), 0);
    auto left = std::find(w.record.log.begin(), w.record.log.end(), "left");
    ASSERT_NE(left, w.record.log.end());
    EXPECT_EQ(std::vector<std::string>(left, w.record.log.end()), c.tail);
    EXPECT_EQ(w.player->PlayerState(), c.player);
    EXPECT_EQ(w.game->IngameState(), c.game);
    const int shots = c.player == PlayerState::Player_Living ? 0 : 1;
    w.h.Step();
    EXPECT_EQ(w.share->ScreenshotsTaken(), shots);
    if (c.game != IngameState::Ingame_Playing) continue;
    // Another shot follows: the faded object is back and the ball is readied after the delay.
    EXPECT_FALSE(w.reflects[0]->IsFaded);
    w.h.StepSeconds(0.4f);
    EXPECT_TRUE(w.player->IsOutOfTheScreen());
    w.h.StepSeconds(0.15f);
    EXPECT_FALSE(w.player->IsOutOfTheScreen());
    EXPECT_EQ(w.player->numberOfMoves, c.moves - 1);
  }
}

}  // namespace

}  // namespace Zendrix
