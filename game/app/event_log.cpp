/*
 * Builds each log line as JSON text in memory, then hands it over whole to a function or a stream.
 * LogEvent finds the log through a slot kept as an engine service, opens an EventLine with the
 * frame number, lets the caller's function add fields and passes the result to Write. The slot
 * holds a bare pointer, so an event on an engine with no log installed is dropped.
 */
#include "game/app/event_log.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/text/float_text.h"

namespace Zendrix::app {
namespace {
// The engine's log (a service of the engine).
struct EventLogSlot {
  EventLog* log = nullptr;
};
}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, can't turn negative and pass the c <
  // 0x20 test below; they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

std::string ShortestFloat(float value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0.0f) return "0";  // also -0, so logs don't differ by a sign of nothing
  char buf[32];
  auto [end, ec] = platform::FloatToChars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

EventLine::EventLine(uint64_t frame, std::string_view event) {
  text_ = "{\"frame\":" + std::to_string(frame) + ",\"event\":";
  AppendJsonString(text_, event);
}

void EventLine::Key(std::string_view key) {
  // The constructor has already written two fields, so the comma is right before the first added
  // key too.
  text_ += ',';
  AppendJsonString(text_, key);
  text_ += ':';
}

EventLine& EventLine::Str(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(text_, value);
  return *this;
}

EventLine& EventLine::Int(std::string_view key, long long value) {
  Key(key);
  text_ += std::to_string(value);
  return *this;
}

EventLine& EventLine::Num(std::string_view key, float value) {
  Key(key);
  text_ += ShortestFloat(value);
  return *this;
}

EventLine& EventLine::Bool(std::string_view key, bool value) {
  Key(key);
  text_ += value ? "true" : "false";
  return *this;
}

EventLine& EventLine::Null(std::string_view key) {
  Key(key);
  text_ += "null";
  return *this;
}

void EventLog::Write(const EventLine& line) {
  // The function gets the bare line; only the stream needs a newline to part the lines.
  if (sink_) {
    sink_(line.Text());
  } else if (out_) {
    *out_ << line.Text() << '\n';
  }
}

EventLog* EventLog::Of(const platform::Engine& engine) {
  const auto* slot = engine.FindService<EventLogSlot>();
  return slot ? slot->log : nullptr;
}

void EventLog::Install(platform::Engine& engine, EventLog* log) {
  engine.Service<EventLogSlot>().log = log;
}

void LogEvent(platform::Engine& engine, std::string_view event,
              const std::function<void(EventLine&)>& build) {
  EventLog* log = EventLog::Of(engine);
  // Without a log `build` is not called, so it must do nothing the game depends on.
  if (!log) return;
  EventLine line(engine.FrameNumber(), event);
  if (build) build(line);
  log->Write(line);
}

}  // namespace Zendrix::app
