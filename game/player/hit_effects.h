// What a hit looks and feels like, beside the rules: a burst of small particles in the object's
// colour, a "+10" that floats up from a faded reflect object, a brief squash of the ball along
// the surface it met, a gold ring round the hit that completes the level, and a short
// vibration where the device has one (with the player's vibration switch on).
//
// Nothing here is made while the ball flies: the particles, the texts and the ring are made
// with the scene and taken in turn (the oldest first when all are in use), so a hit costs a few
// writes of positions and colours. With motion reduced there are no particles and no squash,
// and the "+10" fades where it appeared.
//
// One per game scene; the player tells it of each hit.
#pragma once

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace platform {
class Sprite;
class Transform;
}  // namespace platform

namespace Zendrix {

class HitEffects : public platform::Component {
 public:
  /// How the effects move, fade and feel.
  struct Settings {
    /// Particles of one burst on a reflect object, and on an obstacle.
    int reflectBurst = 14;
    int obstacleBurst = 7;
    /// World units a second a particle starts at (the fastest), and seconds it lasts.
    float particleSpeed = 4.5f;
    float particleLife = 0.45f;
    /// World units across a particle at its start.
    float particleSize = 0.16f;
    /// Seconds the "+10" lasts, and the world units it rises.
    float scoreTime = 0.7f;
    float scoreRise = 0.7f;
    /// Seconds of the squash, and how flat the ball gets at its deepest (its width along the
    /// surface's normal, of 1).
    float squashTime = 0.14f;
    float squashDepth = 0.7f;
    /// Seconds the completing hit's ring grows, and to how many times its size.
    float markTime = 0.6f;
    float markGrowth = 3.0f;
    /// Milliseconds of a hit's vibration.
    int vibration = 15;
  };

  Settings settings;

  // --- set by the scene ----------------------------------------------------------
  /// The particles, each a hidden sprite on an object of its own.
  std::vector<platform::Sprite*> particles;
  /// The "+10"s, each a hidden sprite of the text's picture on an object of its own: a sprite
  /// moves and fades at the cost of a particle, where a text of the interface moved each frame
  /// would cost the drawing many times more.
  std::vector<platform::Sprite*> scoreTexts;
  /// The completing hit's ring (hidden).
  platform::Sprite* mark = nullptr;
  /// The ball's transform, which the squash scales and turns.
  platform::Transform* ball = nullptr;

  /// A reflect object of `color` at `objectAt` faded: particles at the ball `ballAt`, thrown off
  /// the surface of normal `normal`, the "+10", the squash; `completes` marks the hit that
  /// met the level's goal.
  void ReflectHit(platform::Vec2 ballAt, platform::Vec2 normal, platform::Vec2 objectAt,
                  platform::Rgba color, bool completes);
  /// An obstacle of `color` was hit: a smaller burst and the squash.
  void ObstacleHit(platform::Vec2 ballAt, platform::Vec2 normal, platform::Rgba color);

  /// Particles flying now.
  int LiveParticles() const;
  /// "+10" texts showing now.
  int LiveScoreTexts() const;
  /// The completing ring is showing.
  bool IsMarkShowing() const;
  /// The ball is squashed now.
  bool IsSquashing() const { return squashLeft_ > 0.0f; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  struct Particle {
    platform::Vec2 at;
    platform::Vec2 velocity;
    float left = 0.0f;
  };
  struct Floating {
    platform::Vec2 at;  // world units
    float left = 0.0f;
    bool still = false;  // motion reduced when it appeared: it fades where it is
  };

  void Burst(platform::Vec2 at, platform::Vec2 normal, platform::Rgba color, int count);
  void Squash(platform::Vec2 normal);
  void Vibrate();
  void StepParticles(float dt);
  void StepTexts(float dt);
  void StepSquash(float dt);
  void StepMark(float dt);

  std::vector<Particle> particleState_;  // one a particle, sized with the scene
  std::vector<Floating> textState_;
  size_t nextParticle_ = 0;
  size_t nextText_ = 0;
  uint32_t seed_ = 0x2545F491u;
  float squashLeft_ = 0.0f;
  float markLeft_ = 0.0f;
  int liveParticles_ = 0;  // particles whose life is not over
  platform::Vec2 markAt_{};
};

}  // namespace Zendrix
