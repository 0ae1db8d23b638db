// The interface drawn for real on SDL's software renderer: images, fills and texts.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/recording_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/font.h"
#include "platform/ui/font_files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// Renders small scenes and checks the outcome as pixels, vertices, redraw counts or drawn sizes.
// Screen joins the harness's engine to a software backend, a RenderSystem and a UiSystem, and its
// Frame steps the engine once before reading the picture back, so whatever a test set up
// beforehand is in the image. Tests that need the output scale or the geometry rather than pixels
// use a RecordingBackend instead. The tests of finding, keeping and warming fonts call those
// functions directly, with no engine at all.
struct Screen : testing_support::Harness {
  // Members are destroyed in reverse order, so ui goes before render, and render before the
  // backend it was built on. The engine sits in the base class and outlives all three.
  std::unique_ptr<SdlRenderBackend> backend;
  std::unique_ptr<RenderSystem> render;
  UiSystem ui;

  Screen() {
    auto made = SdlRenderBackend::CreateSoftware(180, 320);  // a quarter of the screen
    EXPECT_TRUE(made) << made.Error();
    backend = std::move(made.Value());
    render = std::make_unique<RenderSystem>(*backend);
    render->Attach(engine);
    ui.Attach(engine, render.get());
  }
  SceneObject& AddRect(UiRect::Settings r) {
    SceneObject& o = engine.CreateObject("rect");
    o.AddComponent<UiRect>(r);
    return o;
  }
  Image Frame() {
    Step();
    auto f = render->ReadFrame(3);
    EXPECT_TRUE(f) << f.Error();
    return f.Value();
  }
};

// Whether the pixel at a point of the screen (logical pixels, y up) is lit.
bool Lit(const Image& f, Vec2 logical) {
  // The image is a quarter of the logical size and its rows run downwards, so y is flipped before
  // dividing: the screen's centre (360, 640) becomes pixel (90, 160).
  int x = static_cast<int>(logical.x / 4), y = static_cast<int>((1280 - logical.y) / 4);
  const std::uint8_t* p = f.At(x, y);
  // The three channels add up to 765 at most, so white passes while the dark ground and faint edge
  // pixels do not.
  return p[0] + p[1] + p[2] > 300;
}

