// Every view, drawn as the window draws it, read as a player with low vision would need it:
// each text against what lies behind it, the smallest text's size, and each button's pressable
// area and its distance from the next one. The views are reached by playing the game headless
// with replays, as a player would reach them, and pictured once their entrance is over.
//
// Sizes are in world units (128 reference pixels; 0.65 of them are about 9 mm on a 6-inch
// phone). A "large" text, which may read at 3:1 where other texts need 4.5:1, is one at least
// 0.36 world units in bold or 0.46 in the regular face: the physical sizes of the 14-point bold
// and 18-point texts that the contrast rules call large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/headless_game.h"
#include "game/app/replay.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "game/services/player_options.h"
#include "game/services/preference_keys.h"
#include "platform/files/files.h"
#include "platform/image/frame_capture.h"
#include "platform/image/image.h"
#include "platform/math/contrast.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_inventory.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {
namespace {

using platform::Rgba;
using platform::Vec2;

constexpr float kUnit = 128.0f;  // reference pixels a world unit
constexpr double kTextContrast = 4.5, kLargeContrast = 3.0;
constexpr float kSmallestText = 0.22f, kSmallestButton = 0.65f, kButtonGap = 0.1f;
// A text's contrast is the one that all but the worst 2 in 100 of its letters' pixels reach, so
// that a lone pixel of another shape's soft edge under a letter does not decide it.
constexpr double kWorstShareLeftOut = 0.02;

bool IsLarge(const platform::ShownText& t) {
  return t.ownSize / kUnit >= (t.bold ? 0.36f : 0.46f);
}

Rgba PixelAt(const platform::Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

float Difference(Rgba a, Rgba b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// The contrast of `t`'s letters against what lies behind them: `behind` is the frame drawn
// without the texts, `shown` with them. Only the letters' pixels that show as the text's own
// colour count: under another view or under a veil (a modal's dimming) a text is not there to
// be read. Nothing when too few of them show.
std::optional<double> LetterContrast(const platform::ShownText& t, const platform::Image& shown,
                                     const platform::Image& behind) {
  const platform::Texture* glyphs = t.text->DrawnTexture();
  if (!glyphs || !(t.drawnMax.x > t.drawnMin.x)) return std::nullopt;
  const auto px = glyphs->Pixels();
  const int w = glyphs->Width(), h = glyphs->Height();
  const float sx = (t.drawnMax.x - t.drawnMin.x) / w, sy = (t.drawnMax.y - t.drawnMin.y) / h;
  std::vector<double> ratios;
  int letterPixels = 0;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // The letters' solid pixels: their soft edges blend with the background as any text's do.
      if (px[(static_cast<size_t>(j) * w + i) * 4 + 3] < 230) continue;
      const float x = t.drawnMin.x + (i + 0.5f) * sx, y = t.drawnMax.y - (j + 0.5f) * sy;
      const int col = static_cast<int>(std::floor(x)), row = static_cast<int>(behind.height - y);
      if (col < 0 || row < 0 || col >= behind.width || row >= behind.height) continue;
      ++letterPixels;
      const Rgba back = PixelAt(behind, col, row);
      const Rgba letter = platform::Composite(t.color, back);
      const float expected = Difference(letter, back);
      if (expected > 0.08f && Difference(PixelAt(shown, col, row), letter) > 0.25f * expected)
        continue;  // something lies over this pixel
      ratios.push_back(platform::ContrastRatio(letter, back));
    }
  }
  if (ratios.empty() || ratios.size() * 2 < static_cast<size_t>(letterPixels)) return std::nullopt;
  // Sorted, the worst first.
  std::sort(ratios.begin(), ratios.end());
  return ratios[static_cast<size_t>(kWorstShareLeftOut * static_cast<double>(ratios.size()))];
}

// The box round `t`'s inked pixels on the canvas (its drawn box less the empty margins of its
// lines), or nothing before it was drawn.
std::optional<std::pair<Vec2, Vec2>> InkBox(const platform::ShownText& t) {
  const platform::Texture* glyphs = t.text->DrawnTexture();
  if (!glyphs || !(t.drawnMax.x > t.drawnMin.x)) return std::nullopt;
  const auto px = glyphs->Pixels();
  const int w = glyphs->Width(), h = glyphs->Height();
  int left = w, right = -1, top = h, bottom = -1;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (px[(static_cast<size_t>(j) * w + i) * 4 + 3] < 64) continue;
      left = std::min(left, i), right = std::max(right, i);
      top = std::min(top, j), bottom = std::max(bottom, j);
    }
  }
  if (right < 0) return std::nullopt;
  const float sx = (t.drawnMax.x - t.drawnMin.x) / w, sy = (t.drawnMax.y - t.drawnMin.y) / h;
  return std::pair{Vec2{t.drawnMin.x + left * sx, t.drawnMax.y - (bottom + 1) * sy},
                   Vec2{t.drawnMin.x + (right + 1) * sx, t.drawnMax.y - top * sy}};
}

