/*
 * Builds a small scene out of engine components and runs it in a window of its own. Building the
 * scene sets everything up once; after that, small per-frame components turn the shapes, move the
 * ball and cycle the fills, each keeping its own speed or clock and sharing nothing. The one link
 * between objects is the button's callback, which rewrites the title. The run registers and loads
 * the scene before opening the window, because opening looks through the engine's objects for
 * textures and texts to ready ahead. It then hands the loop to the app or steps a set number of
 * frames itself.
 */
#include "platform/app/render_demo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app/sdl_app.h"
#include "platform/core/app_identity.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "platform/render/trail.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

constexpr Rgba kBackground{0.06f, 0.08f, 0.15f, 1.0f};

// Turns its object about z.
class Spin : public Component {
 public:
  explicit Spin(float degreesPerSecond) : speed_(degreesPerSecond) {}
  void OnFrame() override {
    Vec3 e = GetTransform().LocalEulerAngles();
    // Only z changes; x and y go back as read. At 25 degrees a second, a 1/60 s frame adds about
    // 0.42 degrees.
    GetTransform().SetLocalEulerAngles({e.x, e.y, e.z + speed_ * DeltaTime()});
  }

 private:
  float speed_;
};

// Moves its object round a figure of eight.
class Orbit : public Component {
 public:
  // Static, so AddBall can place the ball before the first frame. The height swings at twice the
  // rate of the sideways move, which makes the eight: x stays within 1.9 of 0, y runs from -3.4 to
  // -1.2, and a round takes about 4.8 s.
  static Vec3 At(float t) {
    return {1.9f * std::sin(t * 1.3f), -2.3f + 1.1f * std::sin(t * 2.6f), 0};
  }
  void OnFrame() override {
    t_ += DeltaTime();
    GetTransform().SetPosition(At(t_));
  }

 private:
  float t_ = 0.0f;
};

// Runs an image's fill from empty to full, over and over.
class FillCycle : public Component {
 public:
  // `seconds` must be above 0, as each frame divides by it.
  explicit FillCycle(float seconds) : seconds_(seconds) {}
  void OnFrame() override {
    // The remainder carries over, so the cycle keeps its length: with 3 s, 2.99 + 0.02 goes on
    // from 0.01, not from 0.
    t_ = std::fmod(t_ + DeltaTime(), seconds_);
    if (auto* image = Object().GetComponent<UiImage>()) image->SetFillAmount(t_ / seconds_);
  }

 private:
  float seconds_;
  float t_ = 0.0f;
};

// Takes 0xRRGGBB and gives an opaque colour: 0xFF9F45 becomes about 1.0, 0.62, 0.27. Bits above
// the lowest 24 are dropped, so alpha has to come from WithAlpha.
Rgba Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

void AddShapes(Engine& engine) {
  const Shape shapes[9] = {Shape::kCircle,   Shape::kRing,    Shape::kRoundedSquare,
                           Shape::kTriangle, Shape::kHexagon, Shape::kStar,
                           Shape::kCapsule,  Shape::kBar,     Shape::kSquare};
  // Paired with `shapes` by index; another shape needs an entry in both arrays and a higher loop
  // bound.
  const unsigned colours[9] = {0xFF6B6B, 0xFFD93D, 0x6BCB77, 0x4D96FF, 0xC77DFF,
                               0xFF9F45, 0x2EC4B6, 0xF15BB5, 0x9BF6FF};
  for (int i = 0; i < 9; ++i) {
    SceneObject& o = engine.CreateObject("Shape");
    // Three columns, filled row by row from the top: i = 5, the star, is column 2 of row 1, so x =
    // 1.75 and y = 1.45.
    float x = -1.75f + 1.75f * static_cast<float>(i % 3);
    float y = 3.0f - 1.55f * static_cast<float>(i / 3);
    o.GetTransform().SetPosition({x, y, 0});
    Vec2 size{1.15f, 1.15f};
    if (shapes[i] == Shape::kCapsule) size = {1.3f, 0.65f};
    if (shapes[i] == Shape::kBar) size = {1.4f, 0.175f};
    o.AddComponent<Sprite>(Sprite::Settings{
        .texture = ShapeTexture(shapes[i]), .size = size, .color = Hex(colours[i])});
    // Neighbours in a row or column differ by 1 or 3 in index, so they turn opposite ways.
    o.AddComponent<Spin>(i % 2 == 0 ? 25.0f : -40.0f);
  }
}

void AddBall(Engine& engine) {
  SceneObject& ball = engine.CreateObject("Ball");
  ball.GetTransform().SetPosition(Orbit::At(0.0f));  // where the trail starts
  ball.AddComponent<Orbit>();
  ball.AddComponent<Sprite>(Sprite::Settings{.texture = ShapeTexture(Shape::kCircle),
                                             .size = {0.42f, 0.42f},
                                             .color = Hex(0xFFF3E0),
                                             .sortingOrder = 10});
  SceneObject& trail = ball.CreateChild("Trail");
  trail.AddComponent<Trail>(
      Trail::Settings{.time = 0.45f, .startWidth = 0.36f, .color = Hex(0xFF9F45).WithAlpha(0.85f)});
}

