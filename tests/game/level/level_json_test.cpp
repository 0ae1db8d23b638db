/*
 * Takes level texts through ReadLevel and level records through WriteLevel, and pins both the
 * values and the exact texts that come out. Reading fills missing members from defaults and
 * refuses what does not fit, with a message that says where; writing gives one compact form with
 * the members in a fixed order. MustRead and MustWrite serve the tests that expect success, while
 * tests of refusals call the two functions directly. Several tests chain the two, since a written
 * text has to read back to the same records.
 */
#include "game/level/level_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace Zendrix {

namespace {

using Json = nlohmann::ordered_json;

// The whole text of a default level, as the writer writes it.
constexpr const char* kDefaultText =
    R"({"LevelNumber":1,"NumberOfMoves":3,"PercentToCompleteLevel":50,)"
    R"("HintData":{"Position":{"x":0,"y":0,"z":0},"Angles":{"x":0,"y":0,"z":0}},)"
    R"("ListReflectObjectData":[],"ListObstacleData":[]})";

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failure the caller goes on with a default level, whose lists are empty, so it must check a size
// or use at() before taking an entry.
LevelData MustRead(const std::string& text) {
  platform::Result<LevelData> r = ReadLevel(text);
  EXPECT_TRUE(r.Ok()) << r.Error() << "\n  text: " << text;
  return r.Ok() ? r.Value() : LevelData{};
}

// A failed write is reported here and gives an empty string, so the caller's own comparison fails
// as well.
std::string MustWrite(const LevelData& level) {
  platform::Result<std::string> w = WriteLevel(level);
  EXPECT_TRUE(w.Ok()) << w.Error();
  return w.Ok() ? w.Value() : std::string();
}

// Most values differ from the defaults, so a member that is dropped or swapped shows up. The
// obstacle leaves its angles, scale and part of its action alone, which shows that the writer
// writes defaults out too. The lists hold one entry each, and other tests spoil entry 0 of them.
LevelData SampleLevel() {
  LevelData level;
  level.LevelNumber = 12;
  level.NumberOfMoves = 2;
  level.PercentToCompleteLevel = 34;
  level.HintData.Position = {0.5f, -1.25f, 0.0f};
  level.HintData.Angles = {0.0f, 0.0f, 270.0f};
  ReflectObjectData r;
  r.ReflectObjectID = "Circle";
  r.Position = {-1.5f, 2.0f, 0.0f};
  r.Angles = {0.0f, 0.0f, 45.0f};
  r.Scale = {0.8f, 0.8f, 1.0f};
  r.HexColor = "FF8000";
  // Enumerations are written as numbers: ROTATE as 2, CONTINUOUS as 1 and EaseInOutElastic as 15.
  // Renumbering the enumerators would change the meaning of level texts already written.
  r.ActionData.ActionType = Zendrix::ActionType::ROTATE;
  r.ActionData.RotatingType = Zendrix::RotatingType::CONTINUOUS;
  r.ActionData.EndValue = {0.0f, 0.0f, 360.0f};
  r.ActionData.ActionTime = 2.5f;
  r.ActionData.ActionDelay = 0.1f;
  r.ActionData.LerpType = LerpType::EaseInOutElastic;
  level.ListReflectObjectData.push_back(r);
  ObstacleData o;
  o.ObstacleID = "Wall";
  o.Position = {1.0f, -3.0f, 0.0f};
  o.ActionData.ActionType = Zendrix::ActionType::MOVE;
  o.ActionData.EndValue = {2.0f, -3.0f, 0.0f};
  level.ListObstacleData.push_back(o);
  return level;
}

TEST(LevelJsonTest, EmptyObjectGivesTheDefaults) {
  LevelData level = MustRead("{}");
  EXPECT_EQ(level, LevelData{});
  // Equality with a fresh LevelData would still hold if a default were changed, so the values
  // themselves are pinned too.
  EXPECT_EQ(level.LevelNumber, 1);
  EXPECT_EQ(level.NumberOfMoves, 3);
  EXPECT_EQ(level.PercentToCompleteLevel, 50);
  EXPECT_EQ(level.HintData.Position, platform::Vec3(0, 0, 0));
  EXPECT_TRUE(level.ListReflectObjectData.empty());
  EXPECT_TRUE(level.ListObstacleData.empty());
  // Defaults are not left out on writing: "{}" comes back as the full text.
  EXPECT_EQ(MustWrite(level), kDefaultText);
}

TEST(LevelJsonTest, WritesEveryMemberInFieldOrder) {
  // Compared as one text, which pins the order of members, the absence of white space and the form
  // of numbers: 360.0f is written as 360 and 0.8f as 0.8.
  EXPECT_EQ(MustWrite(SampleLevel()),
            R"({"LevelNumber":12,"NumberOfMoves":2,"PercentToCompleteLevel":34,)"
            R"("HintData":{"Position":{"x":0.5,"y":-1.25,"z":0},"Angles":{"x":0,"y":0,"z":270}},)"
            R"("ListReflectObjectData":[{"ReflectObjectID":"Circle",)"
            R"("Position":{"x":-1.5,"y":2,"z":0},"Angles":{"x":0,"y":0,"z":45},)"
            R"("Scale":{"x":0.8,"y":0.8,"z":1},"HexColor":"FF8000",)"
            R"("ActionData":{"ActionType":2,"RotatingType":1,"EndValue":{"x":0,"y":0,"z":360},)"
            R"("ActionTime":2.5,"ActionDelay":0.1,"LerpType":15}}],)"
            R"("ListObstacleData":[{"ObstacleID":"Wall","Position":{"x":1,"y":-3,"z":0},)"
            R"("Angles":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},)"
            R"("ActionData":{"ActionType":1,"RotatingType":0,"EndValue":{"x":2,"y":-3,"z":0},)"
            R"("ActionTime":1,"ActionDelay":0,"LerpType":0}}]})");
}

TEST(LevelJsonTest, ReadsBackWhatItWrites) {
  LevelData level = SampleLevel();
  std::string text = MustWrite(level);
  EXPECT_EQ(MustRead(text), level);
  // White space anywhere, blank lines at both ends included, changes nothing.
  std::string spaced = "\r\n\n  " + Json::parse(text).dump(2) + "\n\t\n";
  EXPECT_EQ(MustRead(spaced), level);
}

TEST(LevelJsonTest, MissingRecordsGetTheirDefaults) {
  LevelData level = MustRead(R"({"ListReflectObjectData":[{"ReflectObjectID":"A"}],
                                 "ListObstacleData":[{"Scale":{"y":2}}]})");
  // Stops here if the record is missing, before the reference below is taken to entry 0.
  ASSERT_EQ(level.ListReflectObjectData.size(), 1u);
  const ReflectObjectData& r = level.ListReflectObjectData[0];
  EXPECT_EQ(r.ReflectObjectID, "A");
  EXPECT_EQ(r.Scale, platform::Vec3(1, 1, 1));
  EXPECT_EQ(r.ActionData, ActionData{});
  EXPECT_EQ(r.ActionData.ActionTime, 1.0f);
  EXPECT_EQ(r.ActionData.LerpType, LerpType::Liner);
  ASSERT_EQ(level.ListObstacleData.size(), 1u);
  // A vector starts from its field's default, so a missing x keeps the scale's 1.
  EXPECT_EQ(level.ListObstacleData[0].Scale, platform::Vec3(1, 2, 1));
}