std::string Units(float referencePixels) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", referencePixels / kUnit);
  return s;
}

bool Overlap(Vec2 aMin, Vec2 aMax, Vec2 bMin, Vec2 bMax, float margin = 0.0f) {
  return aMin.x < bMax.x + margin && bMin.x < aMax.x + margin && aMin.y < bMax.y + margin &&
         bMin.y < aMax.y + margin;
}

bool OnScreen(Vec2 min, Vec2 max) {
  return min.x >= -0.5f && min.y >= -0.5f && max.x <= platform::kScreenWidth + 0.5f &&
         max.y <= platform::kScreenHeight + 0.5f;
}

// Everything the player cannot read or press well in the frame as it stands, one line each,
// naming the view's moment, the text or button and what was measured.
std::vector<std::string> Findings(platform::Engine& engine, const std::string& moment,
                                  float textScale) {
  std::vector<std::string> found;
  auto say = [&](const std::string& what) { found.push_back(moment + ": " + what); };

  // The frame as shown (which draws every text and so places it), then without the texts.
  auto shown = platform::RenderDetached(engine, 720, 1280, scenes::kBackgroundColor);
  if (!shown) return {moment + ": cannot draw the frame: " + shown.Error()};
  // To see what was measured: BANTOVELLE_LEGIBILITY_PICTURES=DIR keeps each moment's picture.
  if (const char* dir = std::getenv("BANTOVELLE_LEGIBILITY_PICTURES")) {
    std::string file = std::string(dir) + "/" + moment + ".png";
    std::replace(file.begin() + static_cast<long>(std::strlen(dir)) + 1, file.end(), ' ', '-');
    if (auto png = platform::EncodeImagePng(shown.Value()))
      (void)platform::WriteFileAtomically(file, png.Value());
  }
  std::vector<platform::ShownText> texts = platform::ShownTexts(engine);
  std::vector<Rgba> own;  // the texts' own colours (t.color has the rects' opacity in it)
  for (const platform::ShownText& t : texts) {
    auto* text = const_cast<platform::UiText*>(t.text);
    own.push_back(text->Color());
    if (!t.decoration) text->SetColor(text->Color().WithAlpha(0.0f));
  }
  auto behind = platform::RenderDetached(engine, 720, 1280, scenes::kBackgroundColor);
  for (size_t i = 0; i < texts.size(); ++i)
    const_cast<platform::UiText*>(texts[i].text)->SetColor(own[i]);
  if (!behind) return {moment + ": cannot draw the frame: " + behind.Error()};

  std::erase_if(texts, [](const platform::ShownText& t) {
    // Sliding in or out, or scrolled away; or not there to be read now.
    return t.decoration || t.belowOpenModal || !OnScreen(t.drawnMin, t.drawnMax);
  });
  // What shows of each (a text under another view does not), and its contrast there.
  std::vector<std::optional<double>> ratios;
  for (const platform::ShownText& t : texts)
    ratios.push_back(LetterContrast(t, shown.Value(), behind.Value()));
  for (size_t i = texts.size(); i-- > 0;) {
    if (ratios[i]) continue;
    texts.erase(texts.begin() + static_cast<long>(i));
    ratios.erase(ratios.begin() + static_cast<long>(i));
  }
  std::vector<std::optional<std::pair<Vec2, Vec2>>> inks;
  for (const platform::ShownText& t : texts) inks.push_back(InkBox(t));
  for (size_t i = 0; i < texts.size(); ++i) {
    const platform::ShownText& t = texts[i];
    const std::string name = t.path + " \"" + t.text->Text() + "\"";
    // Its letters stay in its rect, where the layout keeps room for them, and off the others'.
    constexpr float kSlack = 2.0f;
    if (const auto& ink = inks[i]) {
      const float over = std::max({t.rectMin.x - ink->first.x, ink->second.x - t.rectMax.x,
                                   t.rectMin.y - ink->first.y, ink->second.y - t.rectMax.y});
      if (over > kSlack) say(name + " reaches " + Units(over) + " units out of its rect");
      for (size_t j = i + 1; j < texts.size(); ++j) {
        if (inks[j] && Overlap(ink->first, ink->second, inks[j]->first, inks[j]->second))
          say(name + " overlaps " + texts[j].path + " \"" + texts[j].text->Text() + "\"");
      }
    }
    // Larger text makes every text a quarter larger; only the large ones may stay nearer their
    // own size, where their rect holds no more.
    if (textScale > 1.0f && !IsLarge(t) && !t.keepsSize &&
        t.fontSize < t.ownSize * textScale - 0.5f)
      say(name + " is drawn at " + Units(t.fontSize) + " units, not " +
          Units(t.ownSize * textScale));
    if (t.fontSize / kUnit < kSmallestText - 1e-4f)
      say(name + " is " + Units(t.fontSize) + " units tall, under " + Units(kSmallestText * kUnit));
    const double needed = IsLarge(t) ? kLargeContrast : kTextContrast;
    if (*ratios[i] < needed) {
      char s[96];
      std::snprintf(s, sizeof s, " reads at %.2f:1 against what lies behind it, under %.1f:1",
                    *ratios[i], needed);
      say(name + s);
    }
  }

  std::vector<platform::PressableButton> buttons = platform::PressableButtons(engine);
  std::erase_if(buttons, [](const auto& b) { return !OnScreen(b.min, b.max); });
  for (size_t i = 0; i < buttons.size(); ++i) {
    const platform::PressableButton& b = buttons[i];
    const float across = std::min(b.max.x - b.min.x, b.max.y - b.min.y);
    if (across / kUnit < kSmallestButton - 1e-4f)
      say("button " + b.path + " is " + Units(across) + " units across, under " +
          Units(kSmallestButton * kUnit));
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const platform::PressableButton& c = buttons[j];
      if (Overlap(b.min, b.max, c.min, c.max, kButtonGap * kUnit))
        say("buttons " + b.path + " and " + c.path + " are closer than " +
            Units(kButtonGap * kUnit) + " units");
    }
  }
  return found;
}

