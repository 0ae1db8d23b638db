/*
 * Keeps position, rotation and scale relative to the parent and works out world values by
 * recursing up the parent chain on every call, with no cache. World setters convert to local
 * values through the parent, and each change raises version_. Euler angles are remembered next to
 * the quaternion, because many angle triples give the same rotation.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {
namespace {

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, hence this last check;
  // -90 simply gives 270.
  return r >= 360.0f ? 0.0f : r;
}

float SafeInverse(float v) {
  // An axis scaled to zero maps back to 0 instead of infinity or NaN.
  return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v;
}

}  // namespace

Vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  ++version_;
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  localEulerAsSet_.reset();
  ++version_;
}

Quat Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world);
}

Vec3 Transform::LocalEulerAngles() const {
  if (localEulerAsSet_) return *localEulerAsSet_;
  return localRotation_.EulerAngles();
}

void Transform::SetLocalEulerAngles(Vec3 d) {
  localRotation_ = Quat::Euler(d);
  localEulerAsSet_ = Vec3{Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
  ++version_;
}

Vec3 Transform::EulerAngles() const {
  return parent_ ? Rotation().EulerAngles() : LocalEulerAngles();
}

void Transform::SetEulerAngles(Vec3 d) {
  if (parent_) {
    SetRotation(Quat::Euler(d));
  } else {
    SetLocalEulerAngles(d);
  }
}

Vec3 Transform::LossyScale() const {
  return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_.Rotate(Vec3::Scale(localScale_, local));
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse: ancestors, position, rotation, then scale. With no parent or
  // rotation, position x 10 and scale 2, world x 16 gives (16 - 10) / 2 = 3.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 r = localRotation_.Inverse().Rotate(p - localPosition_);
  return {r.x * SafeInverse(localScale_.x), r.y * SafeInverse(localScale_.y),
          r.z * SafeInverse(localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_) {
    assert(p != this && "SetParent would make a transform its own ancestor");
    // With asserts compiled out the call changes nothing; a cycle would make the world getters
    // recurse without end.
    if (p == this) return;
  }
  // Read before parent_ changes, since these getters go through the old parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++version_;
  if (keepWorldPose) {
    std::optional<Vec3> euler = localEulerAsSet_;
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (!parent_) localEulerAsSet_ = euler;
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    ++version_;
    // Divides per axis: world scale 6 under a parent scale of 2 becomes local 3.
    localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                   worldScale.z * SafeInverse(ps.z)};
  }
}

}  // namespace platform
