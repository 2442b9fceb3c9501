#pragma once

#include "engine/math/Vector2.h"
#include "net/RemoteCall.h"
#include "player/movement/NetworkMovement.h"

namespace kv {

namespace walker_movement {
struct State {
  engine::Vector2 position;
  float speed = 0;
  bool hasPath = false;
  engine::Vector2 destination;
  float stoppingDistance = 0;
  engine::Vector2 velocity;
};
}  // namespace walker_movement

// The networked movement of a walker whose movement the server decides: its
// state is the position and speed, then whether it has a path, then the
// destination and stopping distance (with a path) or the velocity (without).
// Clients let their own agent walk the same way, and jump when far off. It
// sends nothing while the walker follows an unchanged path or velocity.
class NetworkNavMeshAgent2D : public NetworkMovement<walker_movement::State> {
 public:
  // Client: the velocity last received without a path; zero with one.
  engine::Vector2 requiredVelocity;
  // Server: what the previous frame saw and the state last written.
  engine::Vector2 lastUpdatePosition;
  engine::Vector2 lastSerializedDestination;
  engine::Vector2 lastSerializedVelocity;
  bool hadPath = false;
  // Farther than this from where the server stopped, a client walks the rest.
  static constexpr float kStopTolerance = 0.01f;

  void RpcWarped(engine::Vector2 position);
  static inline const engine::ClientRpc<&NetworkNavMeshAgent2D::RpcWarped> rpcWarped;

  bool OnSerialize(engine::NetworkWriter& writer, bool initialState) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
  walker_movement::State ReadState(engine::NetworkReader& reader) override;
  void Apply(const walker_movement::State& state) override;

 private:
  bool HasPath() const;
};

}  // namespace kv
