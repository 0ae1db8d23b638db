// What the device itself offers beyond the screen and the speakers: a short vibration, and the
// system's wish for less motion.
//
// Haptics is each engine's vibration hook. Start-up chooses what it does: on the desktop nothing
// (no motor), in the browser the page's navigator.vibrate where the phone has one; a test can
// hang a recorder on it. The game never asks which one runs: it calls Vibrate and carries on.
//
//   platform::Haptics::Of(engine).Vibrate(18);
//   if (platform::PrefersReducedMotion()) { /* start with motion reduced */ }
#pragma once

#include <functional>

namespace platform {

class Engine;

class Haptics {
 public:
  /// What a vibration does; called with its length in milliseconds.
  using Motor = std::function<void(int milliseconds)>;

  /// The engine's hook, made on first use with the build's own motor (none on the desktop).
  static Haptics& Of(Engine& engine);

  /// A vibration of `milliseconds` (at least 1); nothing without a motor.
  void Vibrate(int milliseconds);
  /// Replaces the motor (an empty one makes every vibration do nothing).
  void SetMotor(Motor motor) { motor_ = std::move(motor); }
  /// Vibrations asked for through this hook so far.
  int Count() const { return count_; }

  Haptics();

 private:
  Motor motor_;
  int count_ = 0;
};

/// The system asks for reduced motion (the browser's "prefers-reduced-motion"); always false on
/// the desktop, which has no such setting to read.
bool PrefersReducedMotion();

}  // namespace platform
