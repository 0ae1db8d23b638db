#include "game/objects/hint_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/sprite.h"
#include "tests/support/harness.h"

namespace Zendrix {

namespace {

struct HintRig {
  testing_support::Harness h;
  platform::SceneObject& marker = h.engine.CreateObject("Hint");
  HintController& hint = marker.AddComponent<HintController>();
  platform::Sprite& sprite = marker.AddComponent<platform::Sprite>();

  HintRig() {
    hint.spriteRenderer = &sprite;
    marker.SetActive(false);
    h.Step();
  }
  // As the game state controller shows a hint: active first, then the blink on the marker.
  void Show() {
    marker.SetActive(true);
    hint.StartRoutine(hint.CRLoopFading());
  }
  std::vector<float> Alphas(int frames) {
    std::vector<float> out{sprite.Color().a};
    for (int i = 0; i < frames; ++i) {
      h.Step();
      out.push_back(sprite.Color().a);
    }
    return out;
  }
};

TEST(HintMarker, BlinksDownToFifteenPercentAndBackEveryHalfSecond) {
  HintRig rig;
  rig.Show();
  const std::vector<float> alpha = rig.Alphas(125);
  // Lowest at the end of each fade leg, full again at the end of each return leg.
  auto lowest = std::min_element(alpha.begin(), alpha.begin() + 40);
  EXPECT_FLOAT_EQ(*lowest, 0.15f);
  const long turn = lowest - alpha.begin();
  EXPECT_GE(turn, 29);
  EXPECT_LE(turn, 30);
  // The return leg's first step runs in the frame after the fade's last: no frame is spent
  // standing at the bottom.
  EXPECT_GT(alpha[turn + 1], 0.15f);
  auto highest = std::max_element(alpha.begin() + turn, alpha.begin() + turn + 40);
  EXPECT_FLOAT_EQ(*highest, 1.0f);
  EXPECT_GE(highest - alpha.begin(), 2 * turn);
  EXPECT_LT(alpha[(highest - alpha.begin()) + 1], 1.0f);  // and straight into the next fade
  EXPECT_FLOAT_EQ(*std::min_element(alpha.begin() + 70, alpha.end()), 0.15f);
}

TEST(HintMarker, PutAwayMidFadeRestoresFullAlphaForTheNextShow) {
  HintRig rig;
  rig.sprite.SetColor({1, 0.8f, 0.2f, 0.6f});  // a template colour below full alpha
  rig.Show();
  std::vector<float> first = rig.Alphas(20);
  EXPECT_FLOAT_EQ(first.front(), 0.6f + (0.15f - 0.6f) * (1.0f / 60.0f / 0.5f));
  EXPECT_LT(first.back(), 0.6f);

  rig.hint.DisableThisObject();
  EXPECT_FALSE(rig.marker.ActiveSelf());
  EXPECT_EQ(rig.sprite.Color(), (platform::Rgba{1, 0.8f, 0.2f, 1}));
  const size_t routines = rig.h.engine.Routines().LiveCount();
  rig.h.Step(5);
  EXPECT_EQ(rig.sprite.Color().a, 1.0f);  // the blink stopped with the marker
  EXPECT_EQ(rig.h.engine.Routines().LiveCount(), routines);

  rig.Show();
  std::vector<float> second = rig.Alphas(70);
  EXPECT_FLOAT_EQ(*std::max_element(second.begin() + 10, second.end()), 1.0f);
  EXPECT_FLOAT_EQ(*std::min_element(second.begin(), second.end()), 0.15f);
  EXPECT_EQ(rig.sprite.Color().r, 1.0f);
  EXPECT_EQ(rig.sprite.Color().g, 0.8f);
}

TEST(HintMarker, LoopFadeStartsTheBlinkOnItself) {
  HintRig rig;
  rig.marker.SetActive(true);
  rig.hint.LoopFade();
  rig.h.Step(10);
  EXPECT_LT(rig.sprite.Color().a, 1.0f);
}

}  // namespace

}  // namespace Zendrix