// One headless run of the game and the moments of it to look at: each is the frame `after`
// frames after the view named `view` showed.
struct Moment {
  const char* view;
  int after;
};
struct ViewRun {
  const char* name;
  int level = 0;
  std::string ads = "off";
  std::string replay;  // the text of a replay
  std::string resources;
  std::string levelFile;
  int savedLevel = 0;
  std::vector<Moment> moments;
  int frames = 900;
};

std::vector<std::string> Look(const ViewRun& run, bool largerText) {
  app::LaunchOptions o;
  o.headless = true;
  o.prefs = "memory";
  o.level = run.level;
  o.ads = run.ads;
  o.frames = run.frames;
  o.levelFile = run.levelFile;
  auto settings = app::SceneSettingsFor(o);
  if (!settings) return {std::string(run.name) + ": " + settings.Error()};
  auto input = app::ParseReplay(run.replay);
  if (!input) return {std::string(run.name) + ": " + input.Error()};
  std::ostringstream log;
  app::HeadlessGame game(o, settings.Value(), app::StartSceneFor(o), input.Value(), log);
  platform::Engine& engine = game.GetEngine();
  if (!run.resources.empty()) platform::SetResourceRoot(engine, run.resources);
  platform::Preferences& prefs = platform::Preferences::Of(engine);
  if (run.savedLevel) (void)prefs.SetInt(PreferenceKeys::SAVED_LEVEL_PPK, run.savedLevel);
  // Larger text is looked at with reduced motion too: the views as such a player has them.
  (void)prefs.SetInt(PreferenceKeys::LARGER_TEXT_PPK, largerText ? 1 : 0);
  (void)prefs.SetInt(PreferenceKeys::REDUCE_MOTION_PPK, largerText ? 1 : 0);
  ApplyTextSize(engine);
  const float textScale = largerText ? kLargerTextScale : 1.0f;

  std::vector<std::string> found;
  std::vector<long long> due(run.moments.size(), -1);
  std::vector<bool> seen(run.moments.size(), false);
  long long frame = 0;
  size_t read = 0;
  while (game.Step()) {
    ++frame;
    const std::string text = log.str();
    for (size_t next = text.find('\n', read); next != std::string::npos;
         read = next + 1, next = text.find('\n', read)) {
      const std::string line = text.substr(read, next - read);
      for (size_t m = 0; m < run.moments.size(); ++m) {
        const std::string shownLine = std::string("\"event\":\"view\",\"name\":\"") +
                                      run.moments[m].view + "\",\"shown\":true";
        if (due[m] < 0 && line.find(shownLine) != std::string::npos)
          due[m] = frame + run.moments[m].after;
      }
    }
    for (size_t m = 0; m < run.moments.size(); ++m) {
      if (seen[m] || due[m] != frame) continue;
      seen[m] = true;
      const std::string moment =
          std::string(run.name) + (largerText ? ", larger text, reduced motion" : "") + " (" +
          run.moments[m].view + " +" + std::to_string(run.moments[m].after) + ")";
      for (std::string& f : Findings(engine, moment, textScale)) found.push_back(std::move(f));
    }
  }
  for (size_t m = 0; m < run.moments.size(); ++m) {
    if (!seen[m])
      found.push_back(std::string(run.name) + ": the view " + run.moments[m].view +
                      " never showed (or showed too late to look at)");
  }
  return found;
}

