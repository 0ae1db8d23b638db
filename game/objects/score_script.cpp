#include "game/objects/score_script.h"

#include <cstdio>

void ScoreScript::Refresh() {
  if (scoreValue == shown_ && length_ > 0) return;
  shown_ = scoreValue;
  const int n = std::snprintf(text_, sizeof text_, "Score: %d", static_cast<int>(shown_));
  length_ =
      n < 0 ? 0 : (n < static_cast<int>(sizeof text_) ? n : static_cast<int>(sizeof text_) - 1);
}
