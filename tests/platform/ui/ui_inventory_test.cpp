// What the interface tells of itself: the buttons a press can reach, less what covers them, and
// the texts it shows with their size and where they were drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_inventory.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_text.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// Builds scenes of named rects and checks the lists that PressableButtons and ShownTexts return
// for them. The UiSystem is attached without a renderer, so positions come from layout alone and
// no text is ever drawn. Rects are anchored to their parent's lower left corner, or the screen's,
// which lets each test give plain coordinates. Overlap depends on the order of creation, as later
// objects lie on top.
struct Interface : testing_support::Harness {
  UiSystem ui;
  Interface() { ui.Attach(engine); }

  // A rect of `size` reference pixels centred at `centre` on the screen.
  SceneObject& AddRect(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->CreateChild(name) : engine.CreateObject(name);
    o.AddComponent<UiRect>(UiRect::Settings{
        .anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = centre, .size = size});
    return o;
  }
  UiButton& AddButton(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    // The empty handler matters: a button made without one counts as a backdrop, which covers
    // others but is not listed.
    return AddRect(name, centre, size, parent).AddComponent<UiButton>([] {});
  }
};

TEST(UiInventory, PressableButtonsAreWhatTheHitTestReaches) {
  Interface f;
  f.AddButton("open", {200, 200}, {100, 100});
  f.AddButton("halfUnder", {500, 200}, {100, 100});
  // The lid spans 200 to 300 in y and the button 150 to 250, leaving 150 to 200 free.
  SceneObject& lid = f.AddRect("lid", {500, 250}, {200, 100});  // covers its top half
  lid.AddComponent<UiButton>();                                 // a backdrop: no handler
  f.AddButton("buried", {200, 800}, {100, 100});
  f.AddRect("sheet", {200, 800}, {300, 300}).AddComponent<UiButton>();
  // Scaled to zero, it has no area left to press.
  f.AddButton("flat", {600, 900}, {100, 100}).Object().GetTransform().SetLocalScale({0, 0, 0});

  auto buttons = PressableButtons(f.engine);
  ASSERT_EQ(buttons.size(), 2u) << "the backdrops, the buried and the flattened one are left out";
  EXPECT_EQ(buttons[0].path, "open");
  EXPECT_EQ(buttons[0].min, (Vec2{150, 150}));
  EXPECT_EQ(buttons[0].max, (Vec2{250, 250}));
  EXPECT_EQ(buttons[1].path, "halfUnder");
  EXPECT_EQ(buttons[1].min, (Vec2{450, 150}));
  EXPECT_EQ(buttons[1].max.x, 550.0f);
  // The free part's upper edge is only expected to within 4 pixels of the lid's lower edge at 200.
  EXPECT_NEAR(buttons[1].max.y, 200.0f, 4.0f) << "only its lower half takes a press";

  // An open modal layer leaves only its own buttons.
  SceneObject& modal = f.AddRect("Modal", {360, 640}, {720, 1280});
  modal.AddComponent<UiModalLayer>();
  // The modal fills the screen from its corner, so the same coordinates hold inside it.
  f.AddButton("close", {360, 640}, {120, 120}, &modal);
  // No step is needed in between: the list reflects the scene as it is at the call.
  buttons = PressableButtons(f.engine);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].path, "Modal/close");
}

TEST(UiInventory, ShownTextsGiveTheirSizeOnTheCanvasAndWhereTheyWereDrawn) {
  Interface f;
  SceneObject& panel = f.AddRect("Panel", {360, 640}, {400, 200});
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  SceneObject& label = f.AddRect("Label", {200, 100}, {400, 200}, &panel);
  label.AddComponent<UiText>(UiText::Settings{.text = "Hello", .fontSize = 60});
  // Default settings hold no text, so this one must not be listed.
  f.AddRect("Empty", {100, 100}, {100, 100}).AddComponent<UiText>();
  SceneObject& shadow = f.AddRect("Shadow", {300, 300}, {100, 100});
  shadow.AddComponent<UiText>(UiText::Settings{.text = "x", .decoration = true});

  auto texts = ShownTexts(f.engine);
  ASSERT_EQ(texts.size(), 2u) << "a text with nothing to show is left out";
  EXPECT_EQ(texts[0].path, "Panel/Label");
  // 60 on a panel scaled by 0.5 gives 30.
  EXPECT_FLOAT_EQ(texts[0].fontSize, 30.0f) << "its size is scaled as its rect is";
  EXPECT_EQ(texts[0].drawnMin, texts[0].drawnMax) << "never drawn, so never placed";
  // A decoration is still listed, only marked as such.
  EXPECT_TRUE(texts[1].decoration);
  EXPECT_FALSE(texts[1].belowOpenModal);
}

}  // namespace
