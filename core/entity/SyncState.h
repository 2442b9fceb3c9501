#pragma once

#include <string>

#include "core/entity/EntityState.h"
#include "net/SyncVar.h"

namespace kv {

// An entity's synchronised state: the text travels and is what the edges read,
// the interned value is what the frame compares. Every write on this side goes
// through here and a received text through the owner's change hook (Received),
// so the two never part.
class SyncState {
 public:
  template <class Owner, class A, class B>
  SyncState(Owner* owner, EntityState initial, void (Owner::*hook)(A, B))
      : value_(initial), text_(owner, StateText(initial), hook) {}
  SyncState(const SyncState&) = delete;
  SyncState& operator=(const SyncState&) = delete;

  EntityState value() const { return value_; }
  const std::string& get() const { return text_.get(); }
  operator const std::string&() const { return text_.get(); }  // NOLINT: reads like the text

  // Any text; one the wire cannot carry is refused and the state stays.
  SyncState& operator=(const std::string& text) {
    text_ = text;
    Received();
    return *this;
  }
  // Other has no text of its own: the state stays as it is.
  SyncState& operator=(EntityState state) {
    if (state == EntityState::Other || state == value_) return *this;
    text_ = StateText(state);
    value_ = state;
    return *this;
  }
  // The text has changed under the value (a client's received state).
  void Received() { value_ = InternState(text_.get()); }

 private:
  // First: the frame reads it beside the entity's other hot fields.
  EntityState value_;
  engine::SyncVar<std::string> text_;
};

}  // namespace kv
