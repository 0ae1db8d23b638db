// The pose of a scene object: position, rotation and scale, local to its parent.
//
// World values are derived through the parent chain on each read, which is
// cheap for the game's flat scenes. Euler angles are in degrees and read back
// in [0, 360); angles that were set are read back as set (wrapped), so a level
// saved from the scene keeps its numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/math.h"

namespace platform {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : object_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *object_; }

  /// Position relative to the parent, world units.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
  }
  /// World position.
  Vec3 Position() const;
  void SetPosition(Vec3 world);

  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Quat Rotation() const;
  void SetRotation(Quat world);

  /// Local Euler angles in degrees, in [0, 360).
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  /// World Euler angles in degrees, in [0, 360).
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);

  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
  }
  /// Product of the scales up the parent chain (exact without rotated, non-uniform parents).
  Vec3 LossyScale() const;

  /// A point in this transform's local space, in world space.
  Vec3 TransformPoint(Vec3 local) const;
  /// A world point in this transform's local space.
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  /// Changes whenever this pose or an ancestor's changes (cheap test for caches of world poses).
  uint64_t PoseStamp() const { return version_ + (parent_ ? parent_->PoseStamp() : 0); }

  /// Re-parents; with keepWorldPose the world position, rotation and (approximately) scale stay.
  void SetParent(Transform* parent, bool keepWorldPose = true);

 private:
  SceneObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::optional<Vec3> localEulerAsSet_;  // cleared whenever the rotation is set otherwise
  uint64_t version_ = 0;
};

}  // namespace platform
