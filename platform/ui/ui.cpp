#include "platform/ui/ui.h"

#include <cassert>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_text.h"

namespace platform {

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
  if (pointer.wentDown) {
    UiButton* hit = ui.ButtonAt(pointer.position);
    ui.selected_ = hit && hit->IsInteractable() ? hit : nullptr;
    ui.pressed_ = ui.selected_;
    ui.pressSwallowed_ = ui.IsModalOpen();
  }
  if (pointer.wentUp) {
    UiButton* pressed = ui.pressed_;
    ui.pressed_ = nullptr;
    if (pressed && pressed->IsInteractable() && ui.ButtonAt(pointer.position) == pressed) {
      pressed->Click();
    }
  }
}

void UiSystem::DrawOverlay(Engine& engine, Painter& painter) {
  const UiCanvas canvas = UiCanvas::ForTarget(painter.TargetSize());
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
