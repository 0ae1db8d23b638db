// The score: a counter for the whole run of an engine, and the text that shows it.
//
// Every hit on a reflect object adds 10 to the counter of its engine; it lives in memory only
// and starts over with the application (with each engine). A ScoreScript on a scene object keeps
// its text "Score: N" up to date each frame; the interface draws that text once it has one to draw
// it with.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

class ScoreScript : public platform::Component {
 public:
  /// Points scored in `engine` since it started; +10 per hit on a reflect object. Shared by
  /// every reflect object and score text of that engine.
  static int32_t& scoreValue(platform::Engine& engine);

  /// "Score: " followed by the counter, as of this component's last frame.
  std::string_view Text() const { return {text_, static_cast<size_t>(length_)}; }

 protected:
  void OnActivated() override { Refresh(); }
  void OnFrame() override { Refresh(); }

 private:
  void Refresh();

  // A fixed buffer: the text is rewritten every frame and must not touch the heap.
  char text_[32] = "Score: 0";
  int length_ = 8;
  int32_t shown_ = 0;
};

}  // namespace Zendrix
