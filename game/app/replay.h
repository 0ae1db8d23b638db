// Replays: pointer input as text, one event a line, so a shot can be played
// again headless, frame for frame.
//   # a comment
//   30 down 0.5 -2
//   31 move 0.5 -3
//   40 up 0.5 -3
//   90 click play
//   120 back
// FRAME is the frame the event lands in (0 is the first frame), X and Y are
// world units. Frames never go back. A click presses the centre of the active,
// interactable button whose scene object has that name, through the same input
// as a finger: down at FRAME, up at FRAME + 1. A back line presses the back key (Escape, a
// phone's back button) in FRAME.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/result.h"
#include "platform/input/pointer_state.h"
#include "platform/math/math.h"

namespace Zendrix::app {

struct ReplayEvent {
  uint64_t frame = 0;
  platform::PointerEvent::Kind kind = platform::PointerEvent::Kind::kMove;
  platform::Vec2 world;
  /// Not empty for a click: the name of the button's scene object (kind and world unused).
  std::string button;
  /// The line of the replay text it came from (1 for the first); not compared.
  size_t line = 0;

  /// A press of the back key (kind and world unused).
  bool back = false;

  bool IsClick() const { return !button.empty(); }
  friend bool operator==(const ReplayEvent& a, const ReplayEvent& b) {
    return a.frame == b.frame && a.button == b.button && a.back == b.back &&
           (a.IsClick() || a.back || (a.kind == b.kind && a.world == b.world));
  }
};

/// What a replay file may be: hours of steady dragging fit in it.
inline constexpr platform::ReadLimit kReplayFileLimit{"a replay", std::size_t{64} << 20};

/// Parses a replay text; a bad line is an error naming its line number.
platform::Result<std::vector<ReplayEvent>> ParseReplay(std::string_view text);

/// One replay line for an event (no newline), as ParseReplay reads it back.
std::string FormatReplayLine(const ReplayEvent& event);

}  // namespace Zendrix::app
