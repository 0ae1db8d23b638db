/*
 * Follows reflect objects through setup, grow-in, hit, fade and reset, and checks the score text
 * at the end. ReflectRig.Make builds and wires an object, sets it up and registers it with the
 * game; HitInNextFrame arms a Hitter component that strikes during the next frame. Several
 * routines can then write the same scale, so many checks compare each frame with GrowIn's computed
 * curve or with a twin that was never hit.
 */
#include "game/objects/reflect_object_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/objects/layers.h"
#include "game/objects/score_script.h"
#include "tests/support/game/level_world.h"

namespace Zendrix {

using platform::Rgba;
using platform::Vec3;
using Zendrix::ActionType;

namespace {

// The channels differ from each other and from white, so a swapped or unset colour shows up.
constexpr Rgba kColor{0.2f, 0.4f, 0.6f, 1.0f};

// Hits its target from its per-frame step, where the ball's flight does it in the game.
class Hitter : public platform::Component {
 public:
  ReflectObjectController* target = nullptr;
  bool armed = false;

 protected:
  void OnFrame() override {
    if (!armed) return;
    // Cleared before the call, so one arming gives exactly one hit.
    armed = false;
    target->ScaleUpAndFade();
  }
};

// Plain pointers to one object and its components, so copies of this struct all refer to the same
// object.
struct Reflect {
  platform::SceneObject* object;
  ReflectObjectController* control;
  platform::Sprite* sprite;
  platform::Collider* collider;
  Vec3 Scale() const { return object->GetTransform().LocalScale(); }
  Vec3 Position() const { return object->GetTransform().Position(); }
};

struct ReflectRig : level_world::LevelWorld {
  Hitter& hitter = h.engine.CreateObject("Ball").AddComponent<Hitter>();
  platform::SceneObject& carrier = h.engine.CreateObject("Carrier");

  explicit ReflectRig(float showUpTime = 0.35f) : LevelWorld(showUpTime) {}

