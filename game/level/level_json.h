// The level file's text: one compact JSON object per level, members named as the fields of
// LevelData and standing in field order.
//
// ReadLevel is strict where the format leaves room: a member whose value does not fit its
// field is an error, not a default, and every refusal names where it happened, e.g.
// `ListReflectObjectData[2].Scale.x: expected a number, found a string`. It ignores members it
// does not know (names are matched exactly, case included), takes `null` for an absent member,
// and keeps the last of two members of the same name. It never throws.
//
// WriteLevel writes what ReadLevel reads back to the same records: every member, no white
// space, each float as the shortest text that reads back to the same single-precision value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/level/level_data.h"
#include "platform/files/result.h"

namespace Zendrix {

/// Longest level text that ReadLevel looks at, in bytes (1 MiB).
inline constexpr std::size_t kMaxLevelTextBytes = std::size_t{1} << 20;
/// Deepest nesting of objects and arrays that ReadLevel looks at; the root object is level 1.
inline constexpr int kMaxLevelDepth = 64;

/// The level held by `text`, which is one JSON object once white space at both ends is
/// removed; missing members keep their defaults. Does not look at colours or identifiers:
/// see CheckLevel.
platform::Result<LevelData> ReadLevel(std::string_view text);

/// The compact JSON text of `level`, on one line. Fails, naming the field, on a float that is
/// not finite or a string that is not UTF-8, which no file can hold.
platform::Result<std::string> WriteLevel(const LevelData& level);

}  // namespace Zendrix