const char* kLoseThree =
    "100 down 0 -3\n101 move 0 -4\n102 up 0 -4\n160 down 0 -3\n161 move 0 -4\n162 up 0 -4\n"
    "220 down 0 -3\n221 move 0 -4\n222 up 0 -4\n";

// A level file naming an obstacle that has no template: it reads, and cannot be built.
std::string BadLevelFile() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "bantovelle-legibility-bad-level.json";
  std::ofstream(file) << R"({"ListObstacleData":[{"ObstacleID":"Obstacle_99"}]})";
  return file.string();
}

std::vector<ViewRun> EveryView() {
  std::vector<ViewRun> runs;
  runs.push_back({.name = "home", .moments = {{"home", 70}}, .frames = 200});
  runs.push_back({.name = "level select",
                  .replay = "30 click levels\n",
                  .moments = {{"level_select", 40}},
                  .frames = 200});
  runs.push_back({.name = "settings",
                  .replay = "30 click settings\n",
                  .moments = {{"settings", 30}},
                  .frames = 200});
  runs.push_back({.name = "next level",
                  .replay = "60 click play\n197 down 1.6 -4\n198 move 1.6 -3\n199 up 1.6 -3\n"
                            "277 down 0 -3\n278 move 0 -2\n279 up 0 -2\n",
                  .moments = {{"loading", 0}},
                  .frames = 520});
  runs.push_back({.name = "level 1",
                  .level = 1,
                  .ads = "ready",
                  .moments = {{"playing", 50}, {"playing", 200}},
                  .frames = 300});
  runs.push_back(
      {.name = "a first-time tip", .level = 11, .moments = {{"tip", 40}}, .frames = 200});
  runs.push_back({.name = "pause",
                  .level = 1,
                  .replay = "125 click pause\n",
                  .moments = {{"pause", 30}},
                  .frames = 200});
  runs.push_back({.name = "revive",
                  .level = 1,
                  .ads = "ready",
                  .replay = kLoseThree,
                  .moments = {{"revive", 130}},
                  .frames = 400});
  runs.push_back({.name = "game over",
                  .level = 1,
                  .replay = std::string(kLoseThree) + "400 click share\n",
                  .moments = {{"endgame", 90}, {"share_sheet", 20}},
                  .frames = 460});
  runs.push_back({.name = "stars",
                  .level = 1,
                  .replay = "80 down 0 -3\n81 move 0 -2\n82 up 0 -2\n",
                  .resources = "tests/fixtures/stars",
                  .moments = {{"endgame", 40}},
                  .frames = 260});
  runs.push_back({.name = "every level done",
                  .replay = "60 click play\n",
                  .resources = "tests/fixtures/starter",
                  .savedLevel = 6,
                  .moments = {{"levels_finished", 40}},
                  .frames = 200});
  runs.push_back({.name = "level failed",
                  .level = 0,
                  .levelFile = BadLevelFile(),
                  .moments = {{"level_failed", 40}},
                  .frames = 120});
  runs.push_back({.name = "interstitial",
                  .level = 1,
                  .ads = "ready",
                  .replay = "200 click hint\n",
                  .moments = {{"ad", 60}},
                  .frames = 400});
  return runs;
}

TEST(Legibility, EveryViewsTextsReadAndItsButtonsTakeAFinger) {
  for (const ViewRun& run : EveryView()) {
    for (const std::string& f : Look(run, false)) ADD_FAILURE() << f;
  }
}

TEST(Legibility, WithLargerTextEveryTextGrowsAndStillFitsAndReads) {
  for (const ViewRun& run : EveryView()) {
    for (const std::string& f : Look(run, true)) ADD_FAILURE() << f;
  }
}

}  // namespace
}  // namespace Zendrix