// A null parent makes a top-level object.
SceneObject& AddRect(Engine& engine, SceneObject* parent, const char* name, UiRect::Settings r) {
  SceneObject& o = parent ? parent->CreateChild(name) : engine.CreateObject(name);
  o.AddComponent<UiRect>(r);
  return o;
}

void AddInterface(Engine& engine) {
  SceneObject& canvas = AddRect(engine, nullptr, "Interface",
                                {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});

  SceneObject& title = AddRect(engine, &canvas, "Title",
                               {.anchorMin = {0.5f, 1},
                                .anchorMax = {0.5f, 1},
                                .anchoredPosition = {0, -36},
                                .size = {680, 80},
                                .pivot = {0.5f, 1}});
  auto& titleText = title.AddComponent<UiText>(
      UiText::Settings{.text = "Shapes, trails and text", .fontSize = 52, .color = Hex(0xF5F5F5)});

  // A bar that fills from the left, over a dim track.
  SceneObject& track = AddRect(engine, &canvas, "Track",
                               {.anchorMin = {0.5f, 1},
                                .anchorMax = {0.5f, 1},
                                .anchoredPosition = {-40, -140},
                                .size = {460, 26}});
  track.AddComponent<UiImage>(UiImage::Settings{.color = Hex(0xFFFFFF).WithAlpha(0.15f),
                                                .texture = ShapeTexture(Shape::kBar)});
  // Stretched over the track as its child, so the track's size sets both.
  SceneObject& fill =
      AddRect(engine, &track, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  fill.AddComponent<UiImage>(UiImage::Settings{.color = Hex(0x6BCB77),
                                               .texture = ShapeTexture(Shape::kBar),
                                               .fillMethod = UiImage::FillMethod::kHorizontal});
  fill.AddComponent<FillCycle>(3.0f);

  // A dial that runs round.
  SceneObject& dial = AddRect(engine, &canvas, "Dial",
                              {.anchorMin = {0.5f, 1},
                               .anchorMax = {0.5f, 1},
                               .anchoredPosition = {250, -140},
                               .size = {84, 84}});
  dial.AddComponent<UiImage>(UiImage::Settings{.color = Hex(0x4D96FF),
                                               .texture = ShapeTexture(Shape::kRing),
                                               .fillMethod = UiImage::FillMethod::kRadial});
  // The same component drives bar and dial, since it sets only the fill amount, not the method.
  dial.AddComponent<FillCycle>(2.0f);

  // The button at the bottom: each press changes the title.
  SceneObject& button = AddRect(engine, &canvas, "Button",
                                {.anchorMin = {0.5f, 0},
                                 .anchorMax = {0.5f, 0},
                                 .anchoredPosition = {0, 150},
                                 .size = {380, 120}});
  button.AddComponent<UiImage>(
      UiImage::Settings{.color = Hex(0xFF6B6B), .texture = ShapeTexture(Shape::kCapsule)});
  SceneObject& label =
      AddRect(engine, &button, "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  label.AddComponent<UiText>(
      UiText::Settings{.text = "Press me", .fontSize = 46, .color = Hex(0xFFFFFF)});
  // Shared, so the count outlives this function and copies of the callback use the same one. The
  // title is held by reference and must last as long as the button can be pressed.
  auto presses = std::make_shared<int>(0);
  button.AddComponent<UiButton>([presses, &titleText] {
    ++*presses;
    titleText.SetText("Pressed " + std::to_string(*presses) + (*presses == 1 ? " time" : " times"));
  });
}

}  // namespace

void BuildRenderDemo(Engine& engine) {
  // Named, so it lasts until the function returns and covers all three calls.
  Engine::BuildBatch batch(engine);
  AddShapes(engine);
  AddBall(engine);
  AddInterface(engine);
}

int RunRenderDemo(const RenderDemoOptions& options) {
  // Declared before `app` and so destroyed after it: the app keeps a pointer to the engine.
  Engine engine;
  engine.RegisterScene("RenderDemo", [](Engine& e) { BuildRenderDemo(e); });
  engine.LoadScene("RenderDemo");
  auto app = SdlApp::Open(engine, {.background = kBackground});
  if (!app) {
    PrintNote("%s", app.Error().c_str());
    return 1;
  }
  // Run paces the frames and steps by measured time, at most 1/30 s.
  if (options.frames == 0) return app.Value()->Run();
  SdlApp& a = *app.Value();
  // Fixed steps without that pacing: 120 frames advance the scene 2 s, however long they really
  // take. Closing the window ends the loop early, still with status 0.
  while (a.FrameCount() < options.frames && a.RunFrame(1.0f / 60.0f)) {
  }
  return 0;
}

}  // namespace platform
