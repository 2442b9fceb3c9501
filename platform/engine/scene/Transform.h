#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent, and
// the ordered list of its children (the sibling order).
//
// Aligned so that what a position read takes lies in one cache line: frames
// read the positions of many objects.
class alignas(32) Transform final : public Object {
 public:
  explicit Transform(SceneObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return owner_; }

  const Vector3& localPosition() const { return localPosition_; }
  void localPosition(const Vector3& value) { Set(localPosition_, value); }
  const Quaternion& localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& value) { Set(localRotation_, value); }
  const Vector3& localScale() const { return localScale_; }
  void localScale(const Vector3& value) { Set(localScale_, value); }

  Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  // Asks for what a position read takes, for a frame that will read it shortly.
  void PrefetchPosition() const { __builtin_prefetch(&parent_); }
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);
  Vector3 lossyScale() const;
  // Changes whenever the world pose may have changed: a write to the local pose of
  // this transform or of an ancestor, or a new parent. Equal readings mean the
  // same world pose, so a reader may keep what it computed from it.
  std::uint64_t changeVersion() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  Transform* parent() const { return parent_; }
  // Moves this transform under the new parent (none for the scene root), at the end
  // of its children; keeps the world pose unless told not to. A parent that is this
  // transform or one of its descendants, or lies in another world, is refused.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by a path of names separated by "/", or none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class SceneObject;
  friend class World;
  void DetachFromParent();
  void Changed();
  // A write of the value already held is no change: readers that keep what they
  // worked out from the pose keep it. Bit for bit: a zero of the other sign is
  // a change, the same not-a-number written again is none.
  template <class T>
  void Set(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    Changed();
  }

  SceneObject& owner_;
  // What a position read and a version read take on each level up, in the
  // second 32 bytes (after the base and the owner): one cache line.
  Transform* parent_ = nullptr;
  Vector3 localPosition_;
  // Drawn from one counter for all transforms: the latest stamp on the way up
  // rises with any change there, even when the way itself changes.
  std::uint64_t stamp_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  std::vector<Transform*> children_;
};

}  // namespace engine
