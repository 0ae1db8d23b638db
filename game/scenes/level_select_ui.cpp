// The level select's interface and the home view's levels button.
//
// The levels button is a pill between the title and the play button: a gold star, the total of
// stars and "LEVELS". The select covers the home view: a header (close, "Levels", the total)
// hung from the top and a grid of rounded cells, four a row, hung under it. Presses that miss
// every cell land on the view's own backdrop, so nothing of the home view under it reacts.
#include <string>

#include "game/scenes/home_art.h"
#include "game/scenes/level_select_ui.h"
#include "game/scenes/object_templates.h"
#include "game/scenes/ui_parts.h"
#include "game/views/glyphs.h"
#include "game/views/level_select_view_controller.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/render/shapes.h"
#include "platform/ui/ui_button.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::Shape;
using platform::ShapeTexture;
using platform::UiRect;
using platform::Vec2;

constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kInk{0.08f, 0.09f, 0.13f, 1.0f};
constexpr Rgba kGold{1.0f, 0.80f, 0.26f, 1.0f};
// Opaque, so the pills' overlapping parts do not show through each other.
constexpr Rgba kPillFace{0.24f, 0.33f, 0.52f, 1.0f};
constexpr Rgba kBadge{0.13f, 0.17f, 0.32f, 1.0f};
constexpr Rgba kShade{0.06f, 0.09f, 0.22f, 1.0f};
constexpr Rgba kLock{0.36f, 0.39f, 0.50f, 1.0f};
constexpr Rgba kHeader{0.09f, 0.11f, 0.19f, 1.0f};
constexpr Rgba kBackTop{0.12f, 0.16f, 0.30f, 1.0f};
constexpr Rgba kBackBottom{0.05f, 0.06f, 0.12f, 1.0f};
constexpr Rgba kCloseFace{0.36f, 0.40f, 0.52f, 1.0f};
constexpr Vec2 kTop{0.5f, 1.0f};

// A padlock: a ring for the shackle over a rounded body.
void Lock(SceneObject& o, Rgba color) {
  Image(UiChild(o, "Shackle", At({0, 12}, {32, 36})), color, ShapeTexture(Shape::kRing));
  Image(UiChild(o, "Body", At({0, -10}, {44, 32})), color, ShapeTexture(Shape::kRoundedSquare));
}

LevelSelectViewController::LevelCell MakeCell(SceneObject& grid, int level,
                                              LevelSelectViewController& select) {
  LevelSelectViewController::LevelCell cell;
  SceneObject& o = UiChild(grid, "level_" + std::to_string(level),
                           {.anchorMin = kTop, .anchorMax = kTop, .size = {150, 176}});
  cell.object = &o;
  Image(UiChild(o, "Shade", At({0, -6}, {150, 176})), kShade, ShapeTexture(Shape::kRoundedSquare));
  cell.face = &Image(UiChild(o, "Face", kStretch), kWhite, ShapeTexture(Shape::kRoundedSquare));
  cell.number = &Text(UiChild(o, "Number", At({0, 22}, {150, 90})), std::to_string(level),
                      level < 100 ? 64.0f : 48.0f, kWhite, true);
  SceneObject& stars = UiChild(o, "Stars", At({0, -50}, {150, 44}));
  for (int i = 0; i < 3; ++i) {
    SceneObject& star =
        UiChild(stars, "Star" + std::to_string(i + 1),
                At({(static_cast<float>(i) - 1.0f) * 42.0f, i == 1 ? 4.0f : 0.0f}, {40, 40}));
    cell.stars[static_cast<size_t>(i)] = &Image(star, kWhite, IconTexture(Icon::kStar, 96));
  }
  cell.starsRow = &stars;
  SceneObject& lock = UiChild(o, "Lock", At({0, -48}, {60, 60}));
  Lock(lock, kLock);
  cell.lock = &lock;
  SceneObject& next = UiChild(o, "Next", At({0, -50}, {150, 44}));
  Text(next, "NEXT", 30.0f, kInk, true);
  cell.nextMark = &next;
  o.AddComponent<platform::UiButton>([&select, level] { select.PickLevel(level); });
  return cell;
}

}  // namespace

