// The window app on SDL's dummy video driver: a real window and renderer, no display. Input is
// pushed as SDL events, as the system would send them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/app/render_demo.h"
#include "platform/app/sdl_app.h"
#include "platform/audio/audio.h"
#include "platform/image/frame_capture.h"
#include "platform/input/back_key.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

using namespace platform;

namespace {

struct Recorded {
  PointerEvent event;
  std::uint64_t frame;
};

class SdlAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  void Open(int width = 405, int height = 720) {
    BuildRenderDemo(engine);
    auto opened =
        SdlApp::Open(engine, {.width = width,
                              .height = height,
                              .background = {0.2f, 0.4f, 0.6f, 1},
                              .onPointerEvent = [this](const PointerEvent& e, std::uint64_t frame) {
                                recorded.push_back({e, frame});
                              },
                              .onQuit = [this] { ++quits; }});
    ASSERT_TRUE(opened) << opened.Error();
    app = std::move(opened.Value());
  }
  // The demo's button, in window pixels.
  Vec2 ButtonInWindow() {
    for (UiRect* r : engine.FindComponents<UiRect>()) {
      if (r->Object().Name() == "Button")
        return LogicalToWindow(r->Placement().Center(), WindowSize());
    }
    ADD_FAILURE() << "the demo has no button";
    return {};
  }
  Vec2 WindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(app->Window(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  std::string Title() { return engine.FindComponents<UiText>().front()->Text(); }

  void Mouse(Uint32 type, Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(app->Window());
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
  }
  void Finger(Uint32 type, Vec2 at, SDL_FingerID finger = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.windowID = SDL_GetWindowID(app->Window());
    Vec2 size = WindowSize();
    e.tfinger.x = at.x / size.x;  // SDL's touch positions run 0..1 across the window
    e.tfinger.y = at.y / size.y;
    SDL_PushEvent(&e);
  }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

  Engine engine;
  std::unique_ptr<SdlApp> app;
  std::vector<Recorded> recorded;
  int quits = 0;  // what the window's event log writes as "quit"
};

TEST_F(SdlAppTest, OpensAPortraitWindowAndDrawsTheScreenIntoIt) {
  Open();
  EXPECT_EQ(WindowSize(), (Vec2{405, 720}));
  EXPECT_FALSE(app->Backend().RendererName().empty());
  ASSERT_TRUE(app->RunFrame(1.0f / 60.0f));
  EXPECT_EQ(app->FrameCount(), 1u);
  auto frame = ReadBackFrame(engine);
  ASSERT_TRUE(frame) << frame.Error();
  EXPECT_EQ(frame.Value().width, 405);
  EXPECT_EQ(frame.Value().height, 720);
  // A corner shows the background colour.
  const std::uint8_t* corner = frame.Value().At(2, 700);
  EXPECT_NEAR(corner[0], 51, 2);
  EXPECT_NEAR(corner[1], 102, 2);
  EXPECT_NEAR(corner[2], 153, 2);
}

TEST_F(SdlAppTest, AMouseClickOnTheButtonClicksIt) {
  Open();
  app->RunFrame(1.0f / 60.0f);
  Vec2 at = ButtonInWindow();
  Mouse(SDL_MOUSEBUTTONDOWN, at);
  app->RunFrame(1.0f / 60.0f);
  Mouse(SDL_MOUSEBUTTONUP, at);
  app->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(Title(), "Pressed 1 time");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].event.kind, PointerEvent::Kind::kDown);
  EXPECT_EQ(recorded[0].frame, 1u);
  EXPECT_EQ(recorded[1].event.kind, PointerEvent::Kind::kUp);
  EXPECT_EQ(recorded[1].frame, 2u);
  // In logical pixels, y up: the button is 150 above the bottom, in the middle.
  EXPECT_NEAR(recorded[0].event.position.x, 360, 2);
  EXPECT_NEAR(recorded[0].event.position.y, 150, 2);
}

