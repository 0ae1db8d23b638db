// The settings panel's interface and the home view's settings button.
//
// The button is a round one in the home view's top right corner (kept under the banner's strip
// while one shows), with three slider bars for its glyph. The panel covers the home view: a
// dimmed backdrop that takes every press that misses the panel, and a rounded panel with the
// title, the close button and one row a switch. Every row is a button over its whole width.
#include <cassert>
#include <string>
#include <utility>

#include "game/scenes/settings_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/services/player_options.h"
#include "game/services/services_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/glyphs.h"
#include "game/views/home_view_controller.h"
#include "game/views/settings_view_controller.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/render/shapes.h"
#include "platform/ui/ui_button.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::Shape;
using platform::ShapeTexture;
using platform::UiRect;
using platform::Vec2;

constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kDim{0.78f, 0.82f, 0.92f, 0.85f};
constexpr Rgba kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Rgba kPanel{0.11f, 0.13f, 0.21f, 0.98f};
constexpr Rgba kRowFace{1.0f, 1.0f, 1.0f, 0.06f};
constexpr Rgba kCloseFace{0.36f, 0.40f, 0.52f, 1.0f};
constexpr Rgba kRoundFace{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Rgba kRoundShade{0.02f, 0.04f, 0.14f, 0.30f};

constexpr float kButton = 96.0f;  // the settings button's diameter
constexpr float kRowWidth = 560.0f, kRowHeight = 104.0f, kRowPitch = 120.0f;
constexpr Vec2 kTrack{104.0f, 52.0f};  // a capsule: twice as wide as high
constexpr float kKnob = 42.0f;

// Keeps its rect `y` below the top edge, or below the banner's strip while one shows.
class UnderTheBanner : public platform::Component {
 public:
  platform::SimulatedAdNetwork* network = nullptr;
  float y = 0.0f;

 protected:
  void OnFrame() override {
    const float inset = network ? network->TopInset() : 0.0f;
    auto* rect = Object().GetComponent<UiRect>();
    const Vec2 at = rect->AnchoredPosition();
    if (at.y != y - inset) rect->SetAnchoredPosition({at.x, y - inset});
  }
};

// Three slider bars with their knobs: the usual picture of settings.
void SlidersGlyph(SceneObject& button) {
  SceneObject& glyph = UiChild(button, "Glyph", At({0, 0}, {kButton * 0.5f, kButton * 0.5f}));
  const float knobs[] = {-8.0f, 9.0f, -3.0f};
  for (int i = 0; i < 3; ++i) {
    const float y = 15.0f - static_cast<float>(i) * 15.0f;
    Image(UiChild(glyph, "Bar" + std::to_string(i), At({0, y}, {46, 6})), kWhite,
          ShapeTexture(Shape::kBar));
    Image(UiChild(glyph, "Knob" + std::to_string(i), At({knobs[i], y}, {15, 15})), kWhite,
          ShapeTexture(Shape::kCircle));
  }
}

// A row: its label at the left, the switch at the right; the whole row is the button.
SettingsViewController::Row MakeRow(SceneObject& panel, float y, SettingSwitch setting,
                                    SettingsViewController& view, size_t index) {
  SettingsViewController::Row row;
  SceneObject& o = UiChild(panel, setting.name, At({0, y}, {kRowWidth, kRowHeight}));
  Image(o, kRowFace, ShapeTexture(Shape::kRoundedSquare));
  // The label from the row's left edge to just short of the switch: room for it a quarter
  // larger, for players who ask for larger text.
  SceneObject& label =
      UiChild(o, "Label", At({-kRowWidth * 0.5f + 24 + 205, 0}, {410, kRowHeight}));
  Text(label, setting.label, 38.0f, kWhite, true).SetAlign(platform::TextAlign::kLeft);
  SceneObject& track = UiChild(o, "Switch", At({kRowWidth * 0.5f - 72, 0}, kTrack));
  row.track = &Image(track, kWhite, ShapeTexture(Shape::kCapsule));
  SceneObject& knob = UiChild(track, "Knob", At({0, 0}, {kKnob, kKnob}));
  Image(knob, kWhite, ShapeTexture(Shape::kCircle));
  row.knob = knob.GetComponent<UiRect>();
  o.AddComponent<platform::UiButton>([&view, index] { view.FlipRow(index); });
  row.setting = std::move(setting);
  return row;
}

ServicesManager& Hub(platform::Engine& engine) {
  ServicesManager* hub = ServicesManager::Instance(engine);
  assert(hub && "no ServicesManager: the long-lived root must be built first");
  return *hub;
}

}  // namespace