LevelSelectViewController& BuildLevelSelect(SceneObject& homeView,
                                            platform::SimulatedAdNetwork& network) {
  // The levels button on the home view: its name, and a badge with the total of stars.
  SceneObject& levels = UiChild(
      homeView, "levels",
      {.anchorMin = kTop, .anchorMax = kTop, .anchoredPosition = {0, -448}, .size = {380, 92}});
  Pill(UiChild(levels, "Shade", At({0, -6}, {380, 92})), {380, 92}, kShade);
  Pill(UiChild(levels, "Face", At({0, 0}, {380, 92})), {380, 92}, kPillFace);
  // Room for "LEVELS" a quarter larger, for players who ask for larger text.
  Text(UiChild(levels, "Label", At({-72, 0}, {220, 70})), "LEVELS", 38.0f, kWhite, true);
  Pill(UiChild(levels, "Badge", At({116, 0}, {132, 68})), {132, 68}, kBadge);
  Image(UiChild(levels, "Star", At({84, 2}, {48, 48})), kGold, IconTexture(Icon::kStar, 96));
  auto& total = levels.AddComponent<StarTotalText>();
  total.text = &Text(UiChild(levels, "Total", At({136, 0}, {76, 60})), "0", 36.0f, kWhite, true);

  // The select itself, over the whole home view.
  SceneObject& view = UiChild(homeView, "LevelSelectView", kStretch);
  auto& select = view.AddComponent<LevelSelectViewController>();
  select.viewName = "level_select";
  select.adNetwork = &network;
  Image(view, kWhite, GradientTexture(kBackTop, kBackBottom));
  view.AddComponent<platform::UiButton>().SetInteractable(false);

  SceneObject& grid = UiChild(view, "Grid",
                              {.anchorMin = kTop,
                               .anchorMax = kTop,
                               .anchoredPosition = {0, -LevelSelectViewController::kHeaderHeight},
                               .size = {680, 100},
                               .pivot = {0.5f, 1.0f}});
  select.gridTrans = grid.GetComponent<UiRect>();
  select.makeCell = [&select](SceneObject& g, int level) { return MakeCell(g, level, select); };

  // The header, drawn over the grid as it scrolls under it.
  SceneObject& header = UiChild(view, "Header",
                                {.anchorMin = kTop,
                                 .anchorMax = kTop,
                                 .size = {720, LevelSelectViewController::kHeaderHeight},
                                 .pivot = {0.5f, 1.0f}});
  Image(header, kHeader);
  header.AddComponent<platform::UiButton>().SetInteractable(false);
  select.headerTrans = header.GetComponent<UiRect>();
  SceneObject& close = UiChild(header, "levels_back", At({-284, 0}, {104, 104}));
  Image(UiChild(close, "Face", kStretch), kCloseFace, ShapeTexture(Shape::kCircle));
  Image(UiChild(close, "Glyph", At({0, 0}, {64, 64})), kWhite, GlyphTexture(Glyph::kClose));
  select.backButton = &close.AddComponent<platform::UiButton>([&select] { select.Close(); });
  Text(UiChild(header, "Title", At({-20, 0}, {300, 100})), "Levels", 64.0f, kWhite, true);
  Image(UiChild(header, "Star", At({196, 2}, {60, 60})), kGold, IconTexture(Icon::kStar, 96));
  select.totalText =
      &Text(UiChild(header, "Total", At({270, 0}, {110, 80})), "0", 44.0f, kWhite, true);

  levels.AddComponent<platform::UiButton>([&select] { select.Open(); });
  view.SetActive(false);
  return select;
}

}  // namespace Zendrix::scenes