TEST_F(SdlAppTest, ATouchCountsOnceAndLandsRightInALetterboxedWindow) {
  Open(1000, 1000);
  app->RunFrame(1.0f / 60.0f);
  // Off the button's centre, so that the bars' offset shows if it is taken off twice.
  Vec2 at = LogicalToWindow({480, 170}, WindowSize());
  Finger(SDL_FINGERDOWN, at);
  Mouse(SDL_MOUSEBUTTONDOWN, at, SDL_TOUCH_MOUSEID);  // what SDL makes up from the touch
  app->RunFrame(1.0f / 60.0f);
  Finger(SDL_FINGERDOWN, {10, 10}, 2);  // a second finger is not the pointer
  Finger(SDL_FINGERUP, {10, 10}, 2);
  Finger(SDL_FINGERUP, at);
  Mouse(SDL_MOUSEBUTTONUP, at, SDL_TOUCH_MOUSEID);
  app->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(Title(), "Pressed 1 time");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].event.kind, PointerEvent::Kind::kDown);
  EXPECT_EQ(recorded[1].event.kind, PointerEvent::Kind::kUp);
  EXPECT_NEAR(recorded[0].event.position.x, 480, 2);
  EXPECT_NEAR(recorded[0].event.position.y, 170, 2);
}

TEST_F(SdlAppTest, AWindowOfAnotherShapeIsFilledAndPressesBesideTheScreenComeOutBeyondIt) {
  Open(1000, 500);  // screen 281 x 500 in the middle, scale 0.390625, 359 pixels either side
  app->RunFrame(1.0f / 60.0f);
  const VisibleScreen& seen = VisibleScreen::Of(engine);
  EXPECT_NEAR(seen.visible.min.x, -359 / 0.390625f, 0.01f);
  EXPECT_NEAR(seen.visible.max.x, (1000 - 359) / 0.390625f, 0.01f);
  EXPECT_NEAR(seen.visible.min.y, 0, 0.01f);
  EXPECT_NEAR(seen.visible.max.y, 1280, 0.01f);
  EXPECT_EQ(seen.safe, seen.visible);

  // The whole window shows the background: no bars.
  std::vector<std::uint8_t> pixels(1000 * 500 * 3);
  ASSERT_EQ(SDL_RenderReadPixels(app->Backend().Renderer(), nullptr, SDL_PIXELFORMAT_RGB24,
                                 pixels.data(), 1000 * 3),
            0)
      << SDL_GetError();
  for (Vec2 at : {Vec2{2, 2}, Vec2{997, 497}, Vec2{100, 250}}) {
    const std::uint8_t* p = &pixels[(static_cast<size_t>(at.y) * 1000 + at.x) * 3];
    EXPECT_NEAR(p[0], 51, 2) << at.x << "," << at.y;
    EXPECT_NEAR(p[2], 153, 2) << at.x << "," << at.y;
  }
  // The frame read back is still the screen itself.
  auto frame = ReadBackFrame(engine);
  ASSERT_TRUE(frame) << frame.Error();
  EXPECT_EQ(frame.Value().width, 281);
  EXPECT_EQ(frame.Value().height, 500);

  // Inside the screen, in whole logical pixels as ever; beside it, beyond its edges.
  Mouse(SDL_MOUSEBUTTONDOWN, {500, 100});
  Mouse(SDL_MOUSEBUTTONUP, {500, 100});
  Finger(SDL_FINGERDOWN, {20, 400});
  Finger(SDL_FINGERUP, {990, 10});
  app->RunFrame(1.0f / 60.0f);
  ASSERT_EQ(recorded.size(), 4u);
  EXPECT_EQ(recorded[0].event.position, (Vec2{360, 1280 - 256}));
  // A finger, as SDL had it, across the screen's 281 pixels.
  EXPECT_NEAR(recorded[2].event.position.x, (20 - 359) / 281.0f * 720, 0.01f);
  EXPECT_NEAR(recorded[2].event.position.y, 1280 * (1 - 400 / 500.0f), 0.01f);
  EXPECT_GT(recorded[3].event.position.x, 720 + 600);
}

