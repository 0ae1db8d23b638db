// The game's colours, in one place: the reflect objects' palette, which levels are coloured
// from, and the fixed colours of everything else on the play field (docs/art.md shows them).
//
// The reflect palette is chosen so that any two of its colours stay apart for players with
// any common colour vision: CIEDE2000 of 10 or more seen directly and through simulated
// protanopia, deuteranopia and tritanopia, and as far from the ball, the obstacles and the
// background. Shapes tell the kinds of object apart; the palette tells objects of one kind
// apart. A level may still carry any colour: every object's look is worked out from its own.
//
// The same palette is kept as data in Assets/_Bantovelle/palette.json for the level pack's
// scripts; a test holds the two equal.
#pragma once

#include <array>
#include <string_view>

namespace Zendrix::art {

/// A named colour as six hex digits RRGGBB, as level files write it.
struct PaletteColor {
  std::string_view name;
  std::string_view hex;
};

/// The colours of reflect objects, warm to cool.
inline constexpr std::array<PaletteColor, 8> kReflectPalette{{
    {"Coral", "E5483F"},
    {"Amber", "F0950F"},
    {"Lime", "E4F5A8"},
    {"Leaf", "8CC07A"},
    {"Aqua", "4AF2F1"},
    {"Sky", "4FA8E8"},
    {"Violet", "8A5FE8"},
    {"Rose", "C0609A"},
}};

/// The ball: the home screen's character.
inline constexpr std::string_view kBallHex = "FFD44D";
/// Obstacles: a matte slate body inside a cool light rim.
inline constexpr std::string_view kObstacleBodyHex = "454C60";
inline constexpr std::string_view kObstacleRimHex = "9AA3BE";
/// The play field's background runs from the first at the top to the second at the bottom.
inline constexpr std::string_view kFieldTopHex = "141A3A";
inline constexpr std::string_view kFieldBottomHex = "0B2A36";
/// The hint marker: a warm white ring.
inline constexpr std::string_view kHintHex = "FFED8C";

}  // namespace Zendrix::art
