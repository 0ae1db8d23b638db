/*
 * Builds levels from JSON and checks what lands in the scene, both for small levels made here and
 * for the level files kept in the source tree. The number comes from the manager's testing level
 * or else the saved level, the text from the resource folder or a given string, and the objects
 * from the templates listed in the pool. BuildLevel returns an outcome with kind, level and
 * reason, and a level that cannot be built must leave the scene as it was. The template lists and
 * the resource root must therefore be in place before a build. The last tests go through the real
 * game scene, where the build runs by itself one second in.
 */
#include "game/flow/level_construction.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "game/level/level_json.h"
#include "game/level/pool_manager.h"
#include "game/objects/layers.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "game/services/preference_keys.h"
#include "platform/physics/collider.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game/level_world.h"

namespace Zendrix {

namespace fs = std::filesystem;
using Kind = LevelBuildOutcome::Kind;
using platform::Vec3;
using Zendrix::ActionType;

namespace {

constexpr auto kSaved = Zendrix::PreferenceKeys::SAVED_LEVEL_PPK;

// A resource folder of its own for one test's engine, with Levels/N.json files in it.
struct LevelFolder {
  // The process id and the name of the running test are part of the path, so tests run side by
  // side in separate processes do not share a folder. The name comes from the current test, so a
  // LevelFolder can be made only while a test is running.
  fs::path root =
      fs::temp_directory_path() / ("bantovelle-levels-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());

  explicit LevelFolder(platform::Engine& engine) {
    // Removes whatever stands at the path, be it left by a run that broke off or by an earlier
    // LevelFolder of the same test, so that each one starts without levels.
    fs::remove_all(root);
    fs::create_directories(root / "Levels");
    // From here on the engine reads its resources from this folder, so a test sees just the levels
    // it writes.
    platform::SetResourceRoot(engine, root);
  }
  ~LevelFolder() {
    // The overload with an error code reports a failed removal through ec, where the plain one
    // would throw out of a destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(int n, const std::string& text) const {
    // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end
    // of the statement, so the file is complete before a build reads it.
    std::ofstream(root / "Levels" / (std::to_string(n) + ".json"), std::ios::binary) << text;
  }
  // Takes a level that can be written as JSON, since the result is unwrapped without a check.
  void Write(int n, const LevelData& level) const { Write(n, WriteLevel(level).Value()); }
};

ReflectObjectData Reflect(std::string id, Vec3 position, std::string hex = "FF8000") {
  ReflectObjectData r;
  r.ReflectObjectID = std::move(id);
  r.Position = position;
  // The angle follows from the position, so objects at different x get different angles: x = -1
  // gives -10 degrees.
  r.Angles = {0, 0, position.x * 10};
  r.Scale = {1.5f, 1.5f, 1};
  r.HexColor = std::move(hex);
  return r;
}

ObstacleData Obstacle(std::string id, Vec3 position) {
  ObstacleData o;
  o.ObstacleID = std::move(id);
  o.Position = position;
  o.Angles = {0, 0, 15};
  o.Scale = {0.5f, 2, 1};
  return o;
}

// The game scene with a pool of two kinds of each, and the level folder.
struct Construction : level_world::LevelWorld {
  // Set up after the base has made the engine and before the pool, so the folder is the resource
  // root before any build.
  LevelFolder levels{h.engine};
  PoolManager& pool = h.engine.CreateObject("Pool").AddComponent<PoolManager>();