TEST_F(SdlAppTest, MovesWhileHeldReachTheEngineOncePerFrame) {
  Open();
  Mouse(SDL_MOUSEBUTTONDOWN, {100, 100});
  for (int i = 0; i < 5; ++i) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(app->Window());
    e.motion.x = 100 + 10 * i;
    e.motion.y = 100;
    SDL_PushEvent(&e);
  }
  app->RunFrame(1.0f / 60.0f);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1].event.kind, PointerEvent::Kind::kMove);
  EXPECT_TRUE(engine.Pointer().held);
  // Losing the window while held lets go where the pointer was.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  lost.window.windowID = SDL_GetWindowID(app->Window());
  SDL_PushEvent(&lost);
  app->RunFrame(1.0f / 60.0f);
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[2].event.kind, PointerEvent::Kind::kUp);
  EXPECT_FALSE(engine.Pointer().held);
}

TEST_F(SdlAppTest, ClosesOnQuitAndOnAnEscapeTheGameLeaves) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;

  // Nothing takes the back key: the frame runs, then the window closes.
  Open();
  ASSERT_TRUE(app->RunFrame(1.0f / 60.0f));
  SDL_PushEvent(&key);
  EXPECT_TRUE(app->RunFrame(1.0f / 60.0f));
  EXPECT_TRUE(app->IsClosing());
  EXPECT_FALSE(app->RunFrame(1.0f / 60.0f));
  EXPECT_EQ(app->FrameCount(), 2u);
  EXPECT_EQ(quits, 1);
  app.reset();
  quits = 0;

  // A game that takes it stays open, until it asks to quit.
  struct Taker : Component {
    bool quit = false;
    void OnFrame() override {
      if (BackKey::Of(GetEngine()).TakePress() && quit) BackKey::Of(GetEngine()).RequestQuit();
    }
  };
  Open();
  auto& taker = engine.CreateObject("Taker").AddComponent<Taker>();
  SDL_PushEvent(&key);
  EXPECT_TRUE(app->RunFrame(1.0f / 60.0f));
  EXPECT_FALSE(app->IsClosing());
  EXPECT_EQ(quits, 0);
  taker.quit = true;
  SDL_PushEvent(&key);
  EXPECT_TRUE(app->RunFrame(1.0f / 60.0f));
  EXPECT_TRUE(app->IsClosing());
  EXPECT_EQ(quits, 1) << "the game's own end of the run is told once";
  app.reset();

  Open();
  Push(SDL_QUIT);
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->FrameCount(), 0u);
}

// Counts the suspensions the app asks of its sound.
class SuspensionRecorder final : public AudioBackend {
 public:
  void Apply(const AudioSource&, AudioCall, const AudioClipPtr&) override {}
  bool IsSounding(const AudioSource&) const override { return false; }
  void SetSuspended(bool on) override { calls.push_back(on); }
  std::string_view Name() const override { return "suspensions"; }
  std::vector<bool> calls;
};

