// The user interface's state and its part in the frame.
//
// `Ui` is an engine's interface state: its rects, and the element selected by the last press.
// `UiSystem` runs it. In the input step of each frame (before any component's step): a press
// on an interactable button (the topmost active button under the pointer) selects it; a press
// anywhere else clears the selection; a release over the button the press selected clicks it.
// The selection lasts until the next press, so a component that reads it in its per-frame
// step (the player, before placing the ball) sees whether this frame's press went to the
// interface. Hit-testing is rect arithmetic on the logical screen and needs no drawing, so a
// headless run takes its UI input the same way.
//
// Drawing, when there is any, is the system's overlay on the render system: rects are visited
// parents first and siblings in order, each drawing its image, then its text, over the world.
//
// A modal layer (UiModalLayer on a root rect) is drawn after every other rect. While something
// is open on it (any of its children is active) it takes every press: only its own buttons can
// be selected and clicked, a press anywhere else selects nothing, and PressTaken() tells the
// game that the press went to the interface, so nothing below it reacts either.
//
// Every press acts once. A button takes a press only while
//  - its view (the nearest UiView above it, or the button itself) is not spent: a click on any
//    button of a view spends it, and it stays spent until it stands still again, that is until
//    an input step finds it active, with no hold (below), no scene load on its way and no modal
//    layer open over it, in a later frame than the click; a view that is put away stops being
//    spent and starts afresh when it shows;
//  - its view is not leaving (UiView::BeginExit);
//  - neither it nor a rect above it is moving into place (a slide or a scale marked with
//    MarkMoving: a view's entrance);
//  - no scene load is on its way, and, unless the button is on an open modal layer, nothing
//    holds presses (HoldPresses: a scene change about to happen, an advert about to show).
// A press that one of these turns away still goes to the interface (PressTaken()), so the game
// below does not see it either. Press() presses a button as a tap does, under the same rule.
//
//   UiSystem ui;
//   ui.Attach(engine, renderSystem);  // no render system when headless
//   if (Ui::Of(engine).SelectedElement()) { /* the press went to a button */ }
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class UiButton;
class UiModalLayer;

class Ui {
 public:
  /// The engine's interface state.
  static Ui& Of(Engine& engine) {
    Ui& ui = engine.Service<Ui>();
    ui.engine_ = &engine;
    return ui;
  }

  /// The element the last press selected, or nullptr.
  UiButton* SelectedElement() const { return selected_; }
  /// Selects `button` (nullptr clears the selection).
  void SetSelectedElement(UiButton* button) { selected_ = button; }
  /// True when the last press went to the interface: it selected a button, or a modal layer
  /// was open and swallowed it. Lasts until the next press, as the selection does.
  bool PressTaken() const { return selected_ != nullptr || pressSwallowed_; }
  /// The press in progress clicks nothing when it is released (a drag that became a scroll).
  /// The selection stays, so the press still counts as the interface's.
  void CancelPress() { pressed_ = nullptr; }
  /// True while something is open on a modal layer.
  bool IsModalOpen() const;
  /// How much larger than their own size texts are drawn (1, or the player's larger text);
  /// each stays within its rect and never below its own size.
  float TextScale() const { return textScale_; }
  void SetTextScale(float scale) { textScale_ = scale; }

  /// While one lives, no button outside an open modal layer takes a press. Move-only.
  class PressHold {
   public:
    PressHold() = default;
    PressHold(PressHold&& other) noexcept : ui_(std::exchange(other.ui_, nullptr)) {}
    PressHold& operator=(PressHold&& other) noexcept {
      if (this != &other) {
        Release();
        ui_ = std::exchange(other.ui_, nullptr);
      }
      return *this;
    }
    ~PressHold() { Release(); }
    void Release() {
      if (ui_) --std::exchange(ui_, nullptr)->holds_;
    }
    bool IsHeld() const { return ui_ != nullptr; }

   private:
    friend class Ui;
    explicit PressHold(Ui* ui) : ui_(ui) { ++ui_->holds_; }
    Ui* ui_ = nullptr;
  };
  /// Holds presses until the hold is released or destroyed: something is about to replace or
  /// cover the interface, and a press must not race it.
  [[nodiscard]] PressHold HoldPresses() { return PressHold(this); }
  /// True while a hold lives.
  bool IsHeld() const { return holds_ > 0; }

  /// While one lives, its rect is moving into place: no button on it or below it takes a press.
  class MotionMark {
   public:
    MotionMark() = default;
    MotionMark(MotionMark&& other) noexcept
        : ui_(std::exchange(other.ui_, nullptr)), rect_(other.rect_) {}
    MotionMark& operator=(MotionMark&& other) noexcept {
      if (this != &other) {
        Release();
        ui_ = std::exchange(other.ui_, nullptr);
        rect_ = other.rect_;
      }
      return *this;
    }
    ~MotionMark() { Release(); }
    void Release();

