// Drawing for real, on SDL's software renderer into a surface: no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <functional>
#include "platform/image/frame_capture.h"
#include "platform/image/png_encoder.h"

#include "platform/render/recording_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb got, Rgb want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 3) << where;
  EXPECT_NEAR(got.g, want.g, 3) << where;
  EXPECT_NEAR(got.b, want.b, 3) << where;
}

constexpr Rgba kGreen{0, 1, 0, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};

// A small known scene: a green screen, a red square in the middle and a blue circle above it.
struct KnownScene : testing_support::Harness {
  std::unique_ptr<SdlRenderBackend> backend;
  std::unique_ptr<RenderSystem> render;

  explicit KnownScene(int width, int height, Vec2 logical = {kScreenWidth, kScreenHeight}) {
    auto made = SdlRenderBackend::CreateSoftware(width, height, logical);
    EXPECT_TRUE(made) << made.Error();
    backend = std::move(made.Value());
    backend->SetLetterboxColor(Rgba{0, 0, 0, 1});
    render = std::make_unique<RenderSystem>(*backend);
    render->SetClearColor(kGreen);
    render->Attach(engine);
    engine.CreateObject("square").AddComponent<Sprite>(
        Sprite::Settings{.size = {2, 2}, .color = kRed});
    SceneObject& top = engine.CreateObject("circle");
    top.GetTransform().SetPosition({0, 3, 0});
    top.AddComponent<Sprite>(
        Sprite::Settings{.texture = ShapeTexture(Shape::kCircle), .size = {2, 2}, .color = kBlue});
  }
};

TEST(SdlRenderBackend, DrawsTheKnownSceneWhereTheCameraPutsIt) {
  KnownScene s(72, 128);  // a tenth of the logical screen: 12.8 pixels a world unit
  s.Step();
  auto frame = ReadBackFrame(s.engine);
  ASSERT_TRUE(frame) << frame.Error();
  const Image& f = frame.Value();
  ASSERT_EQ(f.width, 72);
  ASSERT_EQ(f.height, 128);
  ASSERT_EQ(f.channels, 3);
  ExpectNear(PixelAt(f, 36, 64), {255, 0, 0}, "middle: the square");
  ExpectNear(PixelAt(f, 36, 64 - 38), {0, 0, 255}, "three units up: the circle's centre");
  ExpectNear(PixelAt(f, 5, 5), {0, 255, 0}, "a corner: the background");
  ExpectNear(PixelAt(f, 36 + 18, 64), {0, 255, 0}, "beside the square");
  // The circle's corners are transparent.
  ExpectNear(PixelAt(f, 36 - 12, 64 - 38 - 12), {0, 255, 0}, "outside the circle");
}

TEST(SdlRenderBackend, TheFrameReadBackIsTheLetterboxedScreenAtOutputSize) {
  KnownScene s(100, 128);  // wider than the screen: bars of 14 pixels on each side
  s.Step();
  auto frame = s.render->ReadFrame(3);
  ASSERT_TRUE(frame) << frame.Error();
  EXPECT_EQ(frame.Value().width, 72);
  EXPECT_EQ(frame.Value().height, 128);
  ExpectNear(PixelAt(frame.Value(), 1, 1), {0, 255, 0}, "the screen starts past the bar");
  ExpectNear(PixelAt(frame.Value(), 36, 64), {255, 0, 0}, "middle");
}

TEST(SdlRenderBackend, BesideTheScreenAWiderWindowShowsTheBackdropGoingOnAndNoWorld) {
  KnownScene s(144, 128);  // the screen 72 wide in the middle, 36 pixels either side
  s.backend->SetLetterboxColor(std::nullopt);
  EXPECT_NEAR(s.backend->VisibleArea().min.x, -360, 1e-3f);
  EXPECT_NEAR(s.backend->VisibleArea().max.x, 1080, 1e-3f);
  // A red square beyond the screen's right edge is not seen; a backdrop, yellow on its left
  // column and magenta on its right, goes on outwards from each edge.
  SceneObject& out = s.engine.CreateObject("out");
  out.GetTransform().SetPosition({4, 0, 0});
  out.AddComponent<Sprite>(Sprite::Settings{.size = {2, 2}, .color = kRed});
  s.engine.CreateObject("backdrop").AddComponent<Sprite>(Sprite::Settings{
      .texture = Texture::FromPixels(2, 1, {255, 255, 0, 255, 255, 0, 255, 255}),
      .size = {2.0f * kHalfViewWidth, 2.0f * kHalfViewHeight},
      .color = {1, 1, 1, 1},
      .sortingOrder = -5,
      .backdrop = true});
  s.Step();
  std::vector<std::uint8_t> pixels(144 * 128 * 3);
  ASSERT_EQ(SDL_RenderReadPixels(s.backend->Renderer(), nullptr, SDL_PIXELFORMAT_RGB24,
                                 pixels.data(), 144 * 3),
            0);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * 144 + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  ExpectNear(at(2, 64), {255, 255, 0}, "far left: the backdrop's left edge");
  ExpectNear(at(141, 64), {255, 0, 255}, "far right: its right edge");
  ExpectNear(at(36 + 72 + 14, 64), {255, 0, 255}, "where the red square would be");
  ExpectNear(at(72, 64), {255, 0, 0}, "the middle: the screen's own square");
}