  Construction() {
    // Two kinds of each sort are registered, and an ID in a level must match one of these names
    // exactly. The name is captured by value because the loop variable ends with each pass.
    for (std::string id : {"Reflect_Object_0", "Reflect_Object_1"}) {
      auto& t = h.engine.CreateTemplate(id, [id](platform::SceneObject& o) {
        auto& r = o.AddComponent<ReflectObjectController>();
        r.reflectObjectID = id;
        r.spriteRenderer = &o.AddComponent<platform::Sprite>();
        r.reflectObjectCollider =
            &o.AddComponent<platform::Collider>(platform::ColliderShape::Circle(0.4f), 8);
      });
      // The pool is given the controller of the template, which is how a build finds the kind it
      // needs.
      pool.listReflectObjectControlPrefab.push_back(t.GetComponent<ReflectObjectController>());
    }
    for (std::string id : {"Obstacle_0", "Obstacle_1"}) {
      auto& t = h.engine.CreateTemplate(id, [id](platform::SceneObject& o) {
        auto& c = o.AddComponent<ObstacleController>();
        c.obstacleID = id;
        c.obstacleCollider =
            &o.AddComponent<platform::Collider>(platform::ColliderShape::Box({1, 1}), 9);
      });
      pool.listObstacleControlPrefab.push_back(t.GetComponent<ObstacleController>());
    }
  }
  // The result of the write is dropped on purpose; the tests check the stored value through Saved
  // instead.
  void Save(int level) { (void)prefs.store.SetInt(kSaved, level); }
  int Saved() const { return prefs.store.GetInt(kSaved, 0); }
  // The manager's own transform, which a build moves along from object to object and leaves at the
  // pose of the last one.
  const platform::Transform& Carrier() const { return game->GetTransform(); }
};

LevelData ThreeOfAKindAndTwoObstacles() {
  // The shared sample level. Three of the four reflect objects are of one kind, so a build has to
  // supply separate instances of it. The first reflect object and the last obstacle both have a
  // depth of 2, which shows that the two sorts treat it differently. One object has an action, and
  // one colour is in lower case.
  LevelData level;
  level.NumberOfMoves = 4;
  level.PercentToCompleteLevel = 34;
  level.HintData.Position = {1, -2, 0};
  level.HintData.Angles = {0, 0, 45};
  level.ListReflectObjectData = {
      Reflect("Reflect_Object_1", {-1, 1, 2}, "00ff7f"), Reflect("Reflect_Object_0", {0, 2, 0}),
      Reflect("Reflect_Object_0", {1, 3, 0}), Reflect("Reflect_Object_0", {2, 4, 0})};
  level.ListReflectObjectData[2].ActionData.ActionType = ActionType::MOVE;
  level.ListObstacleData = {Obstacle("Obstacle_1", {-2, -1, 0}),
                            Obstacle("Obstacle_0", {2, -3, 2})};
  return level;
}

TEST(LevelConstruction, LaysTheLevelOutInFileOrderAndReadiesThePlay) {
  Construction w;
  w.Save(2);
  w.levels.Write(2, ThreeOfAKindAndTwoObstacles());
  const LevelBuildOutcome outcome = BuildLevel(*w.game);
  ASSERT_EQ(outcome.kind, Kind::kBuilt) << outcome.reason;
  EXPECT_EQ(outcome.level, 2);

  // Four distinct reflect objects in file order, three of them of one kind.
  const auto& list = w.game->listReflectObjectControl;
  ASSERT_EQ(list.size(), 4u);
  // The manager and the pool must hold the same objects in the same order, since both lists are
  // used during play.
  EXPECT_EQ(list, w.pool.listReflectObjectControl);
  EXPECT_EQ(list[0]->ReflectObjectID(), "Reflect_Object_1");
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(list[i]->ReflectObjectID(), "Reflect_Object_0");
    EXPECT_NE(list[i], list[i - 1]);
  }
  for (ReflectObjectController* r : list) EXPECT_TRUE(r->IsActive());
  EXPECT_EQ(list[0]->originalPosition, (platform::Vec2{-1, 1}));
  EXPECT_EQ(list[0]->Object().GetTransform().Position(), (Vec3{-1, 1, 0}));  // flat
  EXPECT_EQ(list[0]->originalScale, (platform::Vec2{1.5f, 1.5f}));
  // The file gives -10 degrees for x = -1. Angles read back in the range from 0 to 360, hence 350.
  EXPECT_FLOAT_EQ(list[0]->originalAngles.z, -10.0f + 360.0f);
  // The bytes 00, ff and 7f are 0, 255 and 127, each divided by 255; alpha is not in the text and
  // becomes 1.
  EXPECT_EQ(list[0]->originalColor, (platform::Rgba{0, 1, 127.0f / 255.0f, 1}));
  EXPECT_EQ(list[0]->SpriteRenderer()->Color(), list[0]->originalColor);
  EXPECT_EQ(list[2]->ActionType(), ActionType::MOVE);
  EXPECT_EQ(list[1]->ActionType(), ActionType::NONE);

