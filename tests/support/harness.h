// The headless test harness: an engine stepped at 1/60 s, with the pointer
// pressed, dragged and released at world positions.
#pragma once

#include <cmath>
#include <string>

#include "platform/app/headless.h"
#include "platform/core/engine.h"

namespace testing_support {

class Harness {
 public:
  static constexpr float kStep = platform::kHeadlessStep;

  platform::Engine engine;

  /// Runs n frames of 1/60 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kStep);
  }
  /// Runs as many 1/60 s frames as it takes for `seconds` to pass (rounded up).
  void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / kStep - 1e-4f))); }

  /// Builds a scene from a builder now (it takes effect in the next frame).
  void LoadScene(const std::string& name, platform::SceneBuilder builder) {
    engine.RegisterScene(name, std::move(builder));
    engine.LoadScene(name);
  }

  void Press(platform::Vec2 world) { Queue(platform::PointerEvent::Kind::kDown, world); }
  void Drag(platform::Vec2 world) { Queue(platform::PointerEvent::Kind::kMove, world); }
  void Release(platform::Vec2 world) { Queue(platform::PointerEvent::Kind::kUp, world); }

 private:
  void Queue(platform::PointerEvent::Kind kind, platform::Vec2 world) {
    platform::QueueWorldPointer(engine, kind, world);
  }
};

}  // namespace testing_support
