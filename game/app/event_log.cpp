/*
 * Builds log lines as JSON text and hands them to the log the engine currently has. LogEvent finds
 * that log through a slot kept as an engine service, opens an EventLine with the frame number and
 * event name, lets the caller's function append fields, then passes the line to Write. Fields go
 * straight into one growing string, so they appear in the order of the calls. Keys and text values
 * alike pass through AppendJsonString, which keeps a line valid whatever bytes it is given.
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

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The first byte is read without a size check, so `text` must not be empty.
  const unsigned char c = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (c >= 0xc2 && c <= 0xdf) {
    length = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    length = 3;
    // After 0xe0 a second byte under 0xa0 would spell a character that fits in fewer bytes; after
    // 0xed one over 0x9f would be a surrogate, as ED A0 80 is U+D800.
    if (c == 0xe0) low = 0xa0;
    if (c == 0xed) high = 0x9f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    length = 4;
    if (c == 0xf0) low = 0x90;
    if (c == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  // The size test has to come first: it keeps the second byte, and the later ones in the loop,
  // from being read past the end.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A line is valid UTF-8 JSON whatever the input held: a byte that starts no
      // well-formed character stands as U+FFFD.
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        out += "\\ufffd";
        // Only one byte is skipped, so a cut-off E2 82 at the end gives two replacement
        // characters.
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    ++i;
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
        if (c < 0x20 || c == 0x7f) {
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
  // The object is left open here; Text() adds the closing brace to a copy, so a line can be read
  // and still take more fields.
  text_ = "{\"frame\":" + std::to_string(frame) + ",\"event\":";
  AppendJsonString(text_, event);
}

void EventLine::Key(std::string_view key) {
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
  // With no log installed `build` is never called, so it must not do work the game depends on.
  if (!log) return;
  EventLine line(engine.FrameNumber(), event);
  if (build) build(line);
  log->Write(line);
}

}  // namespace Zendrix::app