TEST(UiDraw, FillsShowTheirShareOfTheImage) {
  struct Case {
    const char* name;
    UiImage::FillMethod method;
    float amount;
    bool reversed;
    std::vector<std::pair<Vec2, bool>> probes;  // offsets from the centre of a 400 x 400 rect
  };
  // The rect reaches 200 either way from its centre, so a horizontal fill of 0.25 from the right
  // lights offsets 100 to 200: the probe at 150 is lit and the one at 50 dark. Radial cases probe
  // one point in each quadrant; with y up, {100, 100} is the top right, the first quarter reached
  // clockwise. The first case sets an amount of 0.2 to show that it is ignored without a fill
  // method.
  const Case cases[] = {
      {"no fill shows all",
       UiImage::FillMethod::kNone,
       0.2f,
       false,
       {{{-150, 0}, true}, {{150, 0}, true}}},
      {"horizontal half",
       UiImage::FillMethod::kHorizontal,
       0.5f,
       false,
       {{{-150, 0}, true}, {{-20, 150}, true}, {{20, 0}, false}, {{150, 0}, false}}},
      {"horizontal from the right",
       UiImage::FillMethod::kHorizontal,
       0.25f,
       true,
       {{{150, 0}, true}, {{50, 0}, false}, {{-150, 0}, false}}},
      {"vertical a quarter",
       UiImage::FillMethod::kVertical,
       0.25f,
       false,
       {{{0, -150}, true}, {{0, -50}, false}, {{0, 150}, false}}},
      {"radial a quarter, clockwise from the top",
       UiImage::FillMethod::kRadial,
       0.25f,
       false,
       {{{100, 100}, true}, {{-100, 100}, false}, {{100, -100}, false}, {{-100, -100}, false}}},
      {"radial three quarters",
       UiImage::FillMethod::kRadial,
       0.75f,
       false,
       {{{100, 100}, true}, {{100, -100}, true}, {{-100, -100}, true}, {{-100, 100}, false}}},
      {"radial anticlockwise",
       UiImage::FillMethod::kRadial,
       0.25f,
       true,
       {{{-100, 100}, true}, {{100, 100}, false}}},
      {"empty", UiImage::FillMethod::kRadial, 0.0f, false, {{{100, 100}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, or rects of earlier cases would still be drawn at the same place
    // and light the probes.
    Screen s;
    s.AddRect({.size = {400, 400}})
        .AddComponent<UiImage>(UiImage::Settings{.color = {1, 1, 1, 1},
                                                 .fillMethod = c.method,
                                                 .fillAmount = c.amount,
                                                 .fillReversed = c.reversed});
    Image f = s.Frame();
    for (const auto& [offset, lit] : c.probes) {
      // {360, 640} is the middle of the screen, where a rect with default anchors is centred.
      EXPECT_EQ(Lit(f, Vec2{360, 640} + offset), lit) << "at " << offset.x << ", " << offset.y;
    }
  }
}

TEST(UiDraw, TheInterfaceIsDrawnOverTheWorldInHierarchyOrder) {
  Screen s;
  SceneObject& back = s.AddRect({.size = {400, 400}});
  back.AddComponent<UiImage>(UiImage::Settings{.color = {1, 0, 0, 1}});
  // The child has the same centre as its parent, so the middle pixel tells which of the two was
  // drawn last.
  SceneObject& front = back.CreateChild("front");
  front.AddComponent<UiRect>(UiRect::Settings{.size = {100, 100}});
  front.AddComponent<UiImage>(UiImage::Settings{.color = {0, 0, 1, 1}});
  Image f = s.Frame();
  const std::uint8_t* centre = f.At(90, 160);
  EXPECT_EQ(centre[2], 255);
  EXPECT_EQ(centre[0], 0);
  // 40 image pixels are 160 logical ones: beyond the child's half width of 50 but within the
  // parent's 200, so only the red shows here.
  const std::uint8_t* side = f.At(90 - 40, 160);
  EXPECT_EQ(side[0], 255);
}

TEST(UiDraw, TheInterfaceFontIsFoundThroughFontconfig) {
  auto font = FindInterfaceFont();
  ASSERT_TRUE(font) << font.Error();
  EXPECT_TRUE(std::filesystem::is_regular_file(font.Value())) << font.Value();
}

TEST(UiDraw, TextIsDrawnInItsRectAndRedrawnOnlyWhenItOrItsSizeChanges) {
  Screen s;
  SceneObject& o = s.AddRect({.size = {600, 200}});
  auto& text = o.AddComponent<UiText>(
      UiText::Settings{.text = "Number Of Moves: 3", .fontSize = 60, .color = {1, 1, 1, 1}});
  Image f = s.Frame();
  // Something is lit along the middle of the rect, nothing far above it.
  int lit = 0, above = 0;
  for (int x = 0; x < 180; ++x) {
    // The rect spans 540 to 740 in y, which is rows 135 to 185. Row 160 runs through its middle;
    // row 100 is at y 880, well clear of its top.
    if (f.At(x, 160)[0] > 128) ++lit;
    if (f.At(x, 100)[0] > 128) ++above;
  }
  EXPECT_GT(lit, 10);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(text.RedrawCount(), 1);

  // Frames without a change and a change of colour must both leave the count at 1: a new colour
  // has to reach the screen without the glyphs being drawn again.
  s.Step(3);
  text.SetColor({1, 0, 0, 1});
  s.Step();
  EXPECT_EQ(text.RedrawCount(), 1);
  text.SetText("Number Of Moves: 2");
  // Two steps, so that a text redrawn on every frame after a change would count 3 and fail.
  s.Step(2);
  EXPECT_EQ(text.RedrawCount(), 2);
  text.SetFontSize(30);
  s.Step();
  EXPECT_EQ(text.RedrawCount(), 3);
}

TEST(UiDraw, TextIsDrawnAtTheSizeItTakesOnTheOutput) {
  testing_support::Harness h;
  RecordingBackend backend({720, 1280}, 0.5f);  // a window half the screen's size
  RenderSystem render(backend);
  render.Attach(h.engine);
  UiSystem ui;
  ui.Attach(h.engine, &render);
  SceneObject& o = h.engine.CreateObject("t");
  o.AddComponent<UiRect>(UiRect::Settings{.size = {600, 200}});
  o.AddComponent<UiText>(UiText::Settings{.text = "Level", .fontSize = 80});
  h.Step();
  // Checked with ASSERT because the texture and vertices read below belong to this one draw.
  ASSERT_EQ(backend.Draws().size(), 1u);
  const Texture* drawn = backend.Draws()[0].texture;
  ASSERT_NE(drawn, nullptr);
  // Drawn at 40 pixels, shown 80 reference pixels high.
  EXPECT_LT(drawn->Height(), 60);
  const auto& v = backend.Vertices();
  // Vertices 0 and 3 lie on opposite horizontal edges of the text's quad. Its height is in
  // reference pixels, so at scale 0.5 it is twice the texture's.
  EXPECT_NEAR(v[3].position.y - v[0].position.y, drawn->Height() * 2.0f, 1.0f);
}

TEST(UiDraw, TheFontFilesFoundAreKeptForTheNextStartWhileTheyAreThere) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "bantovelle-fonts-XXXXXX").string();
  // mkdtemp writes the folder's name over the X's in place, which is why the pattern is a
  // modifiable string and not a path.
  const fs::path folder = mkdtemp(pattern.data());
  const fs::path file = folder / "fonts.txt";
  auto font = FindInterfaceFont();
  ASSERT_TRUE(font) << font.Error();
  // The lists name a font that really exists, since a file naming a missing one is refused below.
  // The sizes include a negative one, which must come back with its sign.
  detail::FontFiles found{.plain = {font.Value()}, .bold = {font.Value()}, .firstSizes = {-59, 19}};
  ASSERT_TRUE(detail::KeepFontFiles(file, found));
  auto kept = detail::KeptFontFiles(file);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->plain, found.plain);
  EXPECT_EQ(kept->bold, found.bold);
  EXPECT_EQ(kept->firstSizes, found.firstSizes);

  // Anything else means a new search.
  const struct {
    const char* what;
    // Each text spoils one thing only; where a plain font is named besides the fault, it is a real
    // one, so the refusal can only come from the line under test.
    std::string text;
  } unusable[] = {
      {"a font gone since", "plain\t" + (folder / "gone.ttf").string() + "\n"},
      {"no plain font", "bold\t" + font.Value() + "\n"},
      {"a size out of range", "plain\t" + font.Value() + "\nsize\t5000\n"},
      {"a size that is no number", "plain\t" + font.Value() + "\nsize\t12px\n"},
      {"not ours", "{\"fonts\": 1}\n"},
      {"empty", ""},
  };
  for (const auto& u : unusable) {
    SCOPED_TRACE(u.what);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read back. Truncating drops the previous case's content.
    std::ofstream(file, std::ios::trunc) << u.text;
    EXPECT_FALSE(detail::KeptFontFiles(file));
  }
  // A file that does not exist gives no result either, just like an unusable one.
  EXPECT_FALSE(detail::KeptFontFiles(folder / "none.txt"));
  fs::remove_all(folder);
}