TEST(SdlRenderBackend, RendersOffscreenAtAnySizeAndTheResultEncodesAsPng) {
  KnownScene s(72, 128);
  s.Step();
  auto shot = RenderOffscreen(s.engine, 90, 160);  // 16 pixels a unit
  ASSERT_TRUE(shot) << shot.Error();
  const Image& img = shot.Value();
  ASSERT_EQ(img.channels, 4);
  EXPECT_EQ(img.At(45, 80)[0], 255);
  EXPECT_EQ(img.At(45, 80)[3], 255);
  EXPECT_EQ(img.At(45, 80 - 48)[2], 255);

  auto png = EncodeImagePng(img);
  ASSERT_TRUE(png) << png.Error();
  auto decoded = DecodePng(png.Value(), 4);
  ASSERT_TRUE(decoded) << decoded.Error();
  EXPECT_EQ(decoded.Value().width, 90);
  EXPECT_EQ(decoded.Value().height, 160);
  EXPECT_EQ(decoded.Value().pixels[(80 * 90 + 45) * 4 + 0], 255);

  // The window's frame is drawn as before afterwards.
  s.Step();
  auto frame = s.render->ReadFrame(3);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame.Value().width, 72);
  ExpectNear(PixelAt(frame.Value(), 36, 64), {255, 0, 0}, "middle after the off-screen pass");
}

// A picture turned by a quarter lands upright on the screen's axes; the software renderer must
// still draw it turned, not mirrored.
TEST(SdlRenderBackend, APictureTurnedAQuarterIsDrawnTurned) {
  // Four quarters of four colours: red top left, green top right, blue bottom left, white.
  const Rgb colours[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Rgb& c = colours[y / 4][x / 4];
      px.insert(px.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
    }
  }
  const TexturePtr quarters = Texture::FromPixels(8, 8, std::move(px));
  auto made = SdlRenderBackend::CreateSoftware(64, 64, {64, 64});
  ASSERT_TRUE(made) << made.Error();
  SdlRenderBackend& backend = *made.Value();
  // A 32-pixel square, counter-clockwise (y up) from any of its corners, as a sprite's quad is
  // given, with the texture's corners turned on by 0 to 3 places, split along either diagonal.
  const Vec2 at[4] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const auto& indices : {std::array<int, 6>{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}}) {
  for (int first = 0; first < 4; ++first) {
    for (int turn = 0; turn < 4; ++turn) {
      Vertex v[4];
      for (int k = 0; k < 4; ++k) {
        v[k] = {at[(first + k) % 4], {1, 1, 1, 1}, uv[(first + k + turn) % 4]};
      }
      backend.Clear({0, 0, 0, 1});
      backend.DrawTriangles(quarters.get(), v, std::span<const int>(indices));
      auto frame = backend.ReadPixels(3);
      ASSERT_TRUE(frame) << frame.Error();
      // Each quarter of the square shows the texture's quarter that its corner carries.
      for (const Vertex& corner : v) {
        const Vec2 inside = (corner.position * 3.0f + Vec2{32, 32}) * 0.25f;  // towards the middle
        const std::string where = "from corner " + std::to_string(first) + ", " +
                                  std::to_string(turn) + " turns";
        ExpectNear(PixelAt(frame.Value(), static_cast<int>(inside.x),
                           63 - static_cast<int>(inside.y)),
                   colours[corner.uv.y > 0.5f ? 1 : 0][corner.uv.x > 0.5f ? 1 : 0], where.c_str());
      }
    }
  }
  }
}