  ASSERT_EQ(w.pool.listObstacleControl.size(), 2u);
  ObstacleController* last = w.pool.listObstacleControl[1];
  EXPECT_EQ(last->ObstacleID(), "Obstacle_0");
  EXPECT_TRUE(last->IsActive());
  EXPECT_EQ(last->Object().GetTransform().Position(), (Vec3{2, -3, 2}));  // keeps its depth
  EXPECT_EQ(last->originalScale, (platform::Vec2{0.5f, 2}));

  // The carrier keeps the last obstacle's pose.
  EXPECT_EQ(w.Carrier().Position(), (Vec3{2, -3, 2}));
  EXPECT_FLOAT_EQ(w.Carrier().LocalEulerAngles().z, 15.0f);
  EXPECT_EQ(w.Carrier().LocalScale(), (Vec3{0.5f, 2, 1}));

  // The hint marker stands at the hint pose, still hidden.
  EXPECT_EQ(w.hint->GetTransform().Position(), (Vec3{1, -2, 0}));
  EXPECT_FLOAT_EQ(w.hint->GetTransform().LocalEulerAngles().z, 45.0f);
  EXPECT_FALSE(w.hint->Object().ActiveSelf());

  EXPECT_EQ(w.game->percentToCpmpleteLevel, 34);
  // Both counters start at the four objects placed, so the remaining share begins at 100 percent.
  EXPECT_EQ(w.game->totalReflectObjectFaded, 4);
  EXPECT_EQ(w.game->totalReflectObjectFadedTemp, 4);
  EXPECT_EQ(w.game->numberOfMoves, 4);
  EXPECT_EQ(w.player->numberOfMoves, 4);
  EXPECT_EQ(testing_support::ShownMoves(*w.playingView), 4);
  EXPECT_LT(w.playingView->numberOfMovesTxtTrans->AnchoredPosition().y,
            PlayingViewController::kTopHiddenY);  // sliding in
  EXPECT_FALSE(w.player->IsOutOfTheScreen());
  // Building a level does not advance the saved one; that is left to a win.
  EXPECT_EQ(w.Saved(), 2);

