/*
 * Turns each reported hit into short timed effects and plays them out frame by frame. ReflectHit
 * and ObstacleHit fill in state and a remaining time for particles, score texts, squash and mark;
 * OnFrame then runs each of these down by the frame's time until it ends. A remaining time of zero
 * or less means the effect is idle. State slots share their index with the sprites they drive, so
 * OnFirstFrame must size them before a hit can show particles or texts.
 */
#include "game/player/hit_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/services/player_options.h"
#include "platform/core/transform.h"
#include "platform/device/device.h"
#include "platform/render/sprite.h"

namespace Zendrix {

using platform::Rgba;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Eases a fraction out: fast at first, settling at the end.
float EaseOut(float f) {
  // The clamp keeps the result within 0 to 1; a fraction of 0.5 gives 1 - 0.25 = 0.75.
  const float g = 1.0f - std::clamp(f, 0.0f, 1.0f);
  return 1.0f - g * g;
}

}  // namespace

void HitEffects::OnFirstFrame() {
  // Sized once, before any shot: a hit only writes into these.
  particleState_.assign(particles.size(), Particle{});
  textState_.assign(scoreTexts.size(), Floating{});
  for (platform::Sprite* p : particles) p->SetVisible(false);
  for (platform::Sprite* t : scoreTexts) t->SetVisible(false);
  if (mark) mark->SetVisible(false);
}

// Reduced motion drops the burst and the squash but keeps the text, the mark and the vibration.
void HitEffects::ReflectHit(Vec2 ballAt, Vec2 normal, Vec2 objectAt, Rgba color, bool completes) {
  const bool still = ReducesMotion(GetEngine());
  if (!still) {
    Burst(ballAt, normal, color, settings.reflectBurst);
    Squash(normal);
  }
  // Until OnFirstFrame has sized the state the sizes differ and the text is skipped; the empty
  // test also keeps the modulo below from dividing by zero.
  if (!scoreTexts.empty() && textState_.size() == scoreTexts.size()) {
    const size_t i = nextText_;
    nextText_ = (nextText_ + 1) % scoreTexts.size();
    // Overwrites whatever the slot held, so a text still floating restarts at the new object.
    textState_[i] = {.at = objectAt, .left = settings.scoreTime, .still = still};
    scoreTexts[i]->SetVisible(true);
  }
  if (completes && mark) {
    markAt_ = objectAt;
    markLeft_ = settings.markTime;
    mark->GetTransform().SetPosition({objectAt.x, objectAt.y, 0.0f});
    mark->SetVisible(true);
  }
  Vibrate();
}

void HitEffects::ObstacleHit(Vec2 ballAt, Vec2 normal, Rgba color) {
  if (!ReducesMotion(GetEngine())) {
    Burst(ballAt, normal, color, settings.obstacleBurst);
    Squash(normal);
  }
  Vibrate();
}

int HitEffects::LiveParticles() const {
  return liveParticles_;
}

int HitEffects::LiveScoreTexts() const {
  return static_cast<int>(std::count_if(textState_.begin(), textState_.end(),
                                        [](const Floating& f) { return f.left > 0.0f; }));
}

bool HitEffects::IsMarkShowing() const {
  return markLeft_ > 0.0f;
}

// Gives each of the `count` particles its own equal slice of the fan and a random place within it,
// so they spread evenly without looking regular. With 14 particles over half a turn a slice is
// about 12.9 degrees.
void HitEffects::Burst(Vec2 at, Vec2 normal, Rgba color, int count) {
  if (particleState_.empty()) return;
  // Thrown off the surface: a fan of half a turn round the normal (all round for a bad one).
  const bool faced = normal.Length() > 0.5f;
  const float base = faced ? std::atan2(normal.y, normal.x) : 0.0f;
  const float spread = faced ? kPi : 2.0f * kPi;
  for (int k = 0; k < count; ++k) {
    // Unsigned arithmetic wraps, which this generator relies on; the top 24 bits fit a float
    // exactly, so jitter stays in 0 up to but not including 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    const float jitter = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    const float angle = base - spread * 0.5f + spread * (static_cast<float>(k) + jitter) /
                                                   static_cast<float>(count);
    const float speed = settings.particleSpeed * (0.45f + 0.55f * jitter);
    const size_t i = nextParticle_;
    nextParticle_ = (nextParticle_ + 1) % particleState_.size();
    // Taking over a particle still in flight leaves the count alone, since it was counted when it
    // started.
    if (particleState_[i].left <= 0.0f) ++liveParticles_;
    particleState_[i] = {.at = at,
                         .velocity = Vec2{std::cos(angle), std::sin(angle)} * speed,
                         .left = settings.particleLife * (0.7f + 0.3f * jitter)};
    platform::Sprite* sprite = particles[i];
    sprite->SetColor(color.WithAlpha(1.0f));
    sprite->SetVisible(true);
    sprite->GetTransform().SetPosition({at.x, at.y, 0.0f});
  }
}

