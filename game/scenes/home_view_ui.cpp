// The home view's interface: the title, the play button, the two switches and the bottom row
// of rate and share buttons, all in their hidden layout until the view is shown.
//
// The sound and music groups hang from the canvas's horizontal centre, so x = 80 and -80 put
// them side by side below the play button and +-500 puts them off screen; the bottom row hangs
// from the bottom edge, so y = 150 is on screen and -150 below it. Every touch target is at
// least 112 reference pixels across.
#include <functional>

#include "game/scenes/home_art.h"
#include "game/scenes/ui_parts.h"
#include "game/views/home_view_controller.h"
#include "platform/render/shapes.h"
#include "platform/ui/ui_button.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::UiRect;
using platform::Vec2;

constexpr Rgba kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kTitleShadow{0.04f, 0.05f, 0.16f, 0.55f};
constexpr Rgba kTagline{0.80f, 0.88f, 0.98f, 0.85f};
constexpr Rgba kPlay{1.0f, 0.55f, 0.24f, 1.0f};
constexpr Rgba kPlayHalo{1.0f, 0.93f, 0.82f, 0.75f};
constexpr Rgba kRoundFace{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Rgba kRoundShade{0.02f, 0.04f, 0.14f, 0.30f};

constexpr float kRound = 112.0f;     // the round buttons' diameter
constexpr float kPlaySize = 232.0f;  // the play button's diameter
constexpr float kSwitchY = -330.0f;  // the switches, below the screen's middle
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// A round button: a soft shadow, a translucent face and a white glyph. The glyph goes on a
// child so a switch can swap it.
SceneObject& RoundButton(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, Rgba face,
                         std::function<void()> onClick) {
  SceneObject& b = UiChild(
      parent, std::move(name),
      {.anchorMin = anchor, .anchorMax = anchor, .anchoredPosition = at, .size = {kRound, kRound}});
  SceneObject& shade = UiChild(b, "Shade", {.anchoredPosition = {0, -6}, .size = {kRound, kRound}});
  Image(shade, kRoundShade, platform::ShapeTexture(platform::Shape::kCircle));
  SceneObject& faceObject = UiChild(b, "Face", kStretch);
  Image(faceObject, face, platform::ShapeTexture(platform::Shape::kCircle));
  b.AddComponent<platform::UiButton>(std::move(onClick));
  return b;
}

SceneObject& Glyph(SceneObject& button, std::string name, Icon icon) {
  SceneObject& g = UiChild(button, std::move(name), {.size = {kRound * 0.74f, kRound * 0.74f}});
  Image(g, kInk, IconTexture(icon));
  return g;
}

}  // namespace