  Reflect Make(ActionType action = ActionType::NONE, Vec3 endValue = {2, 2, 0}) {
    platform::SceneObject& o = h.engine.CreateObject("Reflect");
    Reflect r{&o, &o.AddComponent<ReflectObjectController>(), &o.AddComponent<platform::Sprite>(),
              &o.AddComponent<platform::Collider>(platform::ColliderShape::Circle(0.5f),
                                                  layers::kReflectLayer)};
    // The controller is added before the sprite and the collider exist, so its pointers are set by
    // hand, and this must happen before OnSetup.
    r.control->spriteRenderer = r.sprite;
    r.control->reflectObjectCollider = r.collider;
    // The depth of 3 and the turn of 30 degrees let a test see that setup flattens z but keeps the
    // rotation.
    carrier.GetTransform().SetPosition({0.5f, -0.5f, 3});
    carrier.GetTransform().SetLocalEulerAngles({0, 0, 30});
    carrier.GetTransform().SetLocalScale({1, 1, 1});
    r.control->OnSetup(carrier.GetTransform(), kColor);
    ActionData data;
    data.ActionType = action;
    data.EndValue = endValue;
    r.control->OnSetupActionData(data);
    game->listReflectObjectControl.push_back(r.control);
    // Both totals are set again to the list's size on every call. After two objects they are 2,
    // and a single hit brings totalReflectObjectFaded down to 1.
    game->totalReflectObjectFaded = game->totalReflectObjectFadedTemp =
        static_cast<int32_t>(game->listReflectObjectControl.size());
    return r;
  }
  // Hits `r` in the next frame's per-frame steps, and runs that frame.
  void HitInNextFrame(const Reflect& r) {
    hitter.target = r.control;
    hitter.armed = true;
    h.Step();
  }
};

// The grow-in's scale after `steps` steps of 1/60 s towards `end`, as the routine sums time.
float GrowIn(int steps, float end, float duration = 0.35f) {
  // Time is added up step by step because steps * kStep could round differently from the routine's
  // own sum. Five steps give t of about 0.083 and u of about 0.238, so the scale is only about
  // 0.003 of the end value; 21 steps reach it.
  float t = 0.0f;
  for (int i = 0; i < steps; ++i) t += testing_support::Harness::kStep;
  const float u = t / duration;
  return platform::Lerp(0.0f, end, u * u * u * u);
}

TEST(ReflectObject, SetupPlacesFlatColoursAndGrowsIn) {
  ReflectRig rig;
  rig.game->listReflectObjectControl.clear();
  Reflect r = rig.Make();
  EXPECT_FALSE(r.control->IsFaded);
  EXPECT_EQ(r.Position(), (Vec3{0.5f, -0.5f, 0}));
  EXPECT_FLOAT_EQ(r.object->GetTransform().LocalEulerAngles().z, 30.0f);
  EXPECT_EQ(r.sprite->Color(), kColor);
  EXPECT_EQ(r.control->originalColor, kColor);
  // Make already ran step 1, so the first frame here shows step 2.
  for (int steps = 2; steps <= 21; ++steps) {
    rig.h.Step();
    EXPECT_FLOAT_EQ(r.Scale().x, GrowIn(steps, 1.0f)) << steps << " steps";
  }
  EXPECT_EQ(r.Scale(), (Vec3{1, 1, 0}));
}

TEST(ReflectObject, SetupLeavesTheSwitchesAsTheyAre) {
  ReflectRig rig;
  Reflect r = rig.Make();
  // Both are switched off by hand to show that OnSetup does not turn them on again, whereas
  // OnReset does.
  r.collider->SetEnabled(false);
  r.sprite->SetVisible(false);
  r.control->OnSetup(rig.carrier.GetTransform(), kColor);
  EXPECT_FALSE(r.collider->IsEnabled());
  EXPECT_FALSE(r.sprite->IsVisible());
}

TEST(ReflectObject, HitFadesHidesAndPutsScaleAndColourBackWhileTheActionGoesOn) {
  ReflectRig rig;
  Reflect hit = rig.Make(ActionType::MOVE);
  Reflect twin = rig.Make(ActionType::MOVE);  // never hit: the action to compare with
  // Long enough for the 0.35 s grow-in to finish and for both moves to begin.
  rig.h.StepSeconds(0.5f);
  const int32_t score = ScoreScript::scoreValue(rig.h.engine);

  rig.HitInNextFrame(hit);
  EXPECT_TRUE(hit.control->IsFaded);
  EXPECT_FALSE(hit.collider->IsEnabled());
  EXPECT_EQ(rig.game->totalReflectObjectFaded, 1);
  EXPECT_EQ(ScoreScript::scoreValue(rig.h.engine), score + 10);
  float lastAlpha = 1.0f, lastScale = 1.0f;
  // The hit's own frame has already taken a fade step, so the first pass compares that step with
  // the starting values of 1 before stepping on.
  for (int frame = 0; frame < 14; ++frame) {
    EXPECT_LT(hit.sprite->Color().a, lastAlpha);
    EXPECT_GT(hit.Scale().x, lastScale);
    lastAlpha = hit.sprite->Color().a;
    lastScale = hit.Scale().x;
    rig.h.Step();
  }
  EXPECT_GT(lastScale, 1.9f);
  EXPECT_LT(lastAlpha, 0.1f);
  // Three more frames let the fade finish, which hides the sprite and restores scale and colour.
  rig.h.Step(3);
  EXPECT_FALSE(hit.sprite->IsVisible());
  EXPECT_FALSE(hit.collider->IsEnabled());
  EXPECT_EQ(hit.Scale(), (Vec3{1, 1, 0}));
  EXPECT_EQ(hit.sprite->Color(), kColor);
  for (int frame = 0; frame < 60; ++frame) {
    rig.h.Step();
    // Position must match the twin exactly in each frame, which shows that neither the fade nor
    // the hiding delayed the move.
    ASSERT_EQ(hit.Position(), twin.Position()) << "frame " << frame;
  }
  EXPECT_NE(hit.Position(), (Vec3{0.5f, -0.5f, 0}));  // moved while hidden
}

TEST(ReflectObject, AHitDuringTheGrowInLeavesTheGrowInTheLastWord) {
  ReflectRig rig;
  Reflect r = rig.Make();
  rig.h.Step(4);  // 5 grow-in steps so far
  // This frame also runs grow-in step 6, which is where the loop below starts counting.
  rig.HitInNextFrame(r);
  // The grow-in steps after the hit's growth in every frame, so its value stands.
  for (int steps = 6; steps <= 21; ++steps) {
    EXPECT_FLOAT_EQ(r.Scale().x, GrowIn(steps, 1.0f)) << steps << " steps";
    rig.h.Step();
  }
  rig.h.StepSeconds(0.2f);
  EXPECT_FALSE(r.sprite->IsVisible());
  EXPECT_EQ(r.Scale(), (Vec3{1, 1, 0}));
}

TEST(ReflectObject, AResetDuringTheFadeComesBackAtOnceAndEndsTheFade) {
  ReflectRig rig;
  Reflect r = rig.Make();
  rig.h.StepSeconds(0.5f);
  rig.HitInNextFrame(r);
  rig.h.StepSeconds(0.1f);
  // Makes sure that the fade is well under way; otherwise the reset would have nothing to
  // interrupt.
  ASSERT_LT(r.sprite->Color().a, 0.7f);

  r.control->OnReset();
  EXPECT_FALSE(r.control->IsFaded);
  EXPECT_TRUE(r.collider->IsEnabled());
  EXPECT_TRUE(r.sprite->IsVisible());
  EXPECT_EQ(r.sprite->Color(), kColor);
  EXPECT_LT(r.Scale().x, 1e-4f);  // growing in again from 0
  for (int steps = 2; steps <= 21; ++steps) {
    rig.h.Step();
    EXPECT_FLOAT_EQ(r.Scale().x, GrowIn(steps, 1.0f)) << steps << " steps";
    EXPECT_EQ(r.sprite->Color(), kColor);
  }
  // By now a fade that had survived the reset would have run out and hidden the sprite.
  rig.h.StepSeconds(0.3f);
  EXPECT_TRUE(r.sprite->IsVisible());
  EXPECT_EQ(r.Scale(), (Vec3{1, 1, 0}));
  EXPECT_EQ(r.Position(), (Vec3{0.5f, -0.5f, 0}));
}

TEST(ReflectObject, AScaleObjectFadesWithoutGrowingAndKeepsScaling) {
  ReflectRig rig;
  Reflect hit = rig.Make(ActionType::SCALE);
  Reflect twin = rig.Make(ActionType::SCALE);
  rig.h.StepSeconds(0.6f);  // the scale action has begun
  rig.HitInNextFrame(hit);
  for (int frame = 0; frame < 90; ++frame) {
    // Compared before stepping, so the frame of the hit is covered too. Any growth added by the
    // hit would part the two scales.
    ASSERT_EQ(hit.Scale(), twin.Scale()) << "frame " << frame;
    rig.h.Step();
  }
  EXPECT_FALSE(hit.sprite->IsVisible());
  EXPECT_EQ(hit.sprite->Color(), kColor);
}

TEST(ReflectObject, ZeroShowUpTimeStaysAtScaleZeroAndStillStartsTheAction) {
  ReflectRig rig(0.0f);
  Reflect r = rig.Make(ActionType::MOVE);
  EXPECT_EQ(r.Scale(), (Vec3{}));
  rig.h.Step();  // the zero wait ends
  EXPECT_EQ(r.Position(), (Vec3{0.5f, -0.5f, 0}));
  rig.h.Step();  // one more frame, then the action's first step
  EXPECT_NE(r.Position(), (Vec3{0.5f, -0.5f, 0}));
  EXPECT_EQ(r.Scale(), (Vec3{}));
}

TEST(ScoreScript, ShowsTheCounterOfItsOwnEngine) {
  // Two engines live side by side, so a counter shared between them would show 1230 in both texts.
  testing_support::Harness h, other;
  auto& score = h.engine.CreateObject("Score").AddComponent<ScoreScript>();
  auto& otherScore = other.engine.CreateObject("Score").AddComponent<ScoreScript>();
  // scoreValue returns a reference, so the assignment sets this engine's counter directly; the
  // text is read after a step.
  ScoreScript::scoreValue(h.engine) = 1230;
  h.Step();
  other.Step();
  EXPECT_EQ(score.Text(), "Score: 1230");
  EXPECT_EQ(otherScore.Text(), "Score: 0");
}

}  // namespace

}  // namespace Zendrix