TEST(SdlRenderBackend, ChangedPixelsAreUploadedAgainAndDeadTexturesLetGo) {
  KnownScene s(72, 128);
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  TexturePtr texture = Texture::FromPixels(4, 4, white);
  SceneObject& o = s.engine.CreateObject("textured");
  o.GetTransform().SetPosition({0, -3, 0});
  auto& sprite = o.AddComponent<Sprite>(Sprite::Settings{.texture = texture, .size = {2, 2}});
  s.Step();
  ExpectNear(PixelAt(s.render->ReadFrame().Value(), 36, 64 + 38), {255, 255, 255}, "white texture");

  std::vector<std::uint8_t> yellow(4 * 4 * 4, 255);
  for (size_t i = 2; i < yellow.size(); i += 4) yellow[i] = 0;
  texture->SetPixels(4, 4, yellow);
  s.Step();
  ExpectNear(PixelAt(s.render->ReadFrame().Value(), 36, 64 + 38), {255, 255, 0}, "new pixels");

  sprite.SetTexture(nullptr);
  texture.reset();
  // Fresh textures by the dozen: the dead ones' copies are dropped as new ones arrive.
  for (int i = 0; i < 200; ++i) {
    sprite.SetTexture(Texture::FromPixels(4, 4, white));
    s.Step();
  }
  EXPECT_LT(s.backend->UploadedTextureCount(), 100u);
}

TEST(SdlRenderBackend, WithoutALogicalSizeTheTargetIsTheWholeOutput) {
  KnownScene s(200, 160, {0, 0});  // 16 pixels a unit, the view as wide as the output
  EXPECT_EQ(s.backend->TargetSize(), (Vec2{200, 160}));
  s.Step();
  auto frame = s.render->ReadFrame(3);
  ASSERT_TRUE(frame) << frame.Error();
  EXPECT_EQ(frame.Value().width, 200);
  ExpectNear(PixelAt(frame.Value(), 100, 80), {255, 0, 0}, "middle");
  ExpectNear(PixelAt(frame.Value(), 100 + 20, 80), {0, 255, 0}, "beside the square");
  ExpectNear(PixelAt(frame.Value(), 2, 2), {0, 255, 0}, "no bars");
}

TEST(SdlRenderBackend, RefusesBadSizes) {
  EXPECT_FALSE(SdlRenderBackend::CreateSoftware(0, 10));
  KnownScene s(72, 128);
  EXPECT_FALSE(s.backend->ReadPixels(2));
}

}  // namespace

// A tool shows the scene inside its own interface: a render texture keeps the picture after the
// pass, drawn through a camera of the tool's own, and leaves the main camera alone.
TEST(SdlRenderBackend, ARenderTextureKeepsThePictureOfACameraOfItsOwn) {
  KnownScene s(72, 128);
  auto texture = s.backend->CreateRenderTexture(40, 40);
  ASSERT_TRUE(texture) << texture.Error();
  ASSERT_NE(SdlRenderBackend::NativeTexture(*texture.Value()), nullptr);
  const Camera before = Camera::Main(s.engine);
  Camera closeUp;
  closeUp.center = {0.0f, 3.0f};  // on the blue circle, 2 units across the whole texture
  closeUp.orthographicSize = 1.0f;
  ASSERT_TRUE(s.render->RenderToTexture(s.engine, closeUp, *texture.Value()));
  EXPECT_EQ(Camera::Main(s.engine).center, before.center);

  // Read the kept texture back by pointing the renderer at it again.
  SDL_Renderer* r = s.backend->Renderer();
  ASSERT_EQ(SDL_SetRenderTarget(r, SdlRenderBackend::NativeTexture(*texture.Value())), 0);
  std::uint8_t centre[4] = {}, corner[4] = {};
  SDL_Rect middle{20, 20, 1, 1}, edge{1, 1, 1, 1};
  SDL_RenderReadPixels(r, &middle, SDL_PIXELFORMAT_RGBA32, centre, 4);
  SDL_RenderReadPixels(r, &edge, SDL_PIXELFORMAT_RGBA32, corner, 4);
  SDL_SetRenderTarget(r, nullptr);
  ExpectNear({centre[0], centre[1], centre[2]}, {0, 0, 255}, "the circle fills the middle");
  ExpectNear({corner[0], corner[1], corner[2]}, {0, 255, 0}, "its round edge leaves the corner");

  // Other backends keep no textures and say so.
  RecordingBackend recording;
  EXPECT_FALSE(recording.CreateRenderTexture(4, 4));
}