TEST(UiDraw, AFontWarmedAheadDrawsTheSamePixels) {
  // Warming opens the font at a size and caches glyphs: what is drawn after must not change.
  CloseFonts();
  auto cold = DrawText("Moves 3 · Level 12", 37, TextAlign::kCenter, true);
  ASSERT_TRUE(cold) << cold.Error();
  CloseFonts();
  // These are exactly the distinct characters of the text drawn, the space and the dot included,
  // so every glyph it needs has been warmed. Size and boldness match the drawing call as well.
  WarmFont(37, true, " 123LMelosv·");
  WarmFont(37, true, "");  // nothing to warm: nothing happens
  auto warm = DrawText("Moves 3 · Level 12", 37, TextAlign::kCenter, true);
  ASSERT_TRUE(warm) << warm.Error();
  // The sizes are compared first, so a failure shows whether the layout moved or only the pixels
  // differ.
  EXPECT_EQ(warm.Value().width, cold.Value().width);
  EXPECT_EQ(warm.Value().height, cold.Value().height);
  EXPECT_TRUE(warm.Value().rgba == cold.Value().rgba);
}

TEST(UiDraw, AnEmptyTextDrawsNothing) {
  Screen s;
  auto& text = s.AddRect({}).AddComponent<UiText>(UiText::Settings{.text = ""});
  s.Frame();
  // The frame has run, yet an empty text must not cost even one redraw.
  EXPECT_EQ(text.RedrawCount(), 0);
}

}  // namespace

