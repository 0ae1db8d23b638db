/*
 * Spoils a sound level in one way per row and compares the whole message CheckLevel gives for it,
 * path included. TwoByTwo builds the level afresh for each row, and the row's function then
 * changes it. Colours are checked in each case, identifiers only when the options carry lookups
 * for them. A row without a fault text expects no fault at all.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/level/level_data.h"

namespace Zendrix {

namespace {

// Sound under both kinds of check: one colour has upper-case digits and the other lower-case, and
// the identifiers are in the sets the test uses. The rows spoil entries 0 and 1 of both lists, so
// each list needs two.
LevelData TwoByTwo() {
  LevelData level;
  level.ListReflectObjectData.resize(2);
  level.ListReflectObjectData[0].ReflectObjectID = "Circle";
  level.ListReflectObjectData[0].HexColor = "FF8000";
  level.ListReflectObjectData[1].ReflectObjectID = "Square";
  level.ListReflectObjectData[1].HexColor = "00ff7f";
  level.ListObstacleData.resize(2);
  level.ListObstacleData[0].ObstacleID = "Wall";
  level.ListObstacleData[1].ObstacleID = "Spike";
  return level;
}

TEST(LevelCheckTest, FindsTheFirstFaultByPath) {
  const std::set<std::string> reflects{"Circle", "Square"}, obstacles{"Wall", "Spike"};
  // The lookups hold the two sets by reference, so the sets must outlive these options. They match
  // exactly, which is why "square" is unknown beside "Square".
  LevelCheckOptions known{
      .isKnownReflectObjectID = [&](const std::string& id) { return reflects.count(id) > 0; },
      .isKnownObstacleID = [&](const std::string& id) { return obstacles.count(id) > 0; },
  };
  struct Case {
    const char* name;
    void (*spoil)(LevelData&);
    bool withTemplates;
    const char* fault;  // nullptr: sound
  };
  const Case cases[] = {
      {"sound", [](LevelData&) {}, true, nullptr},
      {"a level without objects", [](LevelData& l) { l = LevelData{}; }, true, nullptr},
      {"bad colour", [](LevelData& l) { l.ListReflectObjectData[1].HexColor = "#00FF7F"; }, false,
       "ListReflectObjectData[1].HexColor: \"#00FF7F\" is not a colour: \"#0\" is not a hex "
       "number; expected six hex digits RRGGBB"},
      {"empty colour", [](LevelData& l) { l.ListReflectObjectData[0].HexColor.clear(); }, false,
       "ListReflectObjectData[0].HexColor: empty colour; expected six hex digits RRGGBB"},
      {"identifiers pass when no templates are given",
       [](LevelData& l) { l.ListObstacleData[1].ObstacleID = "Nothing"; }, false, nullptr},
      {"unknown reflect object, matched by case",
       [](LevelData& l) { l.ListReflectObjectData[1].ReflectObjectID = "square"; }, true,
       "ListReflectObjectData[1].ReflectObjectID: no reflect object template is named \"square\""},
      {"unknown obstacle", [](LevelData& l) { l.ListObstacleData[1].ObstacleID = "Saw"; }, true,
       "ListObstacleData[1].ObstacleID: no obstacle template is named \"Saw\""},
      {"a long unknown identifier is quoted short",
       [](LevelData& l) { l.ListObstacleData[0].ObstacleID = std::string(100000, 'x'); }, true,
       "ListObstacleData[0].ObstacleID: no obstacle template is named "
       "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... (100000 bytes in all)"},
      {"the first fault is told",
       [](LevelData& l) {
         // The obstacle is spoiled first, yet the colour is the fault told: reflect objects are
         // checked before obstacles.
         l.ListObstacleData[0].ObstacleID = "Saw";
         l.ListReflectObjectData[1].HexColor = "FFF";
       },
       true,
       "ListReflectObjectData[1].HexColor: \"FFF\" is too short for a colour; expected six hex "
       "digits RRGGBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelData level = TwoByTwo();
    c.spoil(level);
    std::optional<std::string> fault =
        CheckLevel(level, c.withTemplates ? known : LevelCheckOptions{});
    if (c.fault == nullptr) {
      // The message after the check is evaluated only on failure, so an empty optional is not
      // dereferenced here.
      EXPECT_FALSE(fault.has_value()) << *fault;
    } else {
      // Must stop the test when there is no fault, since the next line dereferences it.
      ASSERT_TRUE(fault.has_value());
      EXPECT_EQ(*fault, c.fault);
    }
  }
}

}  // namespace

}  // namespace Zendrix
