// Pointer input on the interface, headless: presses select, releases over the same button click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_modal_layer.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

struct Interface : testing_support::Harness {
  UiSystem ui;
  Interface() { ui.Attach(engine); }

  // A button of 200 x 100 reference pixels centred at `centre` on the screen.
  UiButton& AddButton(const char* name, Vec2 centre, int* clicks, SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->CreateChild(name) : engine.CreateObject(name);
    o.AddComponent<UiRect>(UiRect::Settings{
        .anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = centre, .size = {200, 100}});
    return o.AddComponent<UiButton>([clicks] { ++*clicks; });
  }
  // The harness presses at world positions; buttons live on the screen.
  Vec2 World(Vec2 screen) { return Camera::Main(engine).ScreenToWorld(screen).XY(); }
  void PressAt(Vec2 screen) { Press(World(screen)); }
  void ReleaseAt(Vec2 screen) { Release(World(screen)); }
  UiButton* Selected() { return Ui::Of(engine).SelectedElement(); }
};

TEST(UiInput, APressSelectsAndAReleaseOverTheSameButtonClicks) {
  Interface f;
  int clicks = 0;
  UiButton& play = f.AddButton("play", {360, 150}, &clicks);
  f.PressAt({360, 150});
  f.Step();
  EXPECT_EQ(f.Selected(), &play);
  EXPECT_EQ(clicks, 0);
  f.ReleaseAt({400, 170});  // still on the button
  f.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.Selected(), &play);  // the selection lasts until the next press

  // Down and up in one frame is a click too.
  f.PressAt({360, 150});
  f.ReleaseAt({360, 150});
  f.Step();
  EXPECT_EQ(clicks, 2);
}

TEST(UiInput, NoClickWhenTheReleaseIsElsewhereOrOnAnotherButton) {
  Interface f;
  int aClicks = 0, bClicks = 0;
  UiButton& a = f.AddButton("a", {200, 150}, &aClicks);
  f.AddButton("b", {500, 150}, &bClicks);
  f.PressAt({200, 150});
  f.Step();
  f.ReleaseAt({500, 150});
  f.Step();
  EXPECT_EQ(aClicks + bClicks, 0);
  EXPECT_EQ(f.Selected(), &a);

  // Dragging off and back before letting go still clicks.
  f.PressAt({200, 150});
  f.Step();
  f.Drag(f.World({600, 900}));
  f.Step();
  f.ReleaseAt({200, 150});
  f.Step();
  EXPECT_EQ(aClicks, 1);
}

TEST(UiInput, APressAwayFromEveryButtonClearsTheSelection) {
  Interface f;
  int clicks = 0;
  f.AddButton("a", {200, 150}, &clicks);
  f.PressAt({200, 150});
  f.ReleaseAt({200, 150});
  f.Step();
  ASSERT_NE(f.Selected(), nullptr);
  f.PressAt({360, 800});
  f.Step();
  EXPECT_EQ(f.Selected(), nullptr);
  f.ReleaseAt({200, 150});  // a release over the button after a press elsewhere
  f.Step();
  EXPECT_EQ(clicks, 1);
}

TEST(UiInput, TheTopmostButtonTakesThePress) {
  Interface f;
  int under = 0, over = 0, child = 0;
  UiButton& bottom = f.AddButton("under", {360, 640}, &under);
  UiButton& top = f.AddButton("over", {400, 640}, &over);  // made later: drawn on top
  UiButton& inner = f.AddButton("child", {20, 50}, &child, &bottom.Object());
  f.PressAt({380, 640});
  f.ReleaseAt({380, 640});
  f.Step();
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(f.Selected(), &top);
  // A child is drawn over its parent (its rect is placed in the parent's).
  Vec2 childAt = inner.Object().GetComponent<UiRect>()->Placement().Center();
  f.PressAt(childAt);
  f.ReleaseAt(childAt);
  f.Step();
  EXPECT_EQ(child, 1);
}

