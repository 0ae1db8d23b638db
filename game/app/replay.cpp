/*
 * Turns replay text into a list of events and turns one event back into its line, so a recorded
 * run can be played again. ParseReplay takes the text a line at a time: it drops the comment and
 * outer blanks, splits the rest into words, reads the frame, then fills in the event by its form.
 * The first bad line ends the parse with an error and no events are returned. FormatReplayLine is
 * the inverse for one event and keeps no state.
 */
#include "game/app/replay.h"

#include <charconv>
#include <cmath>

#include "platform/text/float_text.h"

namespace Zendrix::app {
namespace {

// Carriage return counts as a blank, so text with Windows line ends parses the same. A line of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The first `most` words of a line: enough to tell a line of four from any other, however many
// words a hostile line holds.
std::vector<std::string_view> Words(std::string_view s, size_t most) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size() && words.size() < most) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // Blanks at the end of the text leave j equal to i, and no empty word may be added for them.
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// The shortest text that reads back as the same float, as the event log writes numbers (a
// replay's numbers are finite; -0 is written as 0). The reader needs no engine for it.
std::string FloatText(float value) {
  // Negative zero compares equal to zero, so this one test covers both.
  if (value == 0.0f) return "0";
  char buf[32];
  auto [end, ec] = platform::FloatToChars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

bool ParseFloat(std::string_view w, float& out) {
  auto [p, ec] = platform::FloatFromChars(w.data(), w.data() + w.size(), out);
  // The whole word must be consumed, so "1.5x" is refused though its start is a number. The finite
  // test turns away "inf" and "nan".
  return ec == std::errc() && p == w.data() + w.size() && std::isfinite(out);
}

}  // namespace

platform::Result<std::vector<ReplayEvent>> ParseReplay(std::string_view text) {
  std::vector<ReplayEvent> events;
  size_t lineNo = 0;
  uint64_t lastFrame = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // Without a newline this was the last line, and the emptied text ends the loop. A newline at
    // the very end adds no extra line.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    // Cut before trimming, so "30 back # note" is read as "30 back" and a line holding just a
    // comment counts as blank. Such lines still advance lineNo.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      return platform::Failure{"line " + std::to_string(lineNo) + ": " + why};
    };
    // Five is one more than the longest form, so a line with too many words shows up as 5 and is
    // refused.
    std::vector<std::string_view> w = Words(line, 5);
    const bool click = w.size() == 3 && w[1] == "click";
    const bool back = w.size() == 2 && w[1] == "back";
    if (w.size() != 4 && !click && !back)
      return fail("expected 'FRAME down|move|up X Y', 'FRAME click NAME' or 'FRAME back', found " +
                  platform::Excerpt(line));
    ReplayEvent e;
    e.line = lineNo;
    auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.frame);
    // An overflowing number or a minus sign sets ec. "12x" converts but stops at the x, which the
    // pointer test catches.
    if (ec != std::errc() || p != w[0].data() + w[0].size()) {
      return fail("the frame must be a whole number from 0, found " + platform::Excerpt(w[0]));
    }
    if (click) {
      e.button = std::string(w[2]);
    } else if (back) {
      e.back = true;
    } else if (w[1] == "down") {
      e.kind = platform::PointerEvent::Kind::kDown;
    } else if (w[1] == "move") {
      e.kind = platform::PointerEvent::Kind::kMove;
    } else if (w[1] == "up") {
      e.kind = platform::PointerEvent::Kind::kUp;
    } else {
      return fail("the event must be down, move or up (or 'click NAME'), found " +
                  platform::Excerpt(w[1]));
    }
    // Clicks and back lines hold fewer than four words, so they must be ruled out before w[2] and
    // w[3] are read as coordinates.
    if (!click && !back && (!ParseFloat(w[2], e.world.x) || !ParseFloat(w[3], e.world.y))) {
      return fail("X and Y must be numbers (world units), found " + platform::Excerpt(w[2]) +
                  " and " + platform::Excerpt(w[3]));
    }
    // Equal frames are accepted: a down and a move may both land in frame 30.
    if (!events.empty() && e.frame < lastFrame) {
      return fail("frame " + std::to_string(e.frame) + " comes before frame " +
                  std::to_string(lastFrame) + " of an earlier line");
    }
    lastFrame = e.frame;
    events.push_back(e);
  }
  return events;
}

std::string FormatReplayLine(const ReplayEvent& e) {
  // Click and back are tested before kind, which those events leave at its default and which would
  // otherwise print as a move.
  if (e.IsClick()) return std::to_string(e.frame) + " click " + e.button;
  if (e.back) return std::to_string(e.frame) + " back";
  const char* kind = e.kind == platform::PointerEvent::Kind::kDown ? "down"
                     : e.kind == platform::PointerEvent::Kind::kUp ? "up"
                                                                   : "move";
  return std::to_string(e.frame) + " " + kind + " " + FloatText(e.world.x) + " " +
         FloatText(e.world.y);
}

}  // namespace Zendrix::app
