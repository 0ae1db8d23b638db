#include "game/art/palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/level/utilities.h"
#include "platform/math/color_difference.h"

namespace Zendrix {
namespace {

platform::Rgba Color(std::string_view hex) {
  auto c = Utilities::HexToColor(hex);
  EXPECT_TRUE(c) << hex;
  return c ? c.Value() : platform::Rgba{};
}

// Any two reflect colours, and each against what stands beside it on the field, read as
// different colours with any common colour vision.
TEST(Palette, ColoursStayApartForEveryColourVision) {
  const std::string_view others[] = {art::kBallHex, art::kObstacleBodyHex, art::kFieldTopHex,
                                     art::kFieldBottomHex};
  for (size_t i = 0; i < art::kReflectPalette.size(); ++i) {
    const art::PaletteColor& p = art::kReflectPalette[i];
    for (size_t j = i + 1; j < art::kReflectPalette.size(); ++j) {
      const art::PaletteColor& q = art::kReflectPalette[j];
      EXPECT_GE(platform::LeastColorDifference(Color(p.hex), Color(q.hex)), 10.0)
          << p.name << " / " << q.name;
    }
    for (std::string_view other : others) {
      EXPECT_GE(platform::LeastColorDifference(Color(p.hex), Color(other)), 10.0)
          << p.name << " / " << other;
    }
  }
}

// The level pack's scripts read the palette from its data file: it says what the code says.
TEST(Palette, DataFileHoldsTheSameColours) {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/Assets/_Bantovelle/palette.json");
  ASSERT_TRUE(in) << "Assets/_Bantovelle/palette.json";
  const nlohmann::json data = nlohmann::json::parse(in);
  ASSERT_EQ(data.at("reflect").size(), art::kReflectPalette.size());
  for (size_t i = 0; i < art::kReflectPalette.size(); ++i) {
    EXPECT_EQ(data["reflect"][i].at("name"), art::kReflectPalette[i].name) << i;
    EXPECT_EQ(data["reflect"][i].at("hex"), art::kReflectPalette[i].hex) << i;
  }
  EXPECT_EQ(data.at("ball"), art::kBallHex);
  EXPECT_EQ(data.at("obstacleBody"), art::kObstacleBodyHex);
  EXPECT_EQ(data.at("obstacleRim"), art::kObstacleRimHex);
  EXPECT_EQ(data.at("fieldTop"), art::kFieldTopHex);
  EXPECT_EQ(data.at("fieldBottom"), art::kFieldBottomHex);
  EXPECT_EQ(data.at("hint"), art::kHintHex);
}

}  // namespace
}  // namespace Zendrix