// A new hit during a squash restarts it at the new angle; a normal too short to give a direction
// leaves the ball as it is.
void HitEffects::Squash(Vec2 normal) {
  if (!ball || normal.Length() < 0.5f) return;
  squashLeft_ = settings.squashTime;
  // The ball's x axis along the normal: the squash flattens it against the surface.
  ball->SetLocalEulerAngles({0.0f, 0.0f, std::atan2(normal.y, normal.x) * 180.0f / kPi});
}

void HitEffects::Vibrate() {
  if (IsOptionOn(GetEngine(), PlayerOption::kVibration))
    platform::Haptics::Of(GetEngine()).Vibrate(settings.vibration);
}

void HitEffects::OnFrame() {
  const float dt = DeltaTime();
  StepParticles(dt);
  StepTexts(dt);
  StepSquash(dt);
  StepMark(dt);
}

void HitEffects::StepParticles(float dt) {
  // The count must match the slots with time left: were it to reach zero early, the remaining
  // particles would freeze on screen.
  if (liveParticles_ == 0) return;
  for (size_t i = 0; i < particleState_.size(); ++i) {
    Particle& p = particleState_[i];
    if (p.left <= 0.0f) continue;
    p.left -= dt;
    platform::Sprite* sprite = particles[i];
    if (p.left <= 0.0f) {
      sprite->SetVisible(false);
      --liveParticles_;
      continue;
    }
    // At 1/60 s this keeps about 93% of the speed; from 0.25 s up the floor of zero stops the
    // particle instead of reversing it.
    p.velocity = p.velocity * std::max(0.0f, 1.0f - 4.0f * dt);  // air slows them
    p.at = p.at + p.velocity * dt;
    const float f = std::clamp(p.left / settings.particleLife, 0.0f, 1.0f);
    sprite->GetTransform().SetPosition({p.at.x, p.at.y, 0.0f});
    // Shrunk by the sprite's own size: cheaper than a scale, which the transform spreads.
    sprite->SetSize({settings.particleSize * f, settings.particleSize * f});
    sprite->SetColor(sprite->Color().WithAlpha(f));
  }
}

void HitEffects::StepTexts(float dt) {
  for (size_t i = 0; i < textState_.size(); ++i) {
    Floating& f = textState_[i];
    if (f.left <= 0.0f) continue;
    f.left = std::max(0.0f, f.left - dt);
    // With scoreTime 0.7 and 0.175 left, done is 0.75 and the alpha below comes to 0.5.
    const float done = 1.0f - f.left / settings.scoreTime;
    platform::Sprite* text = scoreTexts[i];
    if (f.left <= 0.0f) {
      text->SetVisible(false);
      continue;
    }
    const float rise = f.still ? 0.0f : settings.scoreRise * EaseOut(done);
    text->GetTransform().SetPosition({f.at.x, f.at.y + 0.3f + rise, 0.0f});
    // Full for the first half, then fading away.
    const float alpha = done < 0.5f ? 1.0f : 1.0f - (done - 0.5f) * 2.0f;
    text->SetColor(text->Color().WithAlpha(alpha));
  }
}

void HitEffects::StepSquash(float dt) {
  if (!ball || squashLeft_ <= 0.0f) return;
  squashLeft_ = std::max(0.0f, squashLeft_ - dt);
  // The max above yields exactly zero at the end, so this equality is reliable and the ball's
  // scale and rotation are restored once.
  if (squashLeft_ == 0.0f) {
    ball->SetLocalScale({1.0f, 1.0f, 1.0f});
    ball->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    return;
  }
  // Deepest at once, then springing back to round.
  const float f = squashLeft_ / settings.squashTime;
  // At a squashDepth of 0.7, f = 0.5 gives a width of 0.85 and a height of about 1.08.
  const float flat = 1.0f - (1.0f - settings.squashDepth) * f;
  ball->SetLocalScale({flat, 1.0f / std::sqrt(flat), 1.0f});
}

void HitEffects::StepMark(float dt) {
  if (!mark || markLeft_ <= 0.0f) return;
  markLeft_ = std::max(0.0f, markLeft_ - dt);
  if (markLeft_ == 0.0f) {
    mark->SetVisible(false);
    return;
  }
  const float done = 1.0f - markLeft_ / settings.markTime;
  // With markGrowth 3, halfway through the time the scale is already 1 + 2 * 0.75 = 2.5, while
  // alpha has fallen evenly to 0.5.
  const float s = 1.0f + (settings.markGrowth - 1.0f) * EaseOut(done);
  mark->GetTransform().SetLocalScale({s, s, 1.0f});
  mark->SetColor(mark->Color().WithAlpha(1.0f - done));
}

}  // namespace Zendrix