   private:
    friend class Ui;
    MotionMark(Ui* ui, const UiRect* rect);
    Ui* ui_ = nullptr;
    const UiRect* rect_ = nullptr;
  };
  /// Marks `rect` as moving until the mark is released or destroyed (or the rect is).
  [[nodiscard]] MotionMark MarkMoving(const UiRect& rect) { return MotionMark(this, &rect); }
  /// True while `rect` or a rect above it carries a motion mark.
  bool IsMoving(const UiRect& rect) const;

  /// True when a press on `button` would act now (see the rule at the top).
  bool TakesPress(const UiButton& button) const;
  /// Presses `button` as a tap does: clicks it when it takes the press. Returns whether it did.
  bool Press(UiButton& button);
  /// True while the view `group` (a UiView, or a button without one) is spent.
  bool IsSpent(const Component* group) const;

  /// The topmost active button whose rect holds `point` on `canvas`, interactable or not.
  UiButton* ButtonAt(Vec2 point, const UiCanvas& canvas = UiCanvas::Screen()) const;

  /// Visits every active rect with its placement on `canvas`: each root rect (in the order the
  /// rects were made; those over the views after the others, modal layers last) and then its tree,
  /// parents before children, siblings in order.
  template <class Visit>
  void ForEachPlaced(const UiCanvas& canvas, Visit&& visit) const {
    const UiPlacement top = UiPlacement::OfCanvas(canvas);
    // Three passes: the plain root rects, those over the views, the modal layers.
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t i = 0; i < rects_.size(); ++i) {
        UiRect* r = rects_[i];
        if (!r->IsActive() || r->ParentRect()) continue;
        const int layer = IsModalRoot(*r) ? 2 : r->IsOverViews() ? 1 : 0;
        if (layer == pass) VisitTree(r->Object(), top, visit);
      }
    }
  }

 private:
  friend class UiRect;
  friend class UiButton;
  friend class UiSystem;
  friend class UiModalLayer;

  static bool IsModalRoot(const UiRect& rect);

  template <class Visit>
  static void VisitTree(SceneObject& o, const UiPlacement& parent, Visit& visit) {
    UiPlacement here = parent;
    if (UiRect* r = o.GetComponent<UiRect>()) {
      here = r->PlaceIn(parent);
      visit(*r, here);
    }
    const auto& children = o.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
      SceneObject& child = children[i]->Object();
      if (child.ActiveSelf()) VisitTree(child, here, visit);
    }
  }
  friend class UiView;

  void Forget(const UiButton* button);
  void ForgetSpent(const Component* group);
  void ForgetRect(const UiRect* rect);
  // The view whose buttons act together with `button`: the nearest UiView, or the button.
  static const Component& GroupOf(const UiButton& button);
  static bool OnOpenModal(const SceneObject& o);
  // Lets go of the views that stand still again (see the rule at the top).
  void SettleSpent();
  // Spends the button's view and runs its handler.
  void Act(UiButton& button);

  struct Spent {
    const Component* group;
    uint64_t frame;  // the frame of the click
  };

  std::vector<UiRect*> rects_;  // made and not destroyed, in order
  UiButton* selected_ = nullptr;
  UiButton* pressed_ = nullptr;  // the button this press went down on, until the release
  bool pressSwallowed_ = false;  // the last press fell on an open modal layer or was turned away
  float textScale_ = 1.0f;
  std::vector<UiModalLayer*> modalLayers_;
  Engine* engine_ = nullptr;  // set by Of
  int holds_ = 0;
  std::vector<Spent> spent_;
  std::vector<std::pair<const UiRect*, int>> moving_;  // rects with motion marks, and how many
};

/// Runs the interface: pointer input in each frame's input step, drawing as an overlay.
class UiSystem : public FrameSystem, public RenderSystem::Overlay {
 public:
  UiSystem() = default;
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// Takes `engine`'s pointer input; draws over `render`'s world when one is given.
  void Attach(Engine& engine, RenderSystem* render = nullptr);
  void Detach();

  void OnInput(Engine& engine) override;
  void DrawOverlay(Engine& engine, Painter& painter) override;

  /// Output pixels of one reference pixel, for the interface drawn on a target of
  /// `targetSize` whose pixels are `outputScale` output pixels each: what sizes its texts.
  static float PixelsPerUnit(Vec2 targetSize, float outputScale) {
    return UiCanvas::ForTarget(targetSize).scale * outputScale;
  }

 private:
  Engine* engine_ = nullptr;
  RenderSystem* render_ = nullptr;
};

}  // namespace platform
