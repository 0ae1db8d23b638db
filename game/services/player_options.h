// The player's own switches beyond sound and music: vibration and reduced motion.
//
// Each is kept in the preferences under a key of its own, 1 on and 0 off. Until the player has
// flipped one, it holds its default: vibration on; reduced motion as the system asks for it (in
// the browser, "prefers-reduced-motion"; off on the desktop), read anew each time, so it follows
// the system until the player chooses.
//
//   if (!IsOptionOn(engine, PlayerOption::kReduceMotion)) StartShake();
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace Zendrix {

enum class PlayerOption {
  /// A short vibration on each hit (where the device has a motor).
  kVibration,
  /// No particles, no squash, no wandering character, no shaking.
  kReduceMotion,
  /// Every text of the interface a quarter larger (kLargerTextScale).
  kLargerText,
};

/// How much larger texts are drawn with kLargerText on.
inline constexpr float kLargerTextScale = 1.25f;

/// The preferences key of `option` ("VIBRATION_KEY").
std::string_view OptionKey(PlayerOption option);
/// Whether `option` is on: the stored value, else its default.
bool IsOptionOn(platform::Engine& engine, PlayerOption option);
/// Stores `option`; a failed write is reported (SaveFailed) and still holds for the run.
void SetOption(platform::Engine& engine, PlayerOption option, bool on);
/// Sets the interface's text scale from kLargerText: at start, and whenever it flips.
void ApplyTextSize(platform::Engine& engine);
/// Shorthand for the check every effect makes.
inline bool ReducesMotion(platform::Engine& engine) {
  return IsOptionOn(engine, PlayerOption::kReduceMotion);
}

}  // namespace Zendrix
