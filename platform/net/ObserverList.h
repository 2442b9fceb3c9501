#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class NetworkConnection;

// The connections that observe an object, by connection id in ascending order.
// Most objects are seen by one or a few: the first lies inside the list, so a
// send that visits many objects reads it in the object's own lines, and more
// lie side by side, not one allocation each.
class ObserverList {
 public:
  using value_type = std::pair<int, NetworkConnection*>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // False when that connection id observes already.
  bool Add(int connectionId, NetworkConnection* connection) {
    iterator at = LowerBound(connectionId);
    if (at != end() && at->first == connectionId) return false;
    const std::size_t place = static_cast<std::size_t>(at - begin());
    if (size_ == capacity_) Grow();
    value_type* entries = data();
    std::move_backward(entries + place, entries + size_, entries + size_ + 1);
    entries[place] = {connectionId, connection};
    ++size_;
    return true;
  }
  // The entry after the one removed.
  iterator Remove(iterator at) {
    std::move(at + 1, end(), at);
    --size_;
    return at;
  }
  void Remove(int connectionId) {
    iterator at = LowerBound(connectionId);
    if (at != end() && at->first == connectionId) Remove(at);
  }
  void Clear() { size_ = 0; }

 private:
  value_type* data() { return heap_ ? heap_.get() : &first_; }
  const value_type* data() const { return heap_ ? heap_.get() : &first_; }
  iterator LowerBound(int connectionId) {
    return std::lower_bound(begin(), end(), connectionId,
                            [](const value_type& entry, int id) { return entry.first < id; });
  }
  void Grow() {
    const std::uint32_t capacity = capacity_ * 2;
    auto grown = std::make_unique<value_type[]>(capacity);
    std::copy(begin(), end(), grown.get());
    heap_ = std::move(grown);
    capacity_ = capacity;
  }

  value_type first_{};
  std::unique_ptr<value_type[]> heap_;  // once more than one observe
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};

}  // namespace engine