SceneObject& BuildSettingsButton(SceneObject& homeView, platform::SimulatedAdNetwork& network) {
  SceneObject& button = UiChild(homeView, "settings",
                                {.anchorMin = {1, 1},
                                 .anchorMax = {1, 1},
                                 .anchoredPosition = {-34, -34},
                                 .size = {kButton, kButton},
                                 .pivot = {1, 1}});
  auto& under = button.AddComponent<UnderTheBanner>();
  under.network = &network;
  under.y = -34.0f;
  Image(UiChild(button, "Shade", At({0, -5}, {kButton, kButton})), kRoundShade,
        ShapeTexture(Shape::kCircle));
  Image(UiChild(button, "Face", kStretch), kRoundFace, ShapeTexture(Shape::kCircle));
  SlidersGlyph(button);
  return button;
}

SettingsViewController& BuildSettings(SceneObject& homeView, SceneObject& button,
                                      HomeViewController& home) {
  platform::Engine& engine = homeView.GetEngine();

  // The panel, over the whole home view.
  SceneObject& view = UiChild(homeView, "SettingsView", kStretch);
  auto& settings = view.AddComponent<SettingsViewController>();
  settings.viewName = "settings";
  Image(view, kBackdrop);
  view.AddComponent<platform::UiButton>().SetInteractable(false);

  // Sound and music are the home view's own switches; the others are the player's options.
  auto option = [&engine](PlayerOption o) {
    return std::pair{
        std::function<bool()>([&engine, o] { return IsOptionOn(engine, o); }),
        std::function<void()>([&engine, o] { SetOption(engine, o, !IsOptionOn(engine, o)); })};
  };
  auto [vibrationOn, flipVibration] = option(PlayerOption::kVibration);
  auto [reduceOn, flipReduce] = option(PlayerOption::kReduceMotion);
  auto [largerOn, flipLarger] = option(PlayerOption::kLargerText);
  std::vector<SettingSwitch> switches = {
      {.name = "setting_sound",
       .label = "Sound",
       .isOn = [&engine] { return !Hub(engine).GetSoundManager().IsSoundOff(); },
       .flip = [&engine] { Hub(engine).GetSoundManager().ToggleSound(); }},
      {.name = "setting_music",
       .label = "Music",
       .isOn = [&engine] { return !Hub(engine).GetSoundManager().IsMusicOff(); },
       .flip = [&engine] { Hub(engine).GetSoundManager().ToggleMusic(); }},
      {.name = "setting_vibration",
       .label = "Vibration",
       .isOn = vibrationOn,
       .flip = flipVibration},
      {.name = "setting_reduce_motion",
       .label = "Reduce motion",
       .isOn = reduceOn,
       .flip = flipReduce},
      {.name = "setting_larger_text",
       .label = "Larger text",
       .isOn = largerOn,
       .flip =
           [&engine, flip = flipLarger] {
             flip();
             ApplyTextSize(engine);
           }},
  };

  const float rowsHeight = static_cast<float>(switches.size()) * kRowPitch;
  // Room for the title and the close button above the rows, clear of the first one.
  const float panelHeight = rowsHeight + 210.0f;
  SceneObject& panel = UiChild(view, "Panel", At({0, 20}, {640, panelHeight}));
  Image(panel, kPanel, ShapeTexture(Shape::kRoundedSquare));
  panel.AddComponent<platform::UiButton>().SetInteractable(false);
  const float top = panelHeight * 0.5f;
  Text(UiChild(panel, "Title", At({-40, top - 70}, {400, 90})), "Settings", 58.0f, kWhite, true);
  SceneObject& close = UiChild(panel, "settings_back", At({250, top - 70}, {96, 96}));
  Image(UiChild(close, "Face", kStretch), kCloseFace, ShapeTexture(Shape::kCircle));
  Image(UiChild(close, "Glyph", At({0, 0}, {56, 56})), kWhite, GlyphTexture(Glyph::kClose));
  settings.backButton = &close.AddComponent<platform::UiButton>([&settings] { settings.Close(); });
  Text(UiChild(panel, "Note", At({0, -top + 44}, {580, 44})), "Kept on this device", 30.0f, kDim);

  for (size_t i = 0; i < switches.size(); ++i) {
    const float y = top - 190.0f - static_cast<float>(i) * kRowPitch;
    settings.rows.push_back(MakeRow(panel, y, std::move(switches[i]), settings, i));
  }
  settings.onChanged = [&home] { home.RefreshSwitchImages(); };

  button.AddComponent<platform::UiButton>([&settings] { settings.Open(); });
  view.SetActive(false);
  return settings;
}

}  // namespace Zendrix::scenes
