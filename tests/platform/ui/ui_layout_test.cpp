#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// One row of the placement table. Other tests pick rows by position (0 for the button, 6 for the
// top right corner), so add new rows at the end or update those indices.
struct RectCase {
  const char* name;
  UiRect::Settings rect;
  // Lower left and upper right corners, with y growing upwards from the bottom edge.
  Vec2 min, max;  // on the 720 x 1280 screen
};

// The placements the views rely on: y = 150 above the bottom, -5 under the top, and the
// hidden positions off the screen.
const RectCase kRects[] = {
    {"button 150 above the bottom",
     {.anchorMin = {0.5f, 0},
      .anchorMax = {0.5f, 0},
      .anchoredPosition = {0, 150},
      .size = {300, 100}},
     {210, 100},
     {510, 200}},
    {"hidden button at -150",
     {.anchorMin = {0.5f, 0},
      .anchorMax = {0.5f, 0},
      .anchoredPosition = {0, -150},
      .size = {300, 100}},
     {210, -200},
     {510, -100}},
    {"text 5 under the top",
     {.anchorMin = {0.5f, 1},
      .anchorMax = {0.5f, 1},
      .anchoredPosition = {0, -5},
      .size = {600, 80},
      .pivot = {0.5f, 1}},
     {60, 1195},
     {660, 1275}},
    {"text hidden at 100 above the top",
     {.anchorMin = {0.5f, 1},
      .anchorMax = {0.5f, 1},
      .anchoredPosition = {0, 100},
      .size = {600, 80},
      .pivot = {0.5f, 1}},
     {60, 1300},
     {660, 1380}},
    {"level number at 1000 above the middle",
     {.anchoredPosition = {0, 1000}, .size = {200, 200}},
     {260, 1540},
     {460, 1740}},
    {"stretched with a margin",
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}},
     {20, 20},
     {700, 1260}},
    {"top right corner",
     {.anchorMin = {1, 1},
      .anchorMax = {1, 1},
      .anchoredPosition = {-30, -30},
      .size = {100, 100},
      .pivot = {1, 1}},
     {590, 1150},
     {690, 1250}},
    {"sound group slid out to x 500",
     {.anchorMin = {0.5f, 0.5f},
      .anchorMax = {0.5f, 0.5f},
      .anchoredPosition = {500, 0},
      .size = {120, 120}},
     {800, 580},
     {920, 700}},
};