TEST(UiDraw, LargerTextGrowsWithinItsRectBreakingLinesOrShrinkingAsItMust) {
  testing_support::Harness h;
  RecordingBackend backend({720, 1280}, 1.0f);
  RenderSystem render(backend);
  render.Attach(h.engine);
  UiSystem ui;
  ui.Attach(h.engine, &render);
  // The text also serves as the object's name. Every text starts at font size 40, so a scale of
  // 1.25 asks for 50.
  auto add = [&](const char* text, Vec2 room, bool keepsSize = false) -> UiText& {
    SceneObject& o = h.engine.CreateObject(text);
    o.AddComponent<UiRect>(UiRect::Settings{.size = room});
    return o.AddComponent<UiText>(
        UiText::Settings{.text = text, .fontSize = 40, .keepsSize = keepsSize});
  };
  UiText& roomy = add("Resume", {600, 100});
  UiText& wraps = add("Watch a video to keep playing", {400, 120});
  // A single word offers no place to break, and at 50 it does not fit this room, so it must fall
  // back to 40.
  UiText& tight = add("Bantovelle", {200, 50});
  UiText& advert = add("Sample advert", {600, 100}, true);
  Ui::Of(h.engine).SetTextScale(1.25f);
  h.Step();
  struct Case {
    const char* name;
    const UiText& text;
    float size;
  } cases[] = {{"roomy: a quarter larger", roomy, 50.0f},
               {"too wide: a quarter larger, on two lines", wraps, 50.0f},
               {"no room: its own size", tight, 40.0f},
               {"an advert's: its own size", advert, 40.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.text.DrawnFontSize(), c.size) << c.name;
  // The half pixel allows for rounding. Two lines at size 50 are more than 100 high, which a
  // single line would not reach.
  EXPECT_LE(wraps.DrawnMax().x - wraps.DrawnMin().x, 400.5f);
  EXPECT_GT(wraps.DrawnMax().y - wraps.DrawnMin().y, 100.0f) << "two lines";

  // Nothing about the texts themselves changes here: the new scale alone has to bring back their
  // size and undo the line break.
  Ui::Of(h.engine).SetTextScale(1.0f);
  h.Step();
  EXPECT_FLOAT_EQ(roomy.DrawnFontSize(), 40.0f);
  EXPECT_LT(wraps.DrawnMax().y - wraps.DrawnMin().y, 60.0f) << "back on one line";
  // A text that is to keep within its rect breaks its lines at its own size too.
  wraps.SetWrap(true);
  // Wrapping is now asked for outright, so the break must come at scale 1 without any enlargement.
  wraps.SetText("Watch a video to keep on playing");
  h.Step();
  EXPECT_FLOAT_EQ(wraps.DrawnFontSize(), 40.0f);
  EXPECT_LE(wraps.DrawnMax().x - wraps.DrawnMin().x, 400.5f);
  EXPECT_GT(wraps.DrawnMax().y - wraps.DrawnMin().y, 80.0f) << "two lines";
}
