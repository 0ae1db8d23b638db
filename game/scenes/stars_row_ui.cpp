// The stars row: "Level N" over three star slots in the middle of the screen, a dim star in
// each slot and a gold one on top that the row grows in.
#include <string>

#include "game/scenes/home_art.h"
#include "game/scenes/level_select_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/views/stars_row.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::UiRect;

constexpr Rgba kGold{1.0f, 0.80f, 0.26f, 1.0f};
constexpr Rgba kSlot{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kStarSide = 150.0f, kStarGap = 180.0f;

}  // namespace

StarsRow& BuildStarsRow(SceneObject& parent) {
  SceneObject& rowObject = UiChild(parent, "StarsRow", kStretch);
  auto& row = rowObject.AddComponent<StarsRow>();
  SceneObject& content = UiChild(rowObject, "Content", kStretch);
  row.content = &content;
  SceneObject& label = UiChild(content, "Level", {.anchoredPosition = {0, 190}, .size = {600, 90}});
  row.levelText = &Text(label, "Level", 64.0f, kWhite, true);
  for (int i = 0; i < 3; ++i) {
    // The middle star sits a little higher, as a podium.
    const float x = (static_cast<float>(i) - 1.0f) * kStarGap;
    const float y = i == 1 ? 30.0f : 0.0f;
    SceneObject& slot = UiChild(content, "Slot" + std::to_string(i + 1),
                                {.anchoredPosition = {x, y}, .size = {kStarSide, kStarSide}});
    Image(slot, kSlot, IconTexture(Icon::kStar));
    SceneObject& star = UiChild(slot, "Star", kStretch);
    Image(star, kGold, IconTexture(Icon::kStar));
    row.filledStars[static_cast<size_t>(i)] = star.GetComponent<UiRect>();
    star.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  content.SetActive(false);
  return row;
}

}  // namespace Zendrix::scenes
