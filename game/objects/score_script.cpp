/*
 * Keeps one counter per engine and formats it into the component's own buffer when the value has
 * changed.
 */
#include "game/objects/score_script.h"

#include <cstdio>

namespace Zendrix {

namespace {
// The engine's score counter (a service of the engine).
struct ScoreCounter {
  int32_t value = 0;
};
}  // namespace

int32_t& ScoreScript::scoreValue(platform::Engine& engine) {
  return engine.Service<ScoreCounter>().value;
}

void ScoreScript::Refresh() {
  const int32_t value = scoreValue(GetEngine());
  if (value == shown_ && length_ > 0) return;
  shown_ = value;
  const int n = std::snprintf(text_, sizeof text_, "Score: %d", static_cast<int>(shown_));
  // snprintf returns the length before truncation, or a negative number on error; the cap of 31
  // keeps Text inside the buffer.
  length_ =
      n < 0 ? 0 : (n < static_cast<int>(sizeof text_) ? n : static_cast<int>(sizeof text_) - 1);
}

}  // namespace Zendrix
