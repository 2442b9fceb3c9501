#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class NetworkBehaviour;

// The networked components of an object, in component-index order. An object
// has a few: up to kInline lie inside the list, so a send that visits many
// objects finds them in the identity's own lines; more lie together in one block.
class BehaviourList {
 public:
  static constexpr std::size_t kInline = 4;

  BehaviourList() = default;
  BehaviourList(const BehaviourList&) = delete;
  BehaviourList& operator=(const BehaviourList&) = delete;

  void Assign(std::span<NetworkBehaviour* const> components) {
    heap_.reset();
    if (components.size() > kInline) heap_ = std::make_unique<NetworkBehaviour*[]>(components.size());
    std::copy(components.begin(), components.end(), data());
    size_ = static_cast<std::uint32_t>(components.size());
  }

  NetworkBehaviour* const* begin() const { return data(); }
  NetworkBehaviour* const* end() const { return data() + size_; }
  std::size_t size() const { return size_; }
  NetworkBehaviour* operator[](std::size_t i) const { return data()[i]; }
  operator std::span<NetworkBehaviour* const>() const { return {data(), size_}; }  // NOLINT: a view of the list

 private:
  NetworkBehaviour** data() { return heap_ ? heap_.get() : first_; }
  NetworkBehaviour* const* data() const { return heap_ ? heap_.get() : first_; }

  NetworkBehaviour* first_[kInline] = {};
  std::unique_ptr<NetworkBehaviour*[]> heap_;  // once there are more than kInline
  std::uint32_t size_ = 0;
};

}  // namespace engine
