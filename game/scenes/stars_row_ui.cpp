// The stars row: "Level N complete" over three star slots in the middle of its parent, a dim
// star in each slot and a gold one on top that the row grows in.
#include <string>

#include "game/scenes/home_art.h"
#include "game/scenes/level_select_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/views/complete_card_view_controller.h"
#include "game/views/stars_row.h"
#include "platform/render/shapes.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::UiRect;

constexpr Rgba kGold{1.0f, 0.80f, 0.26f, 1.0f};
constexpr Rgba kSlot{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kCard{0.09f, 0.11f, 0.19f, 0.96f};
constexpr float kStarSide = 150.0f, kStarGap = 180.0f;

}  // namespace

StarsRow& BuildStarsRow(SceneObject& parent) {
  SceneObject& rowObject = UiChild(parent, "StarsRow", kStretch);
  auto& row = rowObject.AddComponent<StarsRow>();
  SceneObject& content = UiChild(rowObject, "Content", kStretch);
  row.content = &content;
  SceneObject& label = UiChild(content, "Level", {.anchoredPosition = {0, 190}, .size = {680, 90}});
  row.levelText = &Text(label, "Level 00 complete", 56.0f, kWhite, true);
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

CompleteCardViewController& BuildCompleteCard(SceneObject& viewManager) {
  SceneObject& view = UiChild(viewManager, "CompleteCard",
                              {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0},
                               .overViews = true});
  auto& complete = view.AddComponent<CompleteCardViewController>();
  complete.viewName = "complete_card";
  // High on the screen, clear of the next level's number as it drops in through the middle.
  SceneObject& card = UiChild(view, "Card", {.anchoredPosition = {0, 330}, .size = {640, 300}});
  Image(card, kCard, platform::ShapeTexture(platform::Shape::kRoundedSquare));
  complete.card = card.GetComponent<UiRect>();
  SceneObject& row = UiChild(card, "Row", {.anchoredPosition = {0, -64}, .size = {640, 400}});
  row.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
  complete.stars = &BuildStarsRow(row);
  view.SetActive(false);
  return complete;
}

}  // namespace Zendrix::scenes
