// Every press acts once: the rule by which a button takes a press or turns it away (a spent or
// leaving view, a rect moving into place, a hold, a scene load on its way).
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_view.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// A view over the screen with two buttons, "a" at the bottom and "b" at the top; each tap is a
// press and a release in one frame.
struct TwoButtons : testing_support::Harness {
  UiSystem system;
  SceneObject& view = engine.CreateObject("View");
  UiView& uiView = view.AddComponent<UiView>();
  int aClicks = 0, bClicks = 0;
  std::optional<Ui::PressHold> heldByA;  // what a's handler takes when asked to
  bool aHolds = false;
  UiButton* a = nullptr;
  UiButton* b = nullptr;

  TwoButtons() {
    system.Attach(engine);
    view.AddComponent<UiRect>(
        UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    a = &Add(view, "a", {360, 200}, [this] {
      ++aClicks;
      if (aHolds) heldByA = Ui::Of(engine).HoldPresses();
    });
    b = &Add(view, "b", {360, 1000}, [this] { ++bClicks; });
  }
  template <class Handler>
  UiButton& Add(SceneObject& parent, const char* name, Vec2 centre, Handler onClick) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<UiRect>(UiRect::Settings{
        .anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = centre, .size = {200, 100}});
    return o.AddComponent<UiButton>(onClick);
  }
  Ui& ui() { return Ui::Of(engine); }
  void Tap(const UiButton& button) {
    const Vec2 at = button.Object().GetComponent<UiRect>()->Placement().Center();
    const Vec2 world = Camera::Main(engine).ScreenToWorld(at).XY();
    Press(world);
    Release(world);
    Step();
  }
};

TEST(UiPressRule, AViewThatActedTakesNoPressUntilItStandsStillAgain) {
  TwoButtons f;
  f.aHolds = true;  // a starts something that takes a while (a scene change, say)
  f.Tap(*f.a);
  EXPECT_EQ(f.aClicks, 1);
  EXPECT_TRUE(f.uiView.IsSpent());
  // Neither a again nor its neighbour acts meanwhile; the press is still the interface's.
  f.Tap(*f.a);
  f.Tap(*f.b);
  EXPECT_EQ(f.aClicks, 1);
  EXPECT_EQ(f.bClicks, 0);
  EXPECT_TRUE(f.ui().PressTaken());
  EXPECT_FALSE(f.ui().Press(*f.b)) << "a press by code follows the same rule";

  // Once the hold is over, the next frame finds the view still: it takes a press again.
  f.aHolds = false;
  f.heldByA.reset();
  f.Step();
  EXPECT_FALSE(f.uiView.IsSpent());
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 1);
}

TEST(UiPressRule, AButtonThatStartsNothingActsAtEveryTap) {
  // A switch: nothing holds after its click, so the view is still again by the next frame.
  TwoButtons f;
  for (int i = 0; i < 3; ++i) f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 3);
  // A release over the button after another button of its view acted in between does nothing.
  f.aHolds = true;
  const Vec2 at = f.b->Object().GetComponent<UiRect>()->Placement().Center();
  f.Press(Camera::Main(f.engine).ScreenToWorld(at).XY());
  f.Step();
  EXPECT_TRUE(f.ui().Press(*f.a));  // the back key, say, while b is held down
  f.Release(Camera::Main(f.engine).ScreenToWorld(at).XY());
  f.Step();
  EXPECT_EQ(f.bClicks, 3);
}

TEST(UiPressRule, AViewPutAwayOrLeavingAndShownAgainStartsAfresh) {
  TwoButtons f;
  f.aHolds = true;
  f.Tap(*f.a);
  f.view.SetActive(false);
  f.view.SetActive(true);  // the hold lives on, but this is a new showing
  f.heldByA.reset();
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 1);

  f.uiView.BeginExit();
  f.Tap(*f.a);
  f.Tap(*f.b);
  EXPECT_EQ(f.aClicks + f.bClicks, 2) << "a leaving view's buttons take no press";
  f.Step(30);
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 1) << "leaving lasts until the view is shown again";
  f.view.SetActive(false);
  f.view.SetActive(true);
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 2);
}

TEST(UiPressRule, NoButtonTakesAPressWhileItOrARectAboveItMoves) {
  TwoButtons f;
  {
    const Ui::MotionMark moving = f.ui().MarkMoving(*f.view.GetComponent<UiRect>());
    f.Tap(*f.a);
    EXPECT_EQ(f.aClicks, 0);
  }
  {
    const Ui::MotionMark moving = f.ui().MarkMoving(*f.b->Object().GetComponent<UiRect>());
    f.Tap(*f.a);
    f.Tap(*f.b);
    EXPECT_EQ(f.aClicks, 1) << "a still button beside a moving one takes its press";
    EXPECT_EQ(f.bClicks, 0);
  }
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 1);

  // A mark outliving its rect lets go of nothing else.
  Ui::MotionMark outlives = f.ui().MarkMoving(*f.b->Object().GetComponent<UiRect>());
  f.engine.Destroy(f.b->Object());
  f.Step();
  outlives.Release();
  f.Tap(*f.a);
  EXPECT_EQ(f.aClicks, 2);
}

TEST(UiPressRule, HoldsAndSceneLoadsStopEveryButtonButThoseOnAnOpenModalLayer) {
  TwoButtons f;
  SceneObject& modal = f.engine.CreateObject("Modal");
  modal.AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  modal.AddComponent<UiModalLayer>();
  SceneObject& sheet = modal.CreateChild("Sheet");
  sheet.AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  int closes = 0;
  UiButton& close = f.Add(sheet, "close", {360, 640}, [&] {
    ++closes;
    sheet.SetActive(false);
  });
  sheet.SetActive(false);

  {
    Ui::PressHold hold = f.ui().HoldPresses();
    f.Tap(*f.b);
    EXPECT_EQ(f.bClicks, 0);
    sheet.SetActive(true);  // an advert opens over everything: its close works
    f.Tap(close);
    EXPECT_EQ(closes, 1);
  }
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 1);

  // A view whose click opened the sheet stays spent while the sheet is open over it.
  f.Tap(*f.a);
  sheet.SetActive(true);
  f.Step(5);
  EXPECT_TRUE(f.uiView.IsSpent());
  f.Tap(close);
  f.Step();
  f.Tap(*f.b);
  EXPECT_EQ(f.bClicks, 2);

  // From a scene load's request to its build nothing takes a press (the view here is kept).
  f.engine.KeepAlive(f.view);
  f.Step();
  f.engine.RegisterScene("Next", [](Engine&) {});
  f.engine.LoadScene("Next");
  EXPECT_FALSE(f.ui().Press(*f.b));
  f.Step();
  EXPECT_TRUE(f.ui().Press(*f.b));
}

}  // namespace
