// Freezing game time: while anything holds a freeze, the engine's time scale is 0, so every
// wait of game time, every step that moves by the scaled time step and the ball in flight stand
// still; real-time waits and the per-frame steps go on. A phone does the same to a game behind
// a full-screen ad; the pause view does it on purpose.
//
// Holds nest: the scale comes back to what it was before the first one when the last one goes.
//
//   TimeFreeze::Hold hold = TimeFreeze::Of(engine).Freeze();  // game time stops
//   hold.Release();                                            // ... and goes on
#pragma once

#include <utility>

#include "platform/core/engine.h"

namespace platform {

class TimeFreeze {
 public:
  /// The engine's freeze state.
  static TimeFreeze& Of(Engine& engine) {
    TimeFreeze& f = engine.Service<TimeFreeze>();
    f.engine_ = &engine;
    return f;
  }

  /// Keeps game time frozen while it lives; move-only.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& o) noexcept : owner_(std::exchange(o.owner_, nullptr)) {}
    Hold& operator=(Hold&& o) noexcept {
      if (this != &o) {
        Release();
        owner_ = std::exchange(o.owner_, nullptr);
      }
      return *this;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { Release(); }

    /// Lets go of the freeze now; safe to call twice.
    void Release() {
      if (owner_) std::exchange(owner_, nullptr)->Unhold();
    }
    bool IsHeld() const { return owner_ != nullptr; }

   private:
    friend class TimeFreeze;
    explicit Hold(TimeFreeze* owner) : owner_(owner) {}
    TimeFreeze* owner_ = nullptr;
  };

  /// Freezes game time until the hold goes.
  [[nodiscard]] Hold Freeze() {
    if (holds_++ == 0) {
      savedScale_ = engine_->TimeScale();
      engine_->SetTimeScale(0.0f);
    }
    return Hold(this);
  }
  /// True while any hold lives.
  bool IsFrozen() const { return holds_ > 0; }

 private:
  void Unhold() {
    if (--holds_ == 0) engine_->SetTimeScale(savedScale_);
  }

  Engine* engine_ = nullptr;
  int holds_ = 0;
  float savedScale_ = 1.0f;
};

}  // namespace platform