TEST(SdlRenderBackend, AToolCanTurnTheFramePassOff) {
  KnownScene s(72, 128);
  s.render->SetDrawsFrame(false);
  s.Step();
  EXPECT_EQ(s.render->DrawnLastPass(), 0u);
  s.render->SetDrawsFrame(true);
  s.Step();
  EXPECT_EQ(s.render->DrawnLastPass(), 2u);
}

namespace {

// A window's picture after it is shown is anything at all: a kept frame must not rely on it.
void Scribble(SdlRenderBackend& backend) {
  SDL_SetRenderDrawColor(backend.Renderer(), 255, 255, 255, 255);
  SDL_RenderClear(backend.Renderer());
}

TEST(SdlRenderBackend, AKeptFrameIsDrawnAgainOnlyWhenItsPictureChanges) {
  KnownScene s(100, 128);  // with bars
  s.backend->SetKeepsFrames(true);
  std::vector<std::uint8_t> white(4 * 4 * 4, 255), yellow = white;
  for (size_t i = 2; i < yellow.size(); i += 4) yellow[i] = 0;
  TexturePtr texture = Texture::FromPixels(4, 4, white);
  SceneObject& o = s.engine.CreateObject("textured");
  o.GetTransform().SetPosition({0, -3, 0});
  auto& sprite = o.AddComponent<Sprite>(Sprite::Settings{.texture = texture, .size = {2, 2}});
  auto shown = [&] {
    s.Step();
    return s.backend->FinishFrame();
  };
  EXPECT_TRUE(shown()) << "the first frame";
  EXPECT_FALSE(shown()) << "standing still";

  struct Change {
    const char* name;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a sprite moved a little",
       [&] {
         o.GetTransform().SetPosition({0.01f, -3, 0});
       }},
      {"a texture's pixels changed", [&] { texture->SetPixels(4, 4, yellow); }},
      {"a sprite hidden", [&] { sprite.SetVisible(false); }},
      {"the background's colour changed", [&] { s.render->SetClearColor(kBlue); }},
      {"the bars' colour changed",
       [&] {
         s.backend->SetLetterboxColor(Rgba{1, 1, 1, 1});
       }},
      {"the window lost its picture", [&] { s.backend->ForgetShownFrame(); }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_TRUE(shown()) << c.name;
    EXPECT_FALSE(shown()) << c.name << ", then standing still";
  }
  // Turned off, every frame is drawn and shown.
  s.backend->SetKeepsFrames(false);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(shown());
}

TEST(SdlRenderBackend, AKeptFrameIsDrawnForAReadBackOrAnOffscreenPass) {
  KnownScene s(72, 128);
  s.backend->SetKeepsFrames(true);
  s.Step();
  ASSERT_TRUE(s.backend->FinishFrame());

  // The same picture, read back at the end of the frame (a share's screenshot).
  Scribble(*s.backend);
  s.Step();
  auto frame = s.render->ReadFrame();
  ASSERT_TRUE(frame) << frame.Error();
  ExpectNear(PixelAt(frame.Value(), 36, 64), {255, 0, 0}, "read back: the square");
  ExpectNear(PixelAt(frame.Value(), 5, 5), {0, 255, 0}, "read back: the background");
  EXPECT_TRUE(s.backend->FinishFrame()) << "drawn for the read-back, so shown";

  // The same picture again, with an off-screen pass in the frame.
  Scribble(*s.backend);
  s.Step();
  auto offscreen = s.render->RenderOffscreen(s.engine, 36, 64);
  ASSERT_TRUE(offscreen) << offscreen.Error();
  ExpectNear(PixelAt(offscreen.Value(), 18, 32), {255, 0, 0}, "off screen: the square");
  frame = s.render->ReadFrame();
  ASSERT_TRUE(frame) << frame.Error();
  ExpectNear(PixelAt(frame.Value(), 5, 5), {0, 255, 0}, "the window after the pass");
  EXPECT_TRUE(s.backend->FinishFrame());
  Scribble(*s.backend);
  s.Step();
  EXPECT_FALSE(s.backend->FinishFrame()) << "standing still";
}

}  // namespace