// Compares within a thousandth of a pixel to absorb float rounding. A mismatch doesn't stop the
// test, so both axes and the remaining rows are still reported.
void ExpectPoint(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST(UiLayout, AnchorsPivotAndSizePlaceRectsOnTheScreen) {
  testing_support::Harness h;
  for (const RectCase& c : kRects) {
    SCOPED_TRACE(c.name);
    auto& rect = h.engine.CreateObject(c.name).AddComponent<UiRect>(c.rect);
    UiPlacement p = rect.Placement();
    // For the text under the top, the anchor is (360, 1280) and the offset puts the pivot at y
    // 1275. A pivot y of 1 makes that the top edge, so the bottom is 1275 - 80 = 1195. With
    // stretched anchors the size is added to the anchored span: 720 - 40 = 680 wide, from 20 to
    // 700.
    ExpectPoint(p.Min(), c.min, "min");
    ExpectPoint(p.Max(), c.max, "max");
    // On a target twice the size, the canvas scales: the same rect, twice as far and as big.
    UiPlacement doubled = rect.Placement(UiCanvas::ForTarget({1440, 2560}));
    ExpectPoint(doubled.Min(), c.min * 2.0f, "min at 1440x2560");
    ExpectPoint(doubled.Max(), c.max * 2.0f, "max at 1440x2560");
  }
}

// The smaller ratio sets the scale: 1000 / 1280 = 0.78125 beats 1000 / 720. Dividing the target by
// it gives a canvas of 1280 x 1280 reference units.
TEST(UiLayout, OnAWiderTargetTheCanvasKeepsItsHeightAndGrowsSideways) {
  UiCanvas wide = UiCanvas::ForTarget({1000, 1000});
  EXPECT_NEAR(wide.scale, 0.78125f, 1e-6f);
  EXPECT_NEAR(wide.size.x, 1280.0f, 1e-3f);
  EXPECT_NEAR(wide.size.y, 1280.0f, 1e-3f);
  testing_support::Harness h;
  auto& button = h.engine.CreateObject("b").AddComponent<UiRect>(kRects[0].rect);
  auto& corner = h.engine.CreateObject("c").AddComponent<UiRect>(kRects[6].rect);
  // Still centred, still 150 reference pixels up; the corner follows the wider edge.
  ExpectPoint(button.Placement(wide).Center(), {500, 150 * 0.78125f}, "button");
  ExpectPoint(corner.Placement(wide).Max(), {1000 - 30 * 0.78125f, 1000 - 30 * 0.78125f}, "corner");
}

// Window y runs down from the top, so the button's height is subtracted: 720 - 84.375 = 635.625.
// In the square window the bars are (1000 - 562.5) / 2 = 218.75, expected as a whole 219, which
// puts x at 500.25 instead of 500.
TEST(UiLayout, ThroughTheLetterboxAButtonLandsWhereTheWindowShowsIt) {
  testing_support::Harness h;
  auto& button = h.engine.CreateObject("b").AddComponent<UiRect>(kRects[0].rect);
  Vec2 centre = button.Placement().Center();  // logical screen pixels
  // The default window: the screen scaled to 0.5625, no bars.
  ExpectPoint(LogicalToWindow(centre, {405, 720}), {202.5f, 720 - 150 * 0.5625f}, "405x720");
  // A square window: bars of 219 pixels on each side, scale 0.78125.
  ExpectPoint(LogicalToWindow(centre, {1000, 1000}), {219 + 360 * 0.78125f, 1000 - 150 * 0.78125f},
              "1000x1000");
}

TEST(UiLayout, AWindowThatShowsMoreKeepsRectsOnTheScreenAndTheTopBarInItsSafeCorners) {
  // A wide window showing 400 logical pixels either side of the screen and 100 below; the
  // safe part keeps 50 from the left and 30 from the top.
  const ScreenRect visible{{-400, -100}, {1120, 1280}};
  const ScreenRect safe{{-350, -100}, {1120, 1250}};
  const UiCanvas seen = UiCanvas::Seen(visible, safe);
  testing_support::Harness h;
  // Every placement the views rely on stays where it is on the screen.
  for (const RectCase& c : kRects) {
    SCOPED_TRACE(c.name);
    auto& rect = h.engine.CreateObject(c.name).AddComponent<UiRect>(c.rect);
    if (c.rect.anchorMin != c.rect.anchorMax) continue;  // stretched: below
    ExpectPoint(rect.Placement(seen).Min(), c.min, "min");
    ExpectPoint(rect.Placement(seen).Max(), c.max, "max");
  }
  // A view's backdrop covers the whole window; what is anchored in it keeps to the screen.
  SceneObject& view = h.engine.CreateObject("view");
  auto& backdrop = view.AddComponent<UiRect>(UiRect::Settings{.anchorMin = {0, 0},
                                                              .anchorMax = {1, 1},
                                                              .size = {0, 0}});
  ExpectPoint(backdrop.Placement(seen).Min(), visible.min, "backdrop min");
  ExpectPoint(backdrop.Placement(seen).Max(), visible.max, "backdrop max");
  auto& inView = view.CreateChild("corner").AddComponent<UiRect>(kRects[6].rect);
  ExpectPoint(inView.Placement(seen).Max(), {690, 1250}, "corner in the view");

  // The top bar reaches out to the safe corners, and its buttons with it.
  SceneObject& bar = view.CreateChild("bar");
  auto& barRect = bar.AddComponent<UiRect>(UiRect::Settings{.anchorMin = {0, 1},
                                                            .anchorMax = {1, 1},
                                                            .size = {0, 100},
                                                            .pivot = {0.5f, 1},
                                                            .toVisibleScreen = true});
  ExpectPoint(barRect.Placement(seen).Min(), {-350, 1150}, "bar min");
  ExpectPoint(barRect.Placement(seen).Max(), {1120, 1250}, "bar max");
  auto& pause = bar.CreateChild("pause").AddComponent<UiRect>(UiRect::Settings{
      .anchorMin = {0, 1}, .anchorMax = {0, 1}, .anchoredPosition = {24, -5}, .size = {88, 88},
      .pivot = {0, 1}});
  ExpectPoint(pause.Placement(seen).Min(), {-350 + 24, 1250 - 5 - 88}, "pause");
  auto& middle = bar.CreateChild("moves").AddComponent<UiRect>(UiRect::Settings{
      .anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .size = {420, 76}, .pivot = {0.5f, 1}});
  ExpectPoint(middle.Placement(seen).Center(), {(-350 + 1120) / 2.0f, 1250 - 38}, "moves");

  // Where the window shows just the screen, the seen canvas is the screen's.
  const UiCanvas plain = UiCanvas::Seen(ScreenRect{}, ScreenRect{});
  ExpectPoint(pause.Placement(plain).Min(), {24, 1280 - 5 - 88}, "pause on the screen");
  ExpectPoint(backdrop.Placement(plain).Max(), {720, 1280}, "backdrop on the screen");
}

TEST(UiLayout, ChildrenArePlacedInTheirParentAndTakeItsScale) {
  testing_support::Harness h;
  SceneObject& parent = h.engine.CreateObject("panel");
  // Without anchors the panel sits at the screen's middle, (360, 640).
  parent.AddComponent<UiRect>(UiRect::Settings{.size = {400, 200}});
  parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  // A plain object between two rects passes the parent's placement through.
  SceneObject& group = parent.CreateChild("group");
  auto& child = group.CreateChild("badge").AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {1, 1}, .anchorMax = {1, 1}, .size = {100, 100}});
  EXPECT_EQ(child.ParentRect(), parent.GetComponent<UiRect>());
  UiPlacement p = child.Placement();
  // Halved, the panel measures 200 x 100, so its upper right corner lies 100 right of and 50 above
  // its middle.
  ExpectPoint(p.Center(), {360 + 100, 640 + 50}, "centre on the panel's corner");
  ExpectPoint(p.Max() - p.Min(), {50, 50}, "half size");

  // A rect scaled to nothing holds no point.
  parent.GetTransform().SetLocalScale({0, 0, 0});
  // The point asked about is the very spot the panel and badge collapse onto.
  EXPECT_FALSE(child.Placement().Contains({360, 640}));
}

TEST(UiLayout, RectsAreVisitedParentsFirstInOrderAndOnlyWhenActive) {
  testing_support::Harness h;
  SceneObject& a = h.engine.CreateObject("a");
  a.AddComponent<UiRect>();
  a.CreateChild("a1").AddComponent<UiRect>();
  SceneObject& a2 = a.CreateChild("a2");
  a2.AddComponent<UiRect>();
  h.engine.CreateObject("b").AddComponent<UiRect>();
  std::vector<std::string> order;
  // Appends to the shared list, which therefore has to be emptied before the second walk.
  auto visit = [&](UiRect& r, const UiPlacement&) { order.push_back(r.Object().Name()); };
  Ui::Of(h.engine).ForEachPlaced(UiCanvas::Screen(), visit);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "b"}));
  order.clear();
  a2.SetActive(false);
  Ui::Of(h.engine).ForEachPlaced(UiCanvas::Screen(), visit);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "b"}));
}

}  // namespace
