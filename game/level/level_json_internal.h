// Inside the level reader and writer, open to their tests and their fuzzer.
//
// ReadLevel takes two ways through a text. A quick reader of its own (level_json_plain.cpp)
// reads the plain texts that the writer makes (ASCII strings without escapes, ordinary numbers)
// straight into the records, and gives up on anything else; the JSON library
// (level_json_library.cpp) then reads the text again, and its answer, message included, is
// final. So the quick reader must never accept what the library's way refuses, nor read any
// value otherwise; the tests and the fuzzer hold the two ways together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/level_data.h"
#include "platform/files/result.h"

namespace level_json_internal {

/// Which way ReadLevelBy goes.
enum class ReadPath {
  kQuickThenLibrary,  ///< what ReadLevel does
  kQuickOnly,         ///< fails with "not a plain level text" where the quick reader gives up
  kLibraryOnly,       ///< the JSON library alone
};

/// ReadLevel along `path`; the size check, the trimming and, before the library, the depth and
/// NUL checks come first.
platform::Result<LevelData> ReadLevelBy(std::string_view text, ReadPath path);

/// The quick way: true when `body`, trimmed, is a plain text that holds a level, now in `level`.
bool ReadPlain(std::string_view body, LevelData& level);

/// The library's way over `body`, which starts at `offset` in `text` (for line and column).
platform::Result<LevelData> ReadThroughLibrary(std::string_view text, std::size_t offset,
                                               std::string_view body);

// --- the format's member names, shared by both ways -------------------------------------------

/// The records of the format, each with its own member names.
enum class Record : std::uint8_t { Root, Hint, Reflect, Obstacle, Action, Vec3 };

inline constexpr std::string_view kRootMembers[] = {
    "LevelNumber", "NumberOfMoves",         "PercentToCompleteLevel",
    "HintData",    "ListReflectObjectData", "ListObstacleData"};
inline constexpr std::string_view kHintMembers[] = {"Position", "Angles"};
inline constexpr std::string_view kReflectMembers[] = {"ReflectObjectID", "Position", "Angles",
                                                       "Scale",           "HexColor", "ActionData"};
inline constexpr std::string_view kObstacleMembers[] = {"ObstacleID", "Position", "Angles", "Scale",
                                                        "ActionData"};
inline constexpr std::string_view kActionMembers[] = {"ActionType", "RotatingType", "EndValue",
                                                      "ActionTime", "ActionDelay",  "LerpType"};
inline constexpr std::string_view kVec3Members[] = {"x", "y", "z"};

/// Index of `name` among `members` (exact, case included), or -1.
template <std::size_t N>
int Find(const std::string_view (&members)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (members[i] == name) return static_cast<int>(i);
  }
  return -1;
}

/// Index of `name` among the members of `record` (exact, case included), or -1.
inline int FindMember(Record record, std::string_view name) {
  switch (record) {
    case Record::Root:
      return Find(kRootMembers, name);
    case Record::Hint:
      return Find(kHintMembers, name);
    case Record::Reflect:
      return Find(kReflectMembers, name);
    case Record::Obstacle:
      return Find(kObstacleMembers, name);
    case Record::Action:
      return Find(kActionMembers, name);
    case Record::Vec3:
      return Find(kVec3Members, name);
  }
  return -1;
}

// --- messages -------------------------------------------------------------------------------

/// One step of the path to a value: a member name, or a list index.
struct PathPiece {
  std::string_view name;  ///< member name; empty for a list element
  int index = -1;         ///< list element index; -1 for a member
};

/// "ListReflectObjectData[2].Scale.x" for its pieces.
std::string JoinPath(const std::vector<PathPiece>& pieces);
/// "path: message", or the message alone for an empty path.
std::string WithPath(const std::string& path, std::string_view message);
/// A token of the input, shortened so that a message stays readable.
std::string Shown(std::string_view token);
/// "line L, column C" of the byte at `offset` of `text`.
std::string LineAndColumn(std::string_view text, std::size_t offset);

}  // namespace level_json_internal
