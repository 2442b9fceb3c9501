/*
 * Works out world poses on demand by walking up the parent chain; only local values are stored.
 * World setters convert their value into the parent's space and write through Set, which draws a
 * new stamp when the bits differ. SetParent ties this together: it reads the world pose, relinks
 * both sides of the parent-child link, writes the pose back through those setters and then tells
 * the owner.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

std::uint64_t NextStamp() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Transform::Transform(SceneObject& owner) : owner_(owner), stamp_(NextStamp()) {}

void Transform::Changed() { stamp_ = NextStamp(); }

std::uint64_t Transform::changeVersion() const {
  std::uint64_t version = stamp_;
  // With an own stamp of 5 and a parent at 9 the reading is 9; moving to a parent at 3 draws a
  // stamp above 9, so the reading cannot fall back to 5.
  for (const Transform* t = parent_; t; t = t->parent_) version = std::max(version, t->stamp_);
  return version;
}

void Transform::position(const Vector3& value) {
  // A parent at x 10 with scale 2 and no rotation turns world x 16 into local x 3.
  Set(localPosition_, parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(const Quaternion& value) {
  Set(localRotation_, parent_ ? parent_->rotation().Inverse() * value : value);
}

Vector3 Transform::lossyScale() const {
  // Multiplies axis by axis and leaves rotations out, so it is only an approximation for a rotated
  // child of an unevenly scaled parent.
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undoes TransformPoint from the root down: ancestors first, then this level's offset, rotation
  // and scale. An axis scaled to 0 has no inverse and yields 0.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
          divide(unrotated.z, localScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) {
    if (newParent) SetAsLastSibling();
    return;
  }
  // A cycle would make the walks up parent_ endless.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("\"{}\" cannot become a child of its own descendant \"{}\"", owner_.name(),
               newParent->owner_.name());
    return;
  }
  if (newParent && &newParent->owner_.world() != &owner_.world()) {
    Log::Error("\"{}\" cannot be parented to an object of another world", owner_.name());
    return;
  }
  // Read before detaching, since all four depend on the old parent.
  bool wasActive = owner_.activeInHierarchy();
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    position(worldPosition);
    rotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // Needed even after the setters: the scale bypasses Set, and a former root got no stamp from
  // DetachFromParent.
  Changed();
  owner_.HierarchyChanged(wasActive);
}

// Leaves the local values alone, so the world pose shifts unless the caller rewrites it.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Changed();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("child index " + std::to_string(index) + " of \"" + owner_.name() + "\"");
  return *children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The index counts without this transform: in A, B, C, moving A to 2 gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

// Takes the first child of each name and does not backtrack: if two children are called a and only
// the second holds b, a/b finds none. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_.name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
