// The headless event log: one JSON object per line on a stream, each opening
// with the frame number and the event's name:
//   {"frame":12,"event":"state","value":"Ingame_Playing"}
// Numbers are written as the shortest text that reads back to the same float,
// so the same run gives the same log byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace Zendrix::app {

/// One line being written; fields appear in the order they are added.
class EventLine {
 public:
  EventLine(uint64_t frame, std::string_view event);
  EventLine& Str(std::string_view key, std::string_view value);
  EventLine& Int(std::string_view key, long long value);
  EventLine& Num(std::string_view key, float value);
  EventLine& Bool(std::string_view key, bool value);
  EventLine& Null(std::string_view key);
  /// The finished line, without the newline.
  std::string Text() const { return text_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string text_;
};

/// Where the lines go; the game's parts write through their engine's log, if it has one.
class EventLog {
 public:
  explicit EventLog(std::ostream& out) : out_(&out) {}
  void Write(const EventLine& line);
  /// A function for the lines instead of a stream (tests).
  explicit EventLog(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}

  /// The engine's log, or nullptr when nothing is logged (the window).
  static EventLog* Of(const platform::Engine& engine);
  /// Makes `log` (not owned; it must outlive its use by the engine, or be taken back with
  /// nullptr) the engine's log.
  static void Install(platform::Engine& engine, EventLog* log);

 private:
  std::ostream* out_ = nullptr;
  std::function<void(const std::string&)> sink_;
};

/// Writes a line to the engine's log, if it has one, at the engine's frame number. `build`
/// fills the line's fields.
void LogEvent(platform::Engine& engine, std::string_view event,
              const std::function<void(EventLine&)>& build = {});

/// Appends `text` as a JSON string literal (quoted, escaped).
void AppendJsonString(std::string& out, std::string_view text);
/// The shortest decimal text that reads back to the same float (JSON: no inf or nan; those
/// become null).
std::string ShortestFloat(float value);

}  // namespace Zendrix::app
