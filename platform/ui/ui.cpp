/*
 * Decides which button a pointer press reaches and whether it may act, and draws the interface
 * over the world. Each input step first frees the views whose click has settled, then hit-tests a
 * press, and on release clicks the button if it still qualifies. Input and drawing place rects
 * through the same tree walk, so what is seen on top is what is hit. The views spent by a click,
 * the press holds and the motion marks are shared state in Ui, which TakesPress consults. UiSystem
 * connects this to an engine and, when there is one, a render system, from Attach until Detach.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cassert>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_view.h"

namespace platform {
namespace {
// `r` cut to `bounds`; `bounds` itself where they do not meet.
ScreenRect Within(const ScreenRect& r, const ScreenRect& bounds) {
  ScreenRect c{{std::max(r.min.x, bounds.min.x), std::max(r.min.y, bounds.min.y)},
               {std::min(r.max.x, bounds.max.x), std::min(r.max.y, bounds.max.y)}};
  // The comparisons are strict, so areas that merely touch count as not meeting: x from 0 to 100
  // cut to bounds from 100 to 200 leaves a width of 0, and the whole bounds come back.
  return c.max.x > c.min.x && c.max.y > c.min.y ? c : bounds;
}
}  // namespace

bool Ui::IsModalRoot(const UiRect& rect) {
  return rect.Object().GetComponent<UiModalLayer>() != nullptr;
}

bool Ui::IsModalOpen() const {
  for (const UiModalLayer* layer : modalLayers_) {
    if (layer->IsOpen()) return true;
  }
  return false;
}

UiButton* Ui::ButtonAt(Vec2 point, const UiCanvas& canvas) const {
  // Drawn last is on top: the last hit in drawing order wins. An open modal layer hides every
  // button that is not its own.
  const bool modal = IsModalOpen();
  UiButton* hit = nullptr;
  auto visit = [&](UiRect& rect, const UiPlacement& placed) {
    UiButton* button = rect.Object().GetComponent<UiButton>();
    // Whether the button is interactable is not asked here, so a disabled button still covers the
    // ones beneath it.
    if (button && placed.Contains(point)) hit = button;
  };
  if (!modal) {
    ForEachPlaced(canvas, visit);
    return hit;
  }
  const UiPlacement top = UiPlacement::OfCanvas(canvas);
  for (const UiModalLayer* layer : modalLayers_) {
    if (layer->IsOpen()) VisitTree(layer->Object(), top, visit);
  }
  return hit;
}

// Marks are counted per rect: a second mark on the same rect raises its count to 2, and the rect
// stays moving until both are released.
Ui::MotionMark::MotionMark(Ui* ui, const UiRect* rect) : ui_(ui), rect_(rect) {
  auto& moving = ui_->moving_;
  auto it =
      std::find_if(moving.begin(), moving.end(), [&](const auto& m) { return m.first == rect; });
  if (it == moving.end()) {
    moving.emplace_back(rect, 1);
  } else {
    ++it->second;
  }
}

void Ui::MotionMark::Release() {
  if (!ui_) return;
  // Clearing ui_ first makes a repeated Release, such as the destructor's after an explicit one,
  // do nothing.
  auto& moving = std::exchange(ui_, nullptr)->moving_;
  // A rect destroyed meanwhile took its marks with it.
  auto it =
      std::find_if(moving.begin(), moving.end(), [&](const auto& m) { return m.first == rect_; });
  if (it != moving.end() && --it->second == 0) moving.erase(it);
}

bool Ui::IsMoving(const UiRect& rect) const {
  if (moving_.empty()) return false;
  for (const UiRect* r = &rect; r; r = r->ParentRect()) {
    for (const auto& m : moving_) {
      if (m.first == r) return true;
    }
  }
  return false;
}

// Drops the rect's entry whatever its count; marks still alive then find nothing to decrement when
// they are released.
void Ui::ForgetRect(const UiRect* rect) {
  std::erase_if(moving_, [rect](const auto& m) { return m.first == rect; });
}

// The search starts at the button's own object and climbs, so the innermost view wins. Spent
// entries are compared by the address returned here.
const Component& Ui::GroupOf(const UiButton& button) {
  for (const SceneObject* o = &button.Object(); o; o = o->Parent()) {
    if (const UiView* view = o->GetComponent<UiView>()) return *view;
  }
  return button;
}

bool Ui::OnOpenModal(const SceneObject& o) {
  const SceneObject* root = &o;
  while (root->Parent()) root = root->Parent();
  const UiModalLayer* layer = root->GetComponent<UiModalLayer>();
  return layer && layer->IsOpen();
}

bool Ui::IsSpent(const Component* group) const {
  return std::any_of(spent_.begin(), spent_.end(),
                     [group](const Spent& s) { return s.group == group; });
}

void Ui::Forget(const UiButton* button) {
  if (selected_ == button) selected_ = nullptr;
  if (pressed_ == button) pressed_ = nullptr;
  ForgetSpent(button);
}

void Ui::ForgetSpent(const Component* group) {
  std::erase_if(spent_, [group](const Spent& s) { return s.group == group; });
}

void Ui::SettleSpent() {
  if (spent_.empty()) return;
  const bool loading = engine_ && engine_->IsSceneLoadPending();
  const uint64_t frame = engine_ ? engine_->FrameNumber() : 0;
  const bool modal = IsModalOpen();
  std::erase_if(spent_, [&](const Spent& s) {
    const SceneObject& o = s.group->Object();
    // Tested before the frame, the load and the holds, so a view that was put away is freed even
    // while one of those would keep it spent.
    if (!o.ActiveInHierarchy()) return true;
    // A click in frame 10 stays spent through an input step of frame 10 and can be freed from
    // frame 11 on, once no load is pending.
    if (s.frame >= frame || loading) return false;
    const bool onModal = OnOpenModal(o);
    if (holds_ > 0 && !onModal) return false;
    return !(modal && !onModal);
  });
}

bool Ui::TakesPress(const UiButton& button) const {
  if (!button.IsInteractable() || !button.Object().ActiveInHierarchy()) return false;
  if (engine_ && engine_->IsSceneLoadPending()) return false;
  const Component& group = GroupOf(button);
  if (IsSpent(&group)) return false;
  // The group is the button itself when no view encloses it, hence the cast; such a button has no
  // leaving state to check.
  if (const auto* view = dynamic_cast<const UiView*>(&group); view && view->IsLeaving()) {
    return false;
  }
  if (holds_ > 0 && !OnOpenModal(button.Object())) return false;
  const UiRect* rect = button.Object().GetComponent<UiRect>();
  return !(rect && IsMoving(*rect));
}

void Ui::Act(UiButton& button) {
  // Spent before the handler runs, so a handler that presses another button of the same view is
  // refused. The button is not touched after Click.
  spent_.push_back({&GroupOf(button), engine_ ? engine_->FrameNumber() : 0});
  button.Click();
}

bool Ui::Press(UiButton& button) {
  if (!TakesPress(button)) return false;
  Act(button);
  return true;
}

UiSystem::~UiSystem() {
  Detach();
}

void UiSystem::Attach(Engine& engine, RenderSystem* render) {
  assert(!engine_ && "UiSystem::Attach: already attached to an engine");
  engine_ = &engine;
  render_ = render;
  engine.AddSystem(this);
  if (render_) render_->AddOverlay(this);
}

// Calls into both the render system and the engine, so they must still exist here. Clearing the
// pointers makes a second call harmless and allows a new Attach.
void UiSystem::Detach() {
  if (!engine_) return;
  if (render_) render_->RemoveOverlay(this);
  engine_->RemoveSystem(this);
  engine_ = nullptr;
  render_ = nullptr;
}

void UiSystem::OnInput(Engine& engine) {
  const PointerState& pointer = engine.Pointer();
  Ui& ui = Ui::Of(engine);
  // Comes before the press is judged, so a view that has settled by this frame can take a press in
  // this same step.
  ui.SettleSpent();
  const UiCanvas canvas = UiCanvas::Of(engine);
  if (pointer.wentDown) {
    UiButton* hit = ui.ButtonAt(pointer.position, canvas);
    const bool takes = hit && ui.TakesPress(*hit);
    ui.selected_ = takes ? hit : nullptr;
    ui.pressed_ = ui.selected_;
    // A press that a button turned away is still the interface's.
    ui.pressSwallowed_ = ui.IsModalOpen() || (hit && hit->IsInteractable() && !takes);
  }
  // Handled after wentDown, so a press and release reported in the same frame still make a click.
  if (pointer.wentUp) {
    UiButton* pressed = ui.pressed_;
    ui.pressed_ = nullptr;
    // Checked again: what began since the press (another view's click, a hold) wins.
    if (pressed && ui.TakesPress(*pressed) && ui.ButtonAt(pointer.position, canvas) == pressed) {
      ui.Act(*pressed);
    }
  }
}

void UiSystem::DrawOverlay(Engine& engine, Painter& painter) {
  // On a window that shows more than the screen, the interface is laid out on all of it.
  const ScreenRect area = painter.Backend().VisibleArea();
  const UiCanvas canvas =
      area == ScreenRect{{0.0f, 0.0f}, painter.TargetSize()}
          ? UiCanvas::ForTarget(painter.TargetSize())
          : UiCanvas::Seen(area, Within(VisibleScreen::Of(engine).safe, area));
  // Scaled from the target's size even when the canvas is the larger visible area: a canvas scale
  // of 2 with an output scale of 1.5 gives 3.
  const float pixelsPerUnit = PixelsPerUnit(painter.TargetSize(), painter.OutputScale());
  const Ui& ui = Ui::Of(engine);
  const float textScale = ui.TextScale();
  ui.ForEachPlaced(canvas, [&](UiRect& rect, const UiPlacement& placed) {
    SceneObject& o = rect.Object();
    if (auto* image = o.GetComponent<UiImage>()) image->Draw(painter, placed);
    if (auto* text = o.GetComponent<UiText>())
      text->Draw(painter, placed, pixelsPerUnit, textScale);
  });
}

}  // namespace platform
