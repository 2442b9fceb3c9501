#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider2D;

// The trigger contacts of one physics world: which pairs touch, and the begin,
// stay and end steps delivered for them. A side's steps go to every component of
// the collider's object, and of its attached rigid body's object when that is
// another one.
class TriggerContacts {
 public:
  // Starts a detection pass; the pairs found are then given to Touch.
  void BeginPass();
  // The pair overlaps in this pass (several calls for one pair count once).
  void Touch(Collider2D& a, Collider2D& b);
  // Begin for new pairs, stay for continuing ones, end for the pairs not found
  // in this pass, in the order the contacts began.
  void Deliver();
  // The collider leaves the world: its contacts end at once.
  void EndAll(Collider2D& collider);

 private:
  struct Contact {
    Collider2D* a;
    Collider2D* b;
    std::uint64_t lastPass;
    bool begun = false;
    bool ended = false;
  };
  struct PairKey {
    const Collider2D* low;
    const Collider2D* high;
    friend bool operator==(const PairKey&, const PairKey&) = default;
  };
  struct PairHash {
    std::size_t operator()(const PairKey& key) const {
      std::size_t low = std::hash<const void*>{}(key.low);
      return low ^ (std::hash<const void*>{}(key.high) + 0x9e3779b97f4a7c15ull + (low << 6) + (low >> 2));
    }
  };
  static PairKey KeyOf(const Collider2D& a, const Collider2D& b);
  // Delivers one step to both sides; stops early when a step ended the contact.
  void DeliverToBoth(std::size_t index, void (*step)(Collider2D& self, Collider2D& other));
  void DropEnded();

  std::vector<Contact> contacts_;  // in the order they began
  std::unordered_map<PairKey, std::size_t, PairHash> index_;
  std::uint64_t pass_ = 0;
  int delivering_ = 0;  // depth of steps running now; ended contacts are dropped at 0
};

}  // namespace engine
