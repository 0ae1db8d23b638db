// The star rule, the best kept per level, and where a level picked in the level select leads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/flow/level_choice.h"
#include "game/flow/star_rating.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"

namespace Zendrix {

namespace {

// The rows work as near pairs. With nothing unfaded, movesUsed decides: 1 gives three stars even
// when no move is left, 2 or 3 gives two. With something unfaded, movesLeft decides: 1 left gives
// two, 0 left gives one, even for an only move. The first revived row repeats the numbers of the
// very first row and drops from three to one, so a revival outweighs both.
TEST(StarRating, TheRuleInOneTable) {
  struct Case {
    const char* name;
    StarAttempt attempt;
    int stars;
  };
  const Case cases[] = {
      {"cleared with the first move",
       {.reflectObjects = 4, .unfaded = 0, .movesUsed = 1, .movesLeft = 2},
       3},
      {"cleared with the only move",
       {.reflectObjects = 4, .unfaded = 0, .movesUsed = 1, .movesLeft = 0},
       3},
      {"cleared with a later move",
       {.reflectObjects = 4, .unfaded = 0, .movesUsed = 2, .movesLeft = 1},
       2},
      {"cleared with the last move",
       {.reflectObjects = 4, .unfaded = 0, .movesUsed = 3, .movesLeft = 0},
       2},
      {"threshold met, a move to spare",
       {.reflectObjects = 4, .unfaded = 1, .movesUsed = 1, .movesLeft = 1},
       2},
      {"threshold met with the last move",
       {.reflectObjects = 4, .unfaded = 1, .movesUsed = 3, .movesLeft = 0},
       1},
      {"threshold met with the only move",
       {.reflectObjects = 4, .unfaded = 2, .movesUsed = 1, .movesLeft = 0},
       1},
      {"no reflect object at all",
       {.reflectObjects = 0, .unfaded = 0, .movesUsed = 1, .movesLeft = 0},
       3},
      {"revived, cleared with the first move after it",
       {.reflectObjects = 4, .unfaded = 0, .movesUsed = 1, .movesLeft = 2, .revived = true},
       1},
      {"revived, moves to spare",
       {.reflectObjects = 4, .unfaded = 1, .movesUsed = 1, .movesLeft = 2, .revived = true},
       1},
  };
  // All rows share this one line, so the name is what tells a failing row from the others.
  for (const Case& c : cases) EXPECT_EQ(StarsFor(c.attempt), c.stars) << c.name;
}

TEST(StarRating, TheBestOfALevelIsKeptUnderItsOwnKeyAndNeverLowered) {
  platform::Engine engine;
  // Declared after the engine it is built on, so it is destroyed first.
  platform::ScopedPreferences prefs{engine};
  EXPECT_EQ(BestStars(engine, 4), 0);
  EXPECT_EQ(RecordStars(engine, 4, 2), 2);
  // The return value is the best kept, not the stars of this attempt: 1 after 2 gives back 2.
  EXPECT_EQ(RecordStars(engine, 4, 1), 2);
  // The key is spelled out here instead of built by LevelStarsKey, so a change to its text, which
  // would cut players off from stars already saved, fails the test.
  EXPECT_EQ(prefs.store.GetInt("ZENDRIX_LEVEL_STARS_4"), 2);
  EXPECT_EQ(RecordStars(engine, 4, 3), 3);
  EXPECT_EQ(RecordStars(engine, 4, 2), 3);
  EXPECT_EQ(prefs.store.GetInt("ZENDRIX_LEVEL_STARS_4"), 3);
  EXPECT_FALSE(prefs.store.HasKey("ZENDRIX_LEVEL_STARS_3")) << "other levels untouched";
  EXPECT_EQ(RecordStars(engine, 5, 1), 1);
  // Level 4 adds 3 and level 5 adds 1; levels without a record add 0.
  EXPECT_EQ(TotalStars(engine, 5), 4);
  EXPECT_EQ(TotalStars(engine, 4), 3) << "levels past the last are left out";
}

// A level file from anywhere may carry any number: only the pack's levels get a key, so the
// store cannot grow a key per number played.
TEST(StarRating, OnlyLevelsOfThePackKeepStars) {
  platform::Engine engine;
  platform::ScopedPreferences prefs{engine};
  // Without the variable the path starts at the working directory, which then has to be the source
  // root.
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  platform::SetResourceRoot(engine, std::filesystem::path(source ? source : ".") / "tests" /
                                        "fixtures" / "starter");  // levels 1 to 5
  EXPECT_EQ(RecordStars(engine, 5, 2), 2);
  EXPECT_TRUE(prefs.store.HasKey(LevelStarsKey(5)));
  // 6 is the first number past the pack, 0 and -1 lie below its first level, and the last is far
  // beyond it.
  for (int level : {6, 0, -1, 99999999}) {
    EXPECT_EQ(RecordStars(engine, level, 3), 3) << level << ": the attempt's stars still show";
    EXPECT_FALSE(prefs.store.HasKey(LevelStarsKey(level))) << level;
  }
}

TEST(StarRating, ADamagedValueReadsAsTheNearestStarsAndIsOnlyEverRaised) {
  platform::Engine engine;
  platform::ScopedPreferences prefs{engine};
  // Planted straight into the store, past RecordStars, as a damaged file would hold it.
  ASSERT_TRUE(prefs.store.SetInt(LevelStarsKey(1), 99));
  ASSERT_TRUE(prefs.store.SetInt(LevelStarsKey(2), -5));
  EXPECT_EQ(BestStars(engine, 1), 3);
  EXPECT_EQ(BestStars(engine, 2), 0);
  // The sum uses the values as read, 3 + 0, not the stored 99 and -5.
  EXPECT_EQ(TotalStars(engine, 2), 3);
  EXPECT_EQ(RecordStars(engine, 1, 2), 3);
  EXPECT_EQ(prefs.store.GetInt(LevelStarsKey(1)), 99) << "a higher value is never written over";
  // Any real result beats -5, so here the stored value is replaced.
  EXPECT_EQ(RecordStars(engine, 2, 1), 1);
  EXPECT_EQ(prefs.store.GetInt(LevelStarsKey(2)), 1);
}

// A replayLevel of 0 means no replay is under way. Completing the replayed level moves it up by
// one, and reaching the saved level ends the replay: with 5 saved, 2 becomes 3, but 4 becomes 0.
TEST(LevelChoice, AReplayedLevelHandsOverToTheNextUntilTheSavedLevel) {
  struct Case {
    const char* name;
    int picked, saved;
    int replay;  // after the pick
    int completed;
    int after;  // replayLevel after `completed`
  };
  const Case cases[] = {
      {"an earlier level goes on to the next", 2, 5, 2, 2, 3},
      {"the one before the saved level goes on to it", 4, 5, 4, 4, 0},
      {"the saved level is plain play", 5, 5, 0, 5, 0},
      {"a level past the saved one is not replayed", 7, 5, 0, 5, 0},
      {"another level's completion changes nothing", 2, 5, 2, 3, 2},
  };
  for (const Case& c : cases) {
    LevelChoice choice;
    choice.Pick(c.picked, c.saved);
    // Set for every pick, even one that leaves replayLevel at 0, so the two members can't stand in
    // for each other.
    EXPECT_TRUE(choice.picked) << c.name;
    EXPECT_EQ(choice.replayLevel, c.replay) << c.name;
    choice.Completed(c.completed, c.saved);
    EXPECT_EQ(choice.replayLevel, c.after) << c.name;
  }
  LevelChoice choice;
  choice.Completed(1, 5);
  EXPECT_FALSE(choice.picked) << "nothing picked: nothing to hand over";
}

}  // namespace

}  // namespace Zendrix
