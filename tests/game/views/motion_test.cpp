// Motion as the player asked for it: nothing that blinks or pulses does so more than three
// times a second, and with reduced motion nothing blinks or pulses at all, slides and grow-ins
// are fades, and the stars fade in instead of popping. Played headless with replays, as a
// player would reach each view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/headless_game.h"
#include "game/app/replay.h"
#include "game/objects/hint_controller.h"
#include "game/services/player_options.h"
#include "game/views/home_view_controller.h"
#include "game/views/revive_view_controller.h"
#include "game/views/stars_row.h"
#include "platform/prefs/preferences.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace Zendrix {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The one component of a kind, active or not.
template <class T>
T* First(platform::Engine& engine) {
  auto all = engine.FindComponentsIncludingInactive<T>();
  return all.empty() ? nullptr : all.front();
}

// A run of the game, and what to read of it each frame once the view named `view` has shown
// (`after` frames later), for `frames` frames.
struct Watch {
  const char* name;
  int level = 0;
  std::string ads = "off";
  std::string replay;
  std::string resources;
  const char* view;
  int after = 0;
  int frames = 180;
  std::function<float(platform::Engine&)> read;
};

std::vector<float> Samples(const Watch& w, bool reduceMotion) {
  app::LaunchOptions o;
  o.headless = true;
  o.prefs = "memory";
  o.level = w.level;
  o.ads = w.ads;
  o.frames = 2400;
  auto settings = app::SceneSettingsFor(o);
  EXPECT_TRUE(settings.Ok()) << settings.Error();
  auto input = app::ParseReplay(w.replay);
  EXPECT_TRUE(input.Ok()) << input.Error();
  std::ostringstream log;
  app::HeadlessGame game(o, settings.Value(), app::StartSceneFor(o), input.Value(), log);
  platform::Engine& engine = game.GetEngine();
  if (!w.resources.empty()) platform::SetResourceRoot(engine, w.resources);
  SetOption(engine, PlayerOption::kReduceMotion, reduceMotion);
  const std::string shown = std::string("\"name\":\"") + w.view + "\",\"shown\":true";
  std::vector<float> samples;
  long long from = -1, frame = 0;
  while (static_cast<int>(samples.size()) < w.frames && game.Step()) {
    ++frame;
    if (from < 0 && log.str().find(shown) != std::string::npos) from = frame + w.after;
    if (from >= 0 && frame >= from) samples.push_back(w.read(engine));
  }
  EXPECT_EQ(static_cast<int>(samples.size()), w.frames) << w.name << ": the view never showed";
  return samples;
}

// How many times a second the value swings up and back: its peaks, counting only swings of at
// least a tenth of its whole range.
float FlashesASecond(const std::vector<float>& v) {
  if (v.empty()) return 0.0f;
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  const float swing = (*hi - *lo) * 0.1f;
  if (swing <= 0.0f) return 0.0f;
  int peaks = 0;
  bool rising = true;
  float turn = v.front();
  for (float x : v) {
    if (rising && x < turn - swing) {
      ++peaks;
      rising = false;
      turn = x;
    } else if (!rising && x > turn + swing) {
      rising = true;
      turn = x;
    } else if (rising ? x > turn : x < turn) {
      turn = x;
    }
  }
  return static_cast<float>(peaks) / (static_cast<float>(v.size()) * kFrame);
}

const char* kLoseThree =
    "100 down 0 -3\n101 move 0 -4\n102 up 0 -4\n160 down 0 -3\n161 move 0 -4\n162 up 0 -4\n"
    "220 down 0 -3\n221 move 0 -4\n222 up 0 -4\n";