TEST_F(SdlAppTest, AHiddenWindowWaitsWithoutStepsOrSoundAndGoesOnWhereItWas) {
  auto audio = std::make_shared<SuspensionRecorder>();
  Audio::Install(engine, audio);
  BuildRenderDemo(engine);
  auto opened = SdlApp::Open(engine, {.frameLimit = 3});
  ASSERT_TRUE(opened) << opened.Error();
  app = std::move(opened.Value());
  const Uint32 window = SDL_GetWindowID(app->Window());
  auto windowEvent = [window](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window;
    SDL_PushEvent(&e);
  };
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Shown again from another thread a while later, as the system would.
  std::thread shower([&windowEvent] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    windowEvent(SDL_WINDOWEVENT_RESTORED);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(app->Run(), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  shower.join();
  EXPECT_EQ(app->FrameCount(), 3u) << "the frame limit counts frames run, not time away";
  EXPECT_GE(took, std::chrono::milliseconds(150)) << "it waited for the window to come back";
  EXPECT_EQ(audio->calls, (std::vector<bool>{true, false}));
  // The first frame after the wait is a first frame again, not the time away.
  EXPECT_LT(engine.Time(), 0.2);
}

TEST_F(SdlAppTest, APictureThatStandsStillIsNotDrawnAgainUntilItChangesOrIsUncovered) {
  SceneObject& square = engine.CreateObject("square");
  square.AddComponent<Sprite>(Sprite::Settings{.size = {2, 2}, .color = {1, 0, 0, 1}});
  auto opened = SdlApp::Open(engine, {.background = {0.2f, 0.4f, 0.6f, 1}});
  ASSERT_TRUE(opened) << opened.Error();
  app = std::move(opened.Value());
  app->SetSkipsUnchangedFrames(true);
  auto skipped = [this] {
    const std::uint64_t before = app->SkippedFrames();
    EXPECT_TRUE(app->RunFrame(1.0f / 60.0f));
    return app->SkippedFrames() > before;
  };
  EXPECT_FALSE(skipped()) << "the first frame";
  EXPECT_TRUE(skipped()) << "standing still";
  square.GetTransform().SetPosition({0.5f, 0, 0});
  EXPECT_FALSE(skipped()) << "moved";
  EXPECT_TRUE(skipped());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = SDL_GetWindowID(app->Window());
  SDL_PushEvent(&e);
  EXPECT_FALSE(skipped()) << "uncovered";
  // A frame not drawn again still reads back as the picture on show.
  EXPECT_TRUE(skipped());
  auto frame = ReadBackFrame(engine);
  ASSERT_TRUE(frame) << frame.Error();
  const std::uint8_t* middle = frame.Value().At(202 + 28, 360);
  EXPECT_EQ(middle[0], 255);
  const std::uint8_t* corner = frame.Value().At(2, 700);
  EXPECT_NEAR(corner[2], 153, 2);
}

TEST(RenderDemo, RunsForSomeFramesAndCloses) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  EXPECT_EQ(RunRenderDemo({.frames = 10}), 0);
}

}  // namespace

// A tool that draws its own interface: the window at its own pixels, every event seen first
// (and kept from the app when taken), a drawing hook before the frame is shown.
TEST_F(SdlAppTest, AToolSeesEventsFirstAndDrawsAtTheWindowsOwnPixels) {
  std::vector<Uint32> seen;
  int drawn = 0;
  auto opened =
      SdlApp::Open(engine, {.width = 500,
                            .height = 300,
                            .onPointerEvent =
                                [this](const PointerEvent& e, std::uint64_t frame) {
                                  recorded.push_back({e, frame});
                                },
                            .logicalSize = {0, 0},
                            .onEvent =
                                [&seen](const SDL_Event& e) {
                                  seen.push_back(e.type);
                                  return e.type == SDL_QUIT;  // the tool asks before it closes
                                },
                            .onFrameDrawn = [&drawn] { ++drawn; }});
  ASSERT_TRUE(opened) << opened.Error();
  app = std::move(opened.Value());
  EXPECT_EQ(app->Backend().TargetSize(), (Vec2{500, 300}));

  Push(SDL_QUIT);
  Mouse(SDL_MOUSEBUTTONDOWN, {100, 50});
  ASSERT_TRUE(app->RunFrame(1.0f / 60.0f)) << "the tool kept the quit from the app";
  EXPECT_EQ(drawn, 1);
  EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32{SDL_QUIT}), seen.end());
  // What the tool lets through reaches the engine in window pixels, y up.
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_NEAR(recorded[0].event.position.x, 100, 1);
  EXPECT_NEAR(recorded[0].event.position.y, 250, 1);
}