HomeViewController& BuildHomeView(SceneObject& parent) {
  SceneObject& view = UiChild(parent, "HomeView", kStretch);
  auto& home = view.AddComponent<HomeViewController>();
  home.viewName = "home";

  // The title, set large and bold over a soft shadow, with the gesture of the game under it.
  SceneObject& title = UiChild(view, "Title",
                               {.anchorMin = {0.5f, 1.0f},
                                .anchorMax = {0.5f, 1.0f},
                                .anchoredPosition = {0, -290},
                                .size = {680, 200}});
  SceneObject& shadow = UiChild(title, "Shadow", {.anchoredPosition = {4, 26}, .size = {680, 140}});
  shadow.AddComponent<platform::UiText>(platform::UiText::Settings{.text = "Bantovelle",
                                                                   .fontSize = 104.0f,
                                                                   .color = kTitleShadow,
                                                                   .bold = true,
                                                                   .decoration = true});
  SceneObject& name = UiChild(title, "Name", {.anchoredPosition = {0, 30}, .size = {680, 140}});
  Text(name, "Bantovelle", 104.0f, kInk, true);
  SceneObject& tagline =
      UiChild(title, "Tagline", {.anchoredPosition = {0, -62}, .size = {680, 50}});
  Text(tagline, "place \u00b7 aim \u00b7 reflect", 34.0f, kTagline);
  title.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  home.gameNameTrans = title.GetComponent<UiRect>();

  // Play: a big warm disc with a triangle, a pulsing halo around it and its name below.
  SceneObject& play = UiChild(view, "play",
                              {.anchorMin = kCentre,
                               .anchorMax = kCentre,
                               .anchoredPosition = {0, -10},
                               .size = {kPlaySize, kPlaySize}});
  SceneObject& halo = UiChild(play, "Halo", {.size = {kPlaySize + 56, kPlaySize + 56}});
  home.playBtnImg = &Image(halo, kPlayHalo, platform::ShapeTexture(platform::Shape::kRing));
  SceneObject& playShade =
      UiChild(play, "Shade", {.anchoredPosition = {0, -8}, .size = {kPlaySize, kPlaySize}});
  Image(playShade, kRoundShade, platform::ShapeTexture(platform::Shape::kCircle));
  SceneObject& disc = UiChild(play, "Disc", kStretch);
  Image(disc, kPlay, platform::ShapeTexture(platform::Shape::kCircle));
  SceneObject& triangle = UiChild(play, "Glyph", {.anchoredPosition = {10, 0}, .size = {118, 118}});
  Image(triangle, kInk, IconTexture(Icon::kPlay));
  SceneObject& label =
      UiChild(play, "Label", {.anchoredPosition = {0, -kPlaySize * 0.5f - 62}, .size = {300, 72}});
  Text(label, "PLAY", 44.0f, kInk, true);
  play.AddComponent<platform::UiButton>([h = &home] { h->PlayBtn(); });

  // The switches: sound comes in from the right, music from the left.
  SceneObject& sound =
      RoundButton(view, "sound", kCentre, {HomeViewController::kSoundHiddenX, kSwitchY}, kRoundFace,
                  [h = &home] { h->ToggleSound(); });
  home.soundBtnsTrans = sound.GetComponent<UiRect>();
  home.soundOnBtn = &Glyph(sound, "SoundOn", Icon::kSoundOn);
  home.soundOffBtn = &Glyph(sound, "SoundOff", Icon::kSoundOff);
  SceneObject& music =
      RoundButton(view, "music", kCentre, {HomeViewController::kMusicHiddenX, kSwitchY}, kRoundFace,
                  [h = &home] { h->ToggleMusic(); });
  home.musicBtnsTrans = music.GetComponent<UiRect>();
  home.musicOnBtn = &Glyph(music, "MusicOn", Icon::kMusicOn);
  home.musicOffBtn = &Glyph(music, "MusicOff", Icon::kMusicOff);

  // The bottom row: share on the left, rate in the middle, share on the right.
  const float hiddenY = HomeViewController::kBottomHiddenY;
  SceneObject& facebook =
      RoundButton(view, "facebook", kBottom, {-190, hiddenY}, {0.33f, 0.45f, 0.85f, 0.85f},
                  [h = &home] { h->FacebookShareBtn(); });
  Glyph(facebook, "Glyph", Icon::kLetterF);
  home.facebookShareBtnTrans = facebook.GetComponent<UiRect>();
  SceneObject& rate = RoundButton(view, "rate", kBottom, {0, hiddenY}, {1.0f, 0.78f, 0.25f, 0.9f},
                                  [h = &home] { h->RateAppBtn(); });
  Glyph(rate, "Glyph", Icon::kStar);
  home.rateAppBtnTrans = rate.GetComponent<UiRect>();
  SceneObject& twitter =
      RoundButton(view, "twitter", kBottom, {190, hiddenY}, {0.25f, 0.66f, 0.95f, 0.85f},
                  [h = &home] { h->TwitterShareBtn(); });
  Glyph(twitter, "Glyph", Icon::kBird);
  home.twitterShareBtnTrans = twitter.GetComponent<UiRect>();

  view.SetActive(false);
  return home;
}

}  // namespace Zendrix::scenes
