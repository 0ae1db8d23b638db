// The state of one level attempt, as the game state controller announces it.
#pragma once

#include <cstdint>
#include <string_view>

namespace Zendrix {

/// States of a level attempt; the values are the ones the scene configuration stores.
enum class IngameState : int32_t {
  Ingame_Playing = 0,
  Ingame_Revive = 1,
  Ingame_GameOver = 2,
  Ingame_CompletedLevel = 3,
};

/// The state's name ("Ingame_Playing"), or "Ingame_Unknown" for a value outside the four.
constexpr std::string_view ToString(IngameState state) {
  switch (state) {
    case IngameState::Ingame_Playing:
      return "Ingame_Playing";
    case IngameState::Ingame_Revive:
      return "Ingame_Revive";
    case IngameState::Ingame_GameOver:
      return "Ingame_GameOver";
    case IngameState::Ingame_CompletedLevel:
      return "Ingame_CompletedLevel";
  }
  return "Ingame_Unknown";
}

}  // namespace Zendrix
