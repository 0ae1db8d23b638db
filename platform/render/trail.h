// A trail behind a moving object: a ribbon through the positions it passed in the last moments,
// narrowing and fading towards its tail.
//
// While its object is active, the trail notes the object's world position every frame (a new
// point once the object has moved far enough) and forgets points older than its time; it
// starts empty each time its object becomes active and is cleared when it becomes inactive,
// so switching the object off and on never joins two flights. Time is scaled game time: a
// paused game holds its trail. The head of the ribbon follows the object's current position.
#pragma once

#include <array>
#include <cstddef>

#include "platform/math/math.h"
#include "platform/render/drawable.h"

namespace platform {

class Trail : public Drawable {
 public:
  struct Settings {
    /// Seconds a point of the trail lasts.
    float time = 0.3f;
    /// Width at the head and at the tail, world units.
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    /// Colour at the head; the alpha falls to 0 at the tail.
    Rgba color{1.0f, 1.0f, 1.0f, 0.6f};
    /// The object must move this far (world units) before a new point is noted.
    float minDistance = 0.04f;
    /// Behind sprites of order 0 unless set otherwise.
    int sortingOrder = -1;
  };
  /// Points kept at most; the oldest go first.
  static constexpr size_t kCapacity = 128;

  Trail() : Trail(Settings{}) {}
  explicit Trail(Settings settings);

  const Settings& GetSettings() const { return settings_; }
  void SetColor(Rgba color) { settings_.color = color; }
  /// Forgets every point.
  void Clear() { count_ = 0; }
  /// Points noted and not yet expired.
  size_t PointCount() const { return count_; }
  /// The i-th point, oldest first.
  Vec2 Point(size_t i) const { return points_[(first_ + i) % kCapacity].position; }

  void Draw(Painter& painter) override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame() override;

 private:
  struct Sample {
    Vec2 position;
    double time = 0.0;
  };
  void Note(Vec2 position, double now);
  void Expire(double now);

  Settings settings_;
  std::array<Sample, kCapacity> points_{};
  size_t first_ = 0, count_ = 0;
};

}  // namespace platform