  // Everything grows in by itself.
  w.h.StepSeconds(0.4f);
  // Each object ends at the size from its file in x and y. The z scale ends at 0, although the
  // file says 1.
  EXPECT_EQ(list[0]->Object().GetTransform().LocalScale(), (Vec3{1.5f, 1.5f, 0}));
  EXPECT_EQ(last->Object().GetTransform().LocalScale(), (Vec3{0.5f, 2, 0}));
}

TEST(LevelConstruction, TheTestingLevelGoesBeforeTheSavedOne) {
  Construction w;
  w.Save(7);
  w.game->testingLevel = 3;
  // The two levels differ in their number of moves, so the number found afterwards tells which
  // file was read.
  LevelData three, seven;
  three.NumberOfMoves = 3;
  seven.NumberOfMoves = 7;
  w.levels.Write(3, three);
  w.levels.Write(7, seven);
  const LevelBuildOutcome outcome = BuildLevel(*w.game);
  EXPECT_EQ(outcome.kind, Kind::kBuilt);
  EXPECT_EQ(outcome.level, 3);
  EXPECT_EQ(w.game->numberOfMoves, 3);
  EXPECT_EQ(w.Saved(), 7);
}

TEST(LevelConstruction, LevelsWithoutOneKindOfObjectBuild) {
  struct Case {
    const char* name;
    bool reflects, obstacles;
    int total;
    Vec3 carrier;
  };
  // Reflect objects are placed before obstacles, so the last obstacle decides the carrier's pose
  // when there is one, and otherwise the last reflect object at {2, 4, 0}. With neither, the
  // carrier stays at the origin.
  const Case cases[] = {
      {"no obstacles: the carrier keeps the last reflect object's pose", true, false, 4, {2, 4, 0}},
      {"no reflect objects: nothing to count", false, true, 0, {2, -3, 2}},
      {"nothing at all", false, false, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Construction w;
    LevelData level = ThreeOfAKindAndTwoObstacles();
    if (!c.reflects) level.ListReflectObjectData.clear();
    if (!c.obstacles) level.ListObstacleData.clear();
    w.Save(1);
    w.levels.Write(1, level);
    ASSERT_EQ(BuildLevel(*w.game).kind, Kind::kBuilt);
    EXPECT_EQ(w.game->totalReflectObjectFadedTemp, c.total);
    EXPECT_EQ(w.game->totalReflectObjectFaded, c.total);
    EXPECT_EQ(w.Carrier().Position(), c.carrier);
    // With no reflect objects the share is 0 of 0, which counts as 0 percent, so there is nothing
    // left to fade.
    EXPECT_EQ(w.game->RemainingPercentage(), c.total == 0 ? 0 : 100);
    EXPECT_FALSE(w.player->IsOutOfTheScreen());
  }
}

// The faulty entry comes late in its list, at index 3, 2 or 1. A build that placed objects while
// still checking would already have put the earlier ones in the scene, so this test holds only if
// the whole level is checked first.
TEST(LevelConstruction, ALevelThatCannotBeBuiltPlacesNothing) {
  const LevelData good = ThreeOfAKindAndTwoObstacles();
  LevelData badColour = good;
  // The colour is six hex digits without a leading sign, so the # makes it unreadable.
  badColour.ListReflectObjectData[3].HexColor = "#FF8000";
  LevelData unknownReflect = good;
  // Kinds are matched with regard to case: the same name in lower case is unknown.
  unknownReflect.ListReflectObjectData[2].ReflectObjectID = "reflect_object_0";
  LevelData unknownObstacle = good;
  unknownObstacle.ListObstacleData[1].ObstacleID = "Obstacle_9";

  struct Case {
    const char* name;
    std::map<int, std::string> files;
    int saved, testing;
    Kind kind;
    std::string reasonHas;
  };
  const std::string goodText = WriteLevel(good).Value();
  // The end of the game is told apart from a missing file. With levels 1 and 2 present, a saved
  // level of 3 means that all are completed. With 1 and 3 present, a saved level of 2 is a gap and
  // fails. An empty folder, a saved level of 0 and a testing level past the last are failures as
  // well.
  const Case cases[] = {
      {"a text that is not a level",
       {{1, "{\"NumberOfMoves\": \"three\"}"}},
       1,
       0,
       Kind::kFailed,
       "Levels/1: NumberOfMoves"},
      {"not JSON at all", {{1, "<level/>"}}, 1, 0, Kind::kFailed, ""},
      {"a colour that does not read",
       {{1, WriteLevel(badColour).Value()}},
       1,
       0,
       Kind::kFailed,
       "ListReflectObjectData[3].HexColor"},
      {"a reflect object kind without a template",
       {{1, WriteLevel(unknownReflect).Value()}},
       1,
       0,
       Kind::kFailed,
       "ListReflectObjectData[2].ReflectObjectID"},
      {"an obstacle kind without a template",
       {{1, WriteLevel(unknownObstacle).Value()}},
       1,
       0,
       Kind::kFailed,
       "ListObstacleData[1].ObstacleID: no obstacle template is named \"Obstacle_9\""},
      {"a gap in the numbering", {{1, goodText}, {3, goodText}}, 2, 0, Kind::kFailed, "Levels/2"},
      {"a saved level of 0", {{1, goodText}}, 0, 0, Kind::kFailed, "Levels/0"},
      {"past the last level",
       {{1, goodText}, {2, goodText}},
       3,
       0,
       Kind::kAllLevelsCompleted,
       "the last is level 2"},
      {"no levels at all is a fault, not the end", {}, 1, 0, Kind::kFailed, "Levels/1"},
      {"a testing level past the last is a fault",
       {{1, goodText}},
       1,
       5,
       Kind::kFailed,
       "Levels/5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Construction w;
    for (const auto& [n, text] : c.files) w.levels.Write(n, text);
    w.Save(c.saved);
    w.game->testingLevel = c.testing;
    const LevelBuildOutcome outcome = BuildLevel(*w.game);
    EXPECT_EQ(outcome.kind, c.kind) << outcome.reason;
    // The outcome names the level that was asked for, even when nothing could be built.
    EXPECT_EQ(outcome.level, c.testing != 0 ? c.testing : c.saved);
    EXPECT_NE(outcome.reason.find(c.reasonHas), std::string::npos) << outcome.reason;
    EXPECT_FALSE(outcome.reason.empty());
    // Nothing was placed or changed.
    EXPECT_TRUE(w.pool.listReflectObjectControl.empty());
    EXPECT_TRUE(w.pool.listObstacleControl.empty());
    EXPECT_TRUE(w.game->listReflectObjectControl.empty());
    EXPECT_EQ(w.game->numberOfMoves, 0);
    EXPECT_EQ(w.hint->GetTransform().Position(), (Vec3{0, 0, 0}));
    // The player is not readied either, so the ball stays out of the screen and the moves text
    // remains hidden.
    EXPECT_TRUE(w.player->IsOutOfTheScreen());
    EXPECT_EQ(w.playingView->numberOfMovesTxtTrans->AnchoredPosition().y,
              PlayingViewController::kTopHiddenY);
    EXPECT_EQ(w.Saved(), c.saved);
  }
}

TEST(LevelConstruction, ALevelGivenAsTextIsBuiltInsteadOfAResource) {
  Construction w;
  w.Save(1);
  w.levels.Write(1, "not a level");  // must not be read
  // With a level given as text, the testing level does not pick a file; it is just the number that
  // the outcome reports.
  w.game->testingLevel = 12;
  auto builder =
      LevelTextBuilder("\n  " + WriteLevel(ThreeOfAKindAndTwoObstacles()).Value() + "\n");
  const LevelBuildOutcome outcome = builder(*w.game);
  ASSERT_EQ(outcome.kind, Kind::kBuilt) << outcome.reason;
  EXPECT_EQ(outcome.level, 12);
  EXPECT_EQ(w.game->listReflectObjectControl.size(), 4u);

  Construction bad;
  // The field has the wrong type, a number where a list belongs, and the reason must name it.
  const LevelBuildOutcome failed = LevelTextBuilder("{\"ListObstacleData\": 3}")(*bad.game);
  EXPECT_EQ(failed.kind, Kind::kFailed);
  EXPECT_NE(failed.reason.find("ListObstacleData"), std::string::npos) << failed.reason;
  EXPECT_TRUE(bad.pool.listObstacleControl.empty());
}

// The game scene's own pool and templates, reading the level resources of the source tree (or,
// given one, another resource folder).
struct ShippedLevels : level_world::LevelWorld {
  PoolManager& pool = h.engine.CreateObject("Pool").AddComponent<PoolManager>();
  explicit ShippedLevels(const fs::path& resources = {}) {
    // An empty path keeps the resource root that the engine already has.
    if (!resources.empty()) platform::SetResourceRoot(h.engine, resources);
    // The pool gets the same templates that the game scene uses, in place of the small set above,
    // so every kind in a shipped file can be found.
    scenes::ObjectTemplates t = scenes::CreateObjectTemplates(h.engine);
    pool.listReflectObjectControlPrefab = t.reflectObjects;
    pool.listObstacleControlPrefab = t.obstacles;
    pool.dotPathPrefab = t.dotPath;
  }
};

// The five starter levels, kept beside the replays that were recorded on them.
fs::path StarterLevels() {
  // The variable gives the root of the source tree. When it is not set, getenv returns null and
  // the current folder is used, so the tests must then be started from that root.
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return fs::path(source ? source : ".") / "tests" / "fixtures" / "starter";
}

// How many levels the shipped pack has: Levels/N.json from 1 on without a gap.
int ShippedLevelCount() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  const fs::path levels =
      fs::path(source ? source : ".") / "Assets" / "_Bantovelle" / "Resources" / "Levels";
  // Counts up from 1 to the first missing number. A file after a gap is not counted, so a hole in
  // the pack shows up as a lower count.
  int n = 0;
  while (fs::exists(levels / (std::to_string(n + 1) + ".json"))) ++n;
  return n;
}

// Every shipped level builds, and between them they use every kind, every action and every
// easing curve.
TEST(ShippedLevels, BuildAndUseEveryKindActionAndCurve) {
  std::set<std::string> kinds;
  std::set<std::pair<int, int>> actions;  // action type, rotating type for ROTATE
  std::set<int> curves;
  int levels = 0;
  const int shipped = ShippedLevelCount();
  ASSERT_GE(shipped, 60);
  for (int n = 1; n <= shipped; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // A new world for each level, so nothing placed for the one before is left in the pool or in
    // the counters.
    ShippedLevels w;
    w.game->testingLevel = n;
    const LevelBuildOutcome outcome = BuildLevel(*w.game);
    ASSERT_EQ(outcome.kind, Kind::kBuilt) << outcome.reason;
    ++levels;
    // Reflect objects and obstacles share the TimedActions base, so one function can note both.
    auto note = [&](const TimedActions& a) {
      const int type = static_cast<int>(a.ActionType());
      const bool rotate = a.ActionType() == ActionType::ROTATE;
      // For actions other than ROTATE the second number is -1, so a rotating type that has no
      // effect there does not add a false combination.
      actions.insert({type, rotate ? static_cast<int>(a.RotatingType()) : -1});
      // An object without an action never uses its curve. Counting it would let a default value
      // pass for a curve in use.
      if (a.ActionType() != ActionType::NONE) curves.insert(static_cast<int>(a.LerpType()));
    };
    for (ReflectObjectController* r : w.pool.listReflectObjectControl) {
      kinds.insert(r->ReflectObjectID());
      note(*r);
    }
    for (ObstacleController* o : w.pool.listObstacleControl) {
      kinds.insert(o->ObstacleID());
      note(*o);
    }
  }
  EXPECT_EQ(levels, shipped);
  EXPECT_EQ(curves.size(), 16u);
  testing_support::Harness other;
  scenes::ObjectTemplates all = scenes::CreateObjectTemplates(other.engine);
  // The builder refuses unknown names, so every noted kind has a template. Equal counts then mean
  // that no template goes unused in the pack.
  EXPECT_EQ(kinds.size(), all.reflectObjects.size() + all.obstacles.size());
  // The pairs are those noted above: ROTATE appears with both of its rotating types, and the other
  // two actions have -1.
  for (std::pair<int, int> a : {std::pair{1, -1}, {2, 0}, {2, 1}, {3, -1}}) {
    EXPECT_TRUE(actions.contains(a)) << "action " << a.first << " rotating " << a.second;
  }
}

// A starter level is won with one straight shot up from the hint marker: the spot is free,
// the first thing the ball meets is a standing reflect object whatever the others are doing,
// and fading it alone passes the threshold.
TEST(ShippedLevels, EachStarterLevelIsWonByOneShotFromTheHint) {
  const float radius = scenes::kBallDiameter / 2;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    ShippedLevels w(StarterLevels());
    w.game->testingLevel = n;
    ASSERT_EQ(BuildLevel(*w.game).kind, Kind::kBuilt);
    const platform::Vec2 spot = w.hint->GetTransform().Position().XY();
    ReflectObjectController* target = nullptr;
    // Checks 360 frames one by one, because moving objects may cross the path at some moments and
    // not at others. The first 25 frames are left out, as the objects are still growing.
    for (int frame = 0; frame < 6 * 60; ++frame) {
      w.h.Step();
      if (frame < 25) continue;  // grown in
      // The ball must fit at the hint without touching a reflect object or an obstacle, or the
      // player could not start from there.
      ASSERT_EQ(platform::Physics::OverlapCircle(w.h.engine, spot, radius,
                                                 layers::kReflectMask | layers::kObstacleMask),
                nullptr)
          << "frame " << frame;
      // Sweeps a circle of the ball's size up to 12 units straight up. Both layers are in the
      // mask, so an obstacle in front of the target is hit first and is noticed.
      auto hit = platform::Physics::CircleCast(w.h.engine, spot, radius, {0, 1}, 12,
                                               layers::kReflectMask | layers::kObstacleMask);
      ASSERT_TRUE(hit) << "frame " << frame;
      // An obstacle has no ReflectObjectController, so a null result means that something other
      // than a reflect object was met first.
      auto* r = hit->collider->Object().GetComponent<ReflectObjectController>();
      ASSERT_NE(r, nullptr) << "an obstacle is in the way at frame " << frame;
      EXPECT_EQ(r->ActionType(), ActionType::NONE);
      // The first object met becomes the target, and each later frame has to meet the same one.
      // The shot then works whenever the player takes it.
      if (!target) target = r;
      ASSERT_EQ(r, target) << "frame " << frame;
    }
    // Fades the target without playing a shot. The manager must count it, so that the share
    // remaining falls to the threshold or below.
    target->ScaleUpAndFade();
    EXPECT_TRUE(w.game->PassedPercentage());
  }
}

// The game scene as the command line authors it, with a level file's text.
TEST(IngameScene, BuildsALevelGivenAsTextOneSecondIn) {
  // The world is made without its scene, because the test loads the one that the game itself
  // builds.
  level_world::LevelWorld w(0.35f, /*withScene=*/false);
  LevelData level = ThreeOfAKindAndTwoObstacles();
  level.LevelNumber = 42;
  // These two kinds are not in the small pool of the tests above, so the build succeeds only with
  // the game scene's own templates.
  level.ListReflectObjectData[0].ReflectObjectID = "Reflect_Object_5";
  level.ListObstacleData[0].ObstacleID = "Obstacle_3";
  scenes::SceneSettings settings;
  settings.testingLevelText = WriteLevel(level).Value();
  w.h.LoadScene(scenes::kIngame,
                [settings](platform::Engine& e) { scenes::BuildIngameScene(e, settings); });
  w.h.Step();
  IngameManager* game = IngameManager::Instance(w.h.engine);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->testingLevel, 42);  // plays as a testing level: the saved level stays
  EXPECT_FALSE(game->hintControl->Object().ActiveSelf());
  // One frame has already run, so this second carries the scene past the moment at which it builds
  // the level.
  w.h.StepSeconds(1.0f);
  ASSERT_TRUE(game->LastBuildOutcome().has_value());
  EXPECT_EQ(game->LastBuildOutcome()->kind, Kind::kBuilt) << game->LastBuildOutcome()->reason;
  ASSERT_EQ(game->listReflectObjectControl.size(), 4u);
  EXPECT_EQ(game->listReflectObjectControl[0]->ReflectObjectID(), "Reflect_Object_5");
  EXPECT_EQ(PoolManager::Instance(w.h.engine)->listObstacleControl.size(), 2u);
  EXPECT_FALSE(PlayerController::Instance(w.h.engine)->IsOutOfTheScreen());
}

// An empty or blank level file is a level that cannot be built: it never stands for "no file",
// so the saved level is neither played nor moved.
TEST(IngameScene, AnEmptyLevelTextIsALevelThatCannotBeBuilt) {
  for (const char* text : {"", " \n\t\r\n"}) {
    SCOPED_TRACE(std::string("text '") + text + "'");
    level_world::LevelWorld w(0.35f, /*withScene=*/false);
    (void)platform::Preferences::Of(w.h.engine).SetInt(kSaved, 2);
    scenes::SceneSettings settings;
    // The text is set although it holds nothing to read, and the scene must tell this from
    // settings in which no text was given.
    settings.testingLevelText = text;
    w.h.LoadScene(scenes::kIngame,
                  [settings](platform::Engine& e) { scenes::BuildIngameScene(e, settings); });
    // Runs a little past the one second at which the build takes place.
    w.h.StepSeconds(1.1f);
    IngameManager* game = IngameManager::Instance(w.h.engine);
    ASSERT_NE(game, nullptr);
    // No number can be read from a blank text, yet the testing level must not be 0, because 0
    // would select the saved level 2 and a win would then advance it.
    EXPECT_NE(game->testingLevel, 0);
    ASSERT_TRUE(game->LastBuildOutcome().has_value());
    EXPECT_EQ(game->LastBuildOutcome()->kind, Kind::kFailed);
    EXPECT_NE(game->LastBuildOutcome()->reason.find("empty"), std::string::npos)
        << game->LastBuildOutcome()->reason;
    EXPECT_TRUE(game->listReflectObjectControl.empty());
    // The failed build leaves the stored level at 2.
    EXPECT_EQ(platform::Preferences::Of(w.h.engine).GetInt(kSaved), 2);
  }
}

}  // namespace

}  // namespace Zendrix