std::vector<Watch> EverythingThatBlinks() {
  return {
      {.name = "the hint marker's blink",
       .level = 1,
       .ads = "ready",
       .replay = "200 click hint\n",
       .view = "ad",
       .after = 400,
       .frames = 240,
       .read =
           [](platform::Engine& e) {
             auto* hint = e.FindComponent<HintController>();
             return hint && hint->spriteRenderer ? hint->spriteRenderer->Color().a : -1.0f;
           }},
      {.name = "the play button's halo",
       .view = "home",
       .after = 60,
       .read =
           [](platform::Engine& e) {
             auto* home = First<HomeViewController>(e);
             return home->playBtnImg->Color().a;
           }},
      {.name = "the revive button's pulse",
       .level = 1,
       .ads = "ready",
       .replay = kLoseThree,
       .view = "revive",
       .after = 60,
       .frames = 120,
       .read =
           [](platform::Engine& e) {
             auto* revive = First<ReviveViewController>(e);
             return revive->reviveBtnTrans->LocalScale().x;
           }},
  };
}

TEST(Motion, NothingBlinksMoreThanThreeTimesASecondAndWithReducedMotionNothingBlinks) {
  for (const Watch& w : EverythingThatBlinks()) {
    const std::vector<float> moving = Samples(w, false);
    ASSERT_FALSE(moving.empty()) << w.name;
    EXPECT_GE(*std::min_element(moving.begin(), moving.end()), 0.0f) << w.name << " is missing";
    const float rate = FlashesASecond(moving);
    EXPECT_GT(rate, 0.3f) << w.name << " should blink with motion on";
    EXPECT_LE(rate, 3.0f) << w.name;

    const std::vector<float> still = Samples(w, true);
    ASSERT_FALSE(still.empty()) << w.name;
    const auto [lo, hi] = std::minmax_element(still.begin(), still.end());
    EXPECT_EQ(*lo, *hi) << w.name << " still moves with reduced motion";
  }
}

TEST(Motion, WithReducedMotionSlidesAndGrowInsAreFades) {
  // The home view's entrance: the sound switch slides in from x = 500 to 80, the title grows.
  const Watch entrance{.name = "the home view's entrance", .view = "home", .frames = 60};
  struct Frame {
    float x, alpha, titleScale;
  };
  auto watch = [&](bool reduce) {
    std::vector<Frame> frames;
    Watch w = entrance;
    w.read = [&frames](platform::Engine& e) {
      auto* home = First<HomeViewController>(e);
      frames.push_back({home->soundBtnsTrans->AnchoredPosition().x, home->soundBtnsTrans->Alpha(),
                        home->gameNameTrans->LocalScale().x});
      return 0.0f;
    };
    Samples(w, reduce);
    return frames;
  };
  const std::vector<Frame> moving = watch(false);
  EXPECT_TRUE(std::any_of(moving.begin(), moving.end(), [](const Frame& f) {
    return f.x > 81.0f && f.x < 499.0f;
  })) << "with motion the switch slides";
  const std::vector<Frame> still = watch(true);
  ASSERT_FALSE(still.empty());
  for (const Frame& f : still) {
    EXPECT_EQ(f.x, 80.0f) << "with reduced motion it stands in its place at once";
    EXPECT_TRUE(f.titleScale == 0.0f || f.titleScale == 1.0f) << f.titleScale;
  }
  EXPECT_LT(still.front().alpha, 0.5f) << "and fades in";
  EXPECT_EQ(still.back().alpha, 1.0f);

  // The stars of a completed level's card fade in at their size instead of popping.
  Watch stars{.name = "the stars",
              .level = 1,
              .replay = "80 down 0 -3\n81 move 0 -2\n82 up 0 -2\n",
              .resources = "tests/fixtures/stars",
              .view = "complete_card",
              .frames = 44};  // the card shows them from the completion on
  std::vector<platform::Vec3> scales;
  std::vector<float> alphas;
  stars.read = [&](platform::Engine& e) {
    auto* row = First<StarsRow>(e);
    scales.push_back(row->filledStars[0]->LocalScale());
    alphas.push_back(row->filledStars[0]->Alpha());
    return 0.0f;
  };
  Samples(stars, true);
  for (const platform::Vec3& s : scales) EXPECT_TRUE(s.x == 0.0f || s.x == 1.0f) << s.x;
  EXPECT_TRUE(std::any_of(alphas.begin(), alphas.end(), [](float a) {
    return a > 0.1f && a < 0.9f;
  })) << "the first star fades in";
  EXPECT_EQ(scales.back().x, 1.0f);
}

}  // namespace
}  // namespace Zendrix