// How members that are not plainly one value per field are taken.
TEST(LevelJsonTest, MemberRules) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t levelNumber, moves;
    platform::Vec3 hintPosition;
  };
  // A later duplicate starts again from the default and does not merge with the earlier one.
  // NumberOfMoves 7 followed by null gives 3, not 7. A second HintData with only Angles puts
  // Position back to 0, 0, 0, though the first had set x to 1 and y to 2. Within one vector the
  // same holds per component: x ends as 5 and y as 0.
  const Case cases[] = {
      {"unknown members are ignored",
       R"({"Foo":[{"x":"y"}],"LevelNumber":4,"Bar":null})",
       4,
       3,
       {}},
      {"names differing in case are ignored", R"({"levelnumber":4,"NUMBEROFMOVES":9})", 1, 3, {}},
      {"null is an absent member", R"({"LevelNumber":null,"HintData":null})", 1, 3, {}},
      {"the last duplicate wins", R"({"NumberOfMoves":7,"NumberOfMoves":8})", 1, 8, {}},
      {"a null duplicate brings back the default",
       R"({"NumberOfMoves":7,"NumberOfMoves":null})",
       1,
       3,
       {}},
      {"a duplicate record replaces the whole record",
       R"({"HintData":{"Position":{"x":1,"y":2}},"HintData":{"Angles":{}}})",
       1,
       3,
       {}},
      {"a duplicate inside a vector",
       R"({"HintData":{"Position":{"x":1,"x":5,"y":2,"y":null}}})",
       1,
       3,
       {5, 0, 0}},
      {"int32 limits",
       R"({"LevelNumber":-2147483648,"NumberOfMoves":2147483647})",
       std::numeric_limits<std::int32_t>::min(),
       std::numeric_limits<std::int32_t>::max(),
       {}},
      {"minus zero is zero", R"({"LevelNumber":-0})", 0, 3, {}},
      {"a byte order mark is skipped", "\xEF\xBB\xBF{\"LevelNumber\":2}", 2, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelData level = MustRead(c.text);
    EXPECT_EQ(level.LevelNumber, c.levelNumber);
    EXPECT_EQ(level.NumberOfMoves, c.moves);
    EXPECT_EQ(level.HintData.Position, c.hintPosition);
  }
}

