/*
 * Looks through a parsed level for the first thing that would stop it from being built and words
 * it as a message with the path of the field. Reflect objects are checked before obstacles, each
 * list in its own order, and the first fault ends the search.
 */
#include "game/level/level_data.h"

#include <nlohmann/json.hpp>

#include "game/level/utilities.h"

namespace Zendrix {

namespace {

std::string Element(const char* list, std::size_t index, const char* field) {
  return std::string(list) + "[" + std::to_string(index) + "]." + field + ": ";
}

// An identifier as JSON writes it, cut short when it is long: a message never carries more of
// what a level file says than a reader can take in.
std::string Quote(const std::string& id) {
  constexpr std::size_t kShown = 40;
  const bool cut = id.size() > kShown;
  // The cut counts bytes and can split a UTF-8 character; the replace handler substitutes the
  // broken bytes, where the default one would throw.
  std::string quoted = nlohmann::json(cut ? id.substr(0, kShown) : id)
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // A 50-byte identifier shows its first 40 bytes and then "... (50 bytes in all)".
  return cut ? quoted + "... (" + std::to_string(id.size()) + " bytes in all)" : quoted;
}

}  // namespace

std::optional<std::string> CheckLevel(const LevelData& level, const LevelCheckOptions& options) {
  const auto& reflects = level.ListReflectObjectData;
  for (std::size_t i = 0; i < reflects.size(); ++i) {
    const ReflectObjectData& r = reflects[i];
    // An empty function would throw if called, so it is tested first and the identifier then goes
    // unchecked.
    if (options.isKnownReflectObjectID && !options.isKnownReflectObjectID(r.ReflectObjectID)) {
      return Element("ListReflectObjectData", i, "ReflectObjectID") +
             "no reflect object template is named " + Quote(r.ReflectObjectID);
    }
    if (auto color = Zendrix::Utilities::HexToColor(r.HexColor); !color) {
      return Element("ListReflectObjectData", i, "HexColor") + color.Error();
    }
  }
  const auto& obstacles = level.ListObstacleData;
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    if (options.isKnownObstacleID && !options.isKnownObstacleID(obstacles[i].ObstacleID)) {
      return Element("ListObstacleData", i, "ObstacleID") + "no obstacle template is named " +
             Quote(obstacles[i].ObstacleID);
    }
  }
  return std::nullopt;
}

}  // namespace Zendrix
