#pragma once

#include <optional>
#include <utility>

#include "core/network/NetworkBehaviourNonAlloc.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "player/NavMeshAgent2D.h"

namespace kv {

// What the two movement components share: the walker's agent, its plane
// position, and a state that is read aside whole (ReadState raises
// EndOfDataError for a bad one) and applied only once the object's whole state
// has been read.
template <class State>
class NetworkMovement : public NetworkBehaviourNonAlloc {
 public:
  engine::Ref<NavMeshAgent2D> agent;

 protected:
  void Awake() override {
    if (!agent) agent = GetComponent<NavMeshAgent2D>();
  }
  engine::Vector2 Position() const {
    const engine::Vector3 p = transform().position();
    return {p.x, p.y};
  }
  virtual State ReadState(engine::NetworkReader& reader) = 0;
  virtual void Apply(const State& state) = 0;

  void OnDeserializePending(engine::NetworkReader& reader, bool) override { pending_ = ReadState(reader); }
  void OnCommitPending() override {
    if (pending_) Apply(*std::exchange(pending_, std::nullopt));
  }
  void OnDropPending() override { pending_.reset(); }

 private:
  std::optional<State> pending_;
};

}  // namespace kv