// The reader asks only that an enumeration fits an int32, not that the number names an enumerator,
// and the writer gives the same number back. A level with a value this program does not know thus
// survives being read and saved.
TEST(LevelJsonTest, EnumerationsKeepAnyInt32) {
  LevelData level = MustRead(R"({"ListObstacleData":[{"ActionData":
      {"ActionType":-7,"RotatingType":2147483647,"LerpType":16}}]})");
  // at() throws if the read failed and left the list empty, where [] would read past its end.
  const ActionData& a = level.ListObstacleData.at(0).ActionData;
  EXPECT_EQ(static_cast<std::int32_t>(a.ActionType), -7);
  EXPECT_EQ(static_cast<std::int32_t>(a.RotatingType), 2147483647);
  EXPECT_EQ(static_cast<std::int32_t>(a.LerpType), 16);
  std::string text = MustWrite(level);
  EXPECT_NE(text.find(R"("ActionType":-7,"RotatingType":2147483647,)"), std::string::npos);
  // The closing brace in the searched text shows that 16 is the whole number and that LerpType
  // comes last in its record.
  EXPECT_NE(text.find(R"("LerpType":16})"), std::string::npos);
}

// A fault in a value is told by its path, with list entries counted from 0, so the third reflect
// object is [2]. Numbers and null are quoted as they stand, while strings, booleans, arrays and
// objects are named by kind. A fault in the JSON itself is told by line and column, after the path
// when it lies inside a member.
TEST(LevelJsonTest, RefusesWhatDoesNotFitAndSaysWhere) {
  struct Case {
    const char* text;
    const char* error;  // the whole message, or its start when it ends in '*'
  };
  // Whole numbers are judged by how they are written, so 1.0 is refused like 2.5. Floats have two
  // limits: 3.5e38 fits a double but not a float and is refused by its field, while 1e400
  // overflows even a double and is refused during parsing. The column given for 1e400 is that of
  // its last character: the number starts at column 39 and ends at 43.
  const Case cases[] = {
      {"", "the text is empty; a level is a JSON object"},
      {" \n\t ", "the text is empty; a level is a JSON object"},
      {"[]", "a level is a JSON object, found an array"},
      {R"("level")", "a level is a JSON object, found a string"},
      {"12", "a level is a JSON object, found 12"},
      {"null", "a level is a JSON object, found null"},
      {"{} {}", "line 1, column 4: syntax error while parsing value - unexpected '{'*"},
      {"{\n  \"LevelNumber\": 1,\n}", "line 3, column 1: syntax error while parsing object key*"},
      {R"({"LevelNumber":"1"})", "LevelNumber: expected a whole number, found a string"},
      {R"({"LevelNumber":2.5})", "LevelNumber: expected a whole number, found 2.5"},
      {R"({"LevelNumber":1.0})", "LevelNumber: expected a whole number, found 1.0"},
      {R"({"NumberOfMoves":2147483648})",
       "NumberOfMoves: expected a whole number from -2147483648 to 2147483647, found 2147483648"},
      {R"({"NumberOfMoves":-2147483649})",
       "NumberOfMoves: expected a whole number from -2147483648 to 2147483647, found -2147483649"},
      {R"({"PercentToCompleteLevel":true})",
       "PercentToCompleteLevel: expected a whole number, found a boolean"},
      {R"({"HintData":[]})", "HintData: expected an object, found an array"},
      {R"({"HintData":{"Angles":{"z":"90"}}})",
       "HintData.Angles.z: expected a number, found a string"},
      {R"({"ListReflectObjectData":{}})",
       "ListReflectObjectData: expected an array, found an object"},
      {R"({"ListReflectObjectData":[{},{},{"Scale":{"x":"a"}}]})",
       "ListReflectObjectData[2].Scale.x: expected a number, found a string"},
      {R"({"ListReflectObjectData":[{},null]})",
       "ListReflectObjectData[1]: expected an object, found null"},
      {R"({"ListObstacleData":[[]]})", "ListObstacleData[0]: expected an object, found an array"},
      {R"({"ListObstacleData":[{"ObstacleID":5}]})",
       "ListObstacleData[0].ObstacleID: expected a string, found 5"},
      {R"({"ListReflectObjectData":[{"HexColor":{}}]})",
       "ListReflectObjectData[0].HexColor: expected a string, found an object"},
      {R"({"ListObstacleData":[{"ActionData":{"LerpType":3.5}}]})",
       "ListObstacleData[0].ActionData.LerpType: expected a whole number, found 3.5"},
      {R"({"ListObstacleData":[{"ActionData":{"ActionTime":3.5e38}}]})",
       "ListObstacleData[0].ActionData.ActionTime: 3.5e38 is beyond the range of a "
       "single-precision number"},
      {R"({"ListObstacleData":[{"ActionData":{"EndValue":{"y":-1e39}}}]})",
       "ListObstacleData[0].ActionData.EndValue.y: -1e39 is beyond the range of a "
       "single-precision number"},
      {R"({"ListObstacleData":[{"Position":{"x":1e400}}]})",
       "ListObstacleData[0].Position.x: line 1, column 43: number overflow parsing '1e400'"},
      {R"({"ListObstacleData":[{"Position":{"x":01}}]})",
       "ListObstacleData[0].Position: line 1, column 40: syntax error*"},
      {"{\"a\":\"\xFF\"}",
       "a: line 1, column 7: syntax error while parsing value - invalid string*"},
      // A duplicate does not excuse a member of the wrong kind before it.
      {R"({"LevelNumber":"x","LevelNumber":2})",
       "LevelNumber: expected a whole number, found a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::Result<LevelData> r = ReadLevel(c.text);
    // ReadLevel has to refuse before Error() means anything; a text that is accepted ends the
    // whole test, not just its row.
    ASSERT_FALSE(r.Ok());
    std::string expected = c.error;
    if (expected.back() == '*') {
      // With the star removed, only the start of the message is compared. substr stops at the end
      // of a shorter message instead of throwing, so such a message simply compares unequal.
      expected.pop_back();
      EXPECT_EQ(r.Error().substr(0, expected.size()), expected) << r.Error();
    } else {
      EXPECT_EQ(r.Error(), expected);
    }
  }
}

// These limits are the reader's own and are met before the JSON library sees the text. The NUL
// text further down is built with its length of 5, since a string made from the literal alone
// would end at the NUL and hold just "{}".
TEST(LevelJsonTest, RefusesHugeDeepOrNulTextsBeforeParsing) {
  // The wrapping adds 10 bytes to the padding, so the text is 10 bytes over the limit.
  std::string big = "{\"Pad\":\"" + std::string(kMaxLevelTextBytes, 'x') + "\"}";
  EXPECT_EQ(ReadLevel(big).Error(), "the text is " + std::to_string(big.size()) +
                                        " bytes long; a level text is at most 1 MiB");

  // The object counts as the first level, so only depth - 1 arrays follow: nested(3) gives
  // {"a":[[0]]}. Counting the arrays alone would put the limit one off.
  auto nested = [](int depth) {
    std::string s = "{\"a\":";
    for (int i = 1; i < depth; ++i) s += "[";
    s += "0";
    for (int i = 1; i < depth; ++i) s += "]";
    return s + "}";
  };
  // The limit itself is still accepted.
  EXPECT_TRUE(ReadLevel(nested(kMaxLevelDepth)).Ok()) << ReadLevel(nested(kMaxLevelDepth)).Error();
  // Five characters come before the first bracket, and a depth of 65 needs 64 brackets. The last
  // one, which opens level 65, is therefore at column 69.
  EXPECT_EQ(ReadLevel(nested(kMaxLevelDepth + 1)).Error(),
            "line 1, column 69: nested deeper than 64 levels");
  // Brackets inside strings do not count; an unclosed text of a million brackets is refused.
  EXPECT_TRUE(ReadLevel("{\"a\":\"" + std::string(100, '[') + "\\\"[\"}").Ok());
  EXPECT_FALSE(ReadLevel(std::string(1000000, '[')).Ok());

  // The JSON library would end the text at a NUL and take no notice of what follows.
  EXPECT_EQ(ReadLevel(std::string("{}\0{[", 5)).Error(),
            "line 1, column 3: a NUL byte, which a JSON text cannot hold");
}

// The writer gives the shortest digits that still name the same float. It has to work from the
// float itself: 0.1f widened to double is 0.10000000149..., and the shortest text for that is much
// longer than 0.1.
TEST(LevelJsonTest, FloatsAreShortestAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole values lose their fraction, as 1 does, but minus zero keeps it as -0.0. The extremes are
  // here as well: the largest float, the smallest normal one and the smallest of all.
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {-2.5f, "-2.5"},
      {1e20f, "1e+20"},
      {-0.0f, "-0.0"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_MIN, "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {16777216.0f, "16777216"},
      {0.3f, "0.3"},
      {1.0000001f, "1.0000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LevelData level;
    level.HintData.Position.x = c.value;
    std::string text = MustWrite(level);
    // The comma after the number matters: without it, 0.1 would also be found at the start of
    // 0.10000000149.
    std::string member = std::string(R"("Position":{"x":)") + c.text + ",";
    EXPECT_NE(text.find(member), std::string::npos) << text;
    float back = MustRead(text).HintData.Position.x;
    // Compared by bits because == holds -0.0 and 0.0 to be equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value));
  }

  // And a sweep over random bit patterns, every finite float alike.
  std::mt19937 rng(20240611);
  LevelData level;
  int checked = 0;
  // Infinities and NaNs are skipped without being counted, so 20000 finite floats really are
  // tried.
  while (checked < 20000) {
    // The generator's result type may be wider than 32 bits, and bit_cast needs both sizes to be
    // equal, hence the cast.
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    level.HintData.Angles.y = f;
    float back = MustRead(MustWrite(level)).HintData.Angles.y;
    // Ends the test at the first mismatch, as a broken conversion could otherwise report
    // thousands.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << f;
    ++checked;
  }
}

// A number too small for a float becomes 0, while one too large is refused: 1e-60 reads as 0, but
// 1e39 is a fault. 18446744073709551616 is 2^64, one more than a 64-bit unsigned integer holds, so
// it cannot reach the float by way of an integer.
TEST(LevelJsonTest, ReadsAnyJsonNumberIntoAFloat) {
  struct Case {
    const char* number;
    float value;
  };
  const Case cases[] = {
      {"2", 2.0f},
      {"-3", -3.0f},
      {"2.50", 2.5f},
      {"1E2", 100.0f},
      {"1e-60", 0.0f},
      {"18446744073709551616", 18446744073709551616.0f},
      {"3.4028235677973366e38", FLT_MAX},  // rounds down to the largest float
      {"0.000000000000000000000000000000000000000000000000001", 0.0f},
      // Just above the midpoint of 1 and the next float: straight to float it rounds up; through
      // double it would land on the midpoint and round to even, to 1.
      {"1.00000005960464477550", 1.0000001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    LevelData level = MustRead(std::string(R"({"HintData":{"Position":{"x":)") + c.number + "}}}");
    // Compared exactly, since the last row is about two neighbouring floats that a tolerance would
    // take for the same.
    EXPECT_EQ(level.HintData.Position.x, c.value);
  }
}

// JSON has no form for NaN or an infinity, and its text must be valid Unicode. WriteLevel returns
// an error with the member's path in these cases and gives no text. The lone byte C3 in the last
// row opens a two-byte UTF-8 character that never gets its second byte.
TEST(LevelJsonTest, WriterRefusesWhatNoFileCanHold) {
  struct Case {
    const char* name;
    void (*spoil)(LevelData&);
    const char* error;
  };
  const Case cases[] = {
      {"nan", [](LevelData& l) { l.HintData.Angles.z = std::nanf(""); },
       "HintData.Angles.z: nan is not a number a level file can hold"},
      {"infinity in an action",
       [](LevelData& l) { l.ListObstacleData[0].ActionData.ActionTime = INFINITY; },
       "ListObstacleData[0].ActionData.ActionTime: inf is not a number a level file can hold"},
      {"minus infinity in a vector",
       [](LevelData& l) { l.ListReflectObjectData[0].Scale.y = -INFINITY; },
       "ListReflectObjectData[0].Scale.y: -inf is not a number a level file can hold"},
      {"broken UTF-8", [](LevelData& l) { l.ListReflectObjectData[0].HexColor = "FF\xC3"; },
       "ListReflectObjectData[0].HexColor: not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh level for each row, so that one fault cannot hide the next.
    LevelData level = SampleLevel();
    c.spoil(level);
    platform::Result<std::string> w = WriteLevel(level);
    ASSERT_FALSE(w.Ok());
    EXPECT_EQ(w.Error(), c.error);
  }
}

TEST(LevelJsonTest, StringsAreEscapedAndReadBack) {
  LevelData level;
  ObstacleData o;
  // The NUL is added as a single character because a literal with \0 inside would end the string
  // there.
  o.ObstacleID = std::string("quote\" backslash\\ tab\t nul") + '\0' + " \xC3\xA9 end";
  level.ListObstacleData.push_back(o);
  std::string text = MustWrite(level);
  // The searched text stops before the accented letter, so this check leaves open whether that
  // letter is escaped; the one below only asks that it reads back.
  EXPECT_NE(text.find(R"("ObstacleID":"quote\" backslash\\ tab\t nul\u0000 )"), std::string::npos)
      << text;
  EXPECT_EQ(MustRead(text).ListObstacleData.at(0).ObstacleID, o.ObstacleID);
}

// Texts of every layout the reader meets: each reads, and what it gives writes a text that reads
// back to the same records and writes itself again; and faults of every kind, each refused.
TEST(LevelJsonTest, ReadsEveryLayoutAndWritesItBackTheSame) {
  // The list below keeps a pointer into this string, so the string must stay alive and unchanged
  // while the list is used.
  const std::string written = MustWrite(SampleLevel());
  const char* accepted[] = {
      "{}",
      written.c_str(),
      " \t\r\n{ \"LevelNumber\" : -0 , \"HintData\" : { \"Angles\" : { \"z\" : -1.5E+2 } } }\n",
      R"({"NumberOfMoves":7,"NumberOfMoves":null,"PercentToCompleteLevel":2147483647})",
      R"({"LevelNumber":-2147483648,"HintData":{"Position":{"x":1}},"HintData":{"Angles":null}})",
      R"({"Foo":[1,-2.5e-3,"s",true,false,null,{"a":[[]]}],"ListObstacleData":[{"Scale":{"y":2,"w":1}}]})",
      R"({"ListReflectObjectData":[{"Scale":{"x":3},"Scale":{"y":null}},{"ActionData":null}]})",
      R"({"ListReflectObjectData":[{"ActionData":{"ActionType":-9,"LerpType":99,"ActionTime":null}}]})",
      R"({"ListObstacleData":[{"Position":{"x":123456789012345678,"y":-0.0,"z":1e-45}}]})",
      R"({"ListObstacleData":[{"Angles":{"x":0.30000001192092896,"y":3.4028235e38}}],"ListObstacleData":[]})",
      R"({"ListReflectObjectData":null,"ListObstacleData":[{}],"levelNumber":5})",
      "\xEF\xBB\xBF{}",
      R"({"ListObstacleData":[{"ObstacleID":"W\u0061ll"}]})",
      "{\"ListObstacleData\":[{\"ObstacleID\":\"\xC3\xA9\"}]}",
      R"({"HintData":{"Position":{"x":1e-100}}})",
  };
  for (const char* text : accepted) {
    SCOPED_TRACE(text);
    LevelData level = MustRead(text);
    std::string canonical = MustWrite(level);
    // The canonical text can differ from the one read: defaults are filled in, duplicates settled
    // and unknown members gone. The records must still be the same.
    EXPECT_EQ(MustRead(canonical), level);
    // Reading and writing the canonical text again must change nothing. Comparing the texts also
    // shows a difference that float equality does not, such as the sign of a zero.
    EXPECT_EQ(MustWrite(MustRead(canonical)), canonical);
  }

  // An unknown member is ignored but still parsed, so 1e400 under Foo refuses the whole text.
  // 12345678901234567890 fits an unsigned 64-bit integer but not a signed one, and must be refused
  // instead of wrapping round. A form feed is not white space in JSON.
  const char* refused[] = {
      R"({"HintData":{"Position":{"x":1e39}}})",
      R"({"Foo":1e400})",
      R"({"LevelNumber":12345678901234567890})",
      R"({"LevelNumber":2147483648})",
      R"({"LevelNumber":1.5})",
      R"({"ListObstacleData":[null]})",
      R"({"HintData":[]})",
      "{\f}",
      R"({"a":1,})",
      R"({} [])",
      "[{}]",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    platform::Result<LevelData> r = ReadLevel(text);
    ASSERT_FALSE(r.Ok());
    EXPECT_FALSE(r.Error().empty());
  }
}

}  // namespace

}  // namespace Zendrix