TEST(UiInput, ButtonsThatCannotTakeThePress) {
  struct Case {
    const char* name;
    void (*change)(UiButton&);
  };
  const Case cases[] = {
      {"not interactable", [](UiButton& b) { b.SetInteractable(false); }},
      {"inactive", [](UiButton& b) { b.Object().SetActive(false); }},
      {"scaled to nothing",
       [](UiButton& b) {
         b.GetTransform().SetLocalScale({0, 0, 0});
       }},
      {"moved off the screen",
       [](UiButton& b) {
         b.Object().GetComponent<UiRect>()->SetAnchoredPosition({360, -150});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Interface f;
    int clicks = 0;
    UiButton& b = f.AddButton("b", {360, 150}, &clicks);
    c.change(b);
    f.PressAt({360, 150});
    f.ReleaseAt({360, 150});
    f.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(f.Selected(), nullptr);
  }
}

TEST(UiInput, ASelectedButtonThatGoesAwayIsNoLongerSelected) {
  Interface f;
  int clicks = 0;
  UiButton& a = f.AddButton("a", {200, 150}, &clicks);
  UiButton& b = f.AddButton("b", {500, 150}, &clicks);
  f.PressAt({200, 150});
  f.Step();
  a.Object().SetActive(false);
  EXPECT_EQ(f.Selected(), nullptr);
  f.ReleaseAt({200, 150});
  f.Step();
  EXPECT_EQ(clicks, 0);

  f.PressAt({500, 150});
  f.Step();
  f.engine.Destroy(b.Object());
  EXPECT_EQ(f.Selected(), nullptr);
  f.ReleaseAt({500, 150});
  f.Step();
  EXPECT_EQ(clicks, 0);
}

// What the player does: in its own per-frame step it asks whether this frame's press went to
// the interface.
class PressReader : public Component {
 public:
  bool sawSelection = false;
  void OnFrame() override {
    if (GetEngine().Pointer().wentDown)
      sawSelection = Ui::Of(GetEngine()).SelectedElement() != nullptr;
  }
};

TEST(UiInput, ComponentsSeeThisFramesSelectionInTheirStep) {
  Interface f;
  int clicks = 0;
  f.AddButton("hint", {600, 1200}, &clicks);
  auto& reader = f.engine.CreateObject("player").AddComponent<PressReader>();
  f.PressAt({600, 1200});
  f.Step();
  EXPECT_TRUE(reader.sawSelection);
  f.ReleaseAt({600, 1200});
  f.Step();
  f.PressAt({300, 500});
  f.Step();
  EXPECT_FALSE(reader.sawSelection);
}

TEST(UiInput, AHandlerMayDestroyItsOwnButton) {
  Interface f;
  SceneObject& o = f.engine.CreateObject("close");
  o.AddComponent<UiRect>(UiRect::Settings{.size = {200, 200}});
  int clicks = 0;
  Engine* engine = &f.engine;
  o.AddComponent<UiButton>([&clicks, engine, &o] {
    ++clicks;
    engine->Destroy(o);
  });
  f.PressAt({360, 640});
  f.ReleaseAt({360, 640});
  f.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.Selected(), nullptr);
  f.Step();
}

TEST(UiInput, AnOpenModalLayerTakesEveryPressAndOnlyItsOwnButtonsClick) {
  Interface f;
  int below = 0, onSheet = 0;
  // The layer is made first, yet drawn and hit-tested over the button made after it.
  SceneObject& modal = f.engine.CreateObject("Modal");
  modal.AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  auto& layer = modal.AddComponent<UiModalLayer>();
  SceneObject& sheet = modal.CreateChild("Sheet");
  sheet.AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  f.AddButton("close", {360, 900}, &onSheet, &sheet);
  f.AddButton("play", {360, 150}, &below);
  sheet.SetActive(false);
  f.Step();
  EXPECT_FALSE(layer.IsOpen());

  // Closed: the layer is transparent to presses.
  f.PressAt({360, 150});
  f.ReleaseAt({360, 150});
  f.Step();
  EXPECT_EQ(below, 1);
  f.PressAt({100, 600});
  f.Step();
  EXPECT_FALSE(Ui::Of(f.engine).PressTaken());

  // Open: the button below never clicks, a press on nothing is still taken, the sheet's works.
  sheet.SetActive(true);
  EXPECT_TRUE(Ui::Of(f.engine).IsModalOpen());
  f.ReleaseAt({100, 600});
  f.PressAt({360, 150});
  f.ReleaseAt({360, 150});
  f.Step();
  EXPECT_EQ(below, 1);
  EXPECT_EQ(f.Selected(), nullptr);
  EXPECT_TRUE(Ui::Of(f.engine).PressTaken());
  f.PressAt({360, 900});
  f.ReleaseAt({360, 900});
  f.Step();
  EXPECT_EQ(onSheet, 1);

  // Drawn last: the visit order puts the layer's rects after every other root.
  std::vector<std::string> order;
  Ui::Of(f.engine).ForEachPlaced(UiCanvas::Screen(), [&](UiRect& r, const UiPlacement&) {
    order.push_back(r.Object().Name());
  });
  EXPECT_EQ(order, (std::vector<std::string>{"play", "Modal", "Sheet", "close"}));
}

}  // namespace
