// Steady drawing must not touch the heap: a frame of a level's worth of sprites, a trail and
// some interface, once warmed up, allocates nothing. Heap allocations are counted by replacing
// operator new in this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "platform/render/trail.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

class Mover : public Component {
 public:
  void OnFrame() override {
    t_ += DeltaTime();
    GetTransform().SetPosition({2.0f * std::sin(t_ * 3.0f), 2.0f * std::cos(t_ * 2.0f), 0});
  }

 private:
  float t_ = 0.0f;
};

// With `keepsFrames`, each frame is kept and compared with the last shown, as a window does.
void DrawSteadily(bool keepsFrames) {
  testing_support::Harness h;
  auto backend = SdlRenderBackend::CreateSoftware(72, 128);
  ASSERT_TRUE(backend) << backend.Error();
  backend.Value()->SetKeepsFrames(keepsFrames);
  auto step = [&](int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      h.Step();
      backend.Value()->FinishFrame();
    }
  };
  RenderSystem render(*backend.Value());
  render.Attach(h.engine);
  for (int i = 0; i < 60; ++i) {
    SceneObject& o = h.engine.CreateObject("s");
    o.GetTransform().SetPosition({-2.5f + 0.09f * i, -4.0f + 0.13f * i, 0});
    o.GetTransform().SetLocalEulerAngles({0, 0, 6.0f * i});
    o.AddComponent<Sprite>(
        Sprite::Settings{.texture = ShapeTexture(static_cast<Shape>(i % kShapeCount)),
                         .size = {0.5f, 0.5f},
                         .color = {1, 0.5f, 0.2f, 1},
                         .sortingOrder = i % 3});
  }
  SceneObject& ball = h.engine.CreateObject("ball");
  ball.AddComponent<Mover>();
  ball.AddComponent<Sprite>(Sprite::Settings{.texture = ShapeTexture(Shape::kCircle)});
  ball.CreateChild("trail").AddComponent<Trail>();
  UiSystem ui;
  ui.Attach(h.engine, &render);
  SceneObject& panel = h.engine.CreateObject("panel");
  panel.AddComponent<UiRect>(UiRect::Settings{.anchoredPosition = {0, 400}, .size = {400, 120}});
  panel.AddComponent<UiImage>(UiImage::Settings{.texture = ShapeTexture(Shape::kCapsule),
                                                .fillMethod = UiImage::FillMethod::kRadial,
                                                .fillAmount = 0.6f});
  panel.AddComponent<UiText>(UiText::Settings{.text = "Number Of Moves: 3"});
  panel.AddComponent<UiButton>();

  step(30);  // textures uploaded, buffers grown
  long before = testing_support::HeapAllocations();
  ASSERT_GT(before, 0) << "operator new is not being counted";
  // Pressing and dragging on the interface and the world is part of steady play too.
  h.Press({0, 3.1f});
  step(60);
  h.Drag({1, 1});
  step(60);
  h.Release({1, 1});
  step();
  EXPECT_EQ(testing_support::HeapAllocations() - before, 0);
  EXPECT_EQ(render.DrawnLastPass(), 62u);
}

TEST(FrameAllocation, DrawingSixtySpritesATrailAndTheInterfaceAllocatesNothingOnceWarm) {
  for (bool keepsFrames : {false, true}) {
    SCOPED_TRACE(keepsFrames ? "frames kept" : "frames drawn at once");
    DrawSteadily(keepsFrames);
  }
}

}  // namespace
