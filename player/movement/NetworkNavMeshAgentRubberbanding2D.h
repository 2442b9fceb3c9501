#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "net/RemoteCall.h"
#include "player/movement/NetworkMovement.h"

namespace kv {

class Entity;

namespace player_movement {
struct State {
  engine::Vector2 position;
  float speed = 0;
};
}  // namespace player_movement

// The player's networked movement. The owning client moves at once and reports
// its position every send interval (CmdMoved); the server walks its copy there
// by the mesh and sends its position and speed to every observer. The owner
// takes the server's position only when it has strayed more than two seconds of
// walking from it; other clients walk to it. Its state is position then speed
// (two floats, then a float), the same at spawn and on every change.
class NetworkNavMeshAgentRubberbanding2D : public NetworkMovement<player_movement::State> {
 public:
  engine::Ref<Entity> entity;
  // Server: the player's position at the previous frame.
  engine::Vector2 lastServerPosition;
  // Owner: network time of the last report.
  double lastSentTime = 0;

  // A report farther than this many seconds of walking from the server's copy,
  // or off the mesh, is refused: the server never paths to where its copy could
  // not have walked.
  static constexpr float kMaxReportSeconds = 3;
  // How far off the mesh a reported point may lie (the agent's own radius).
  static constexpr float kMeshTolerance = 0.5f;

  // Server: a report is followed while the player lives and stands or walks.
  bool IsValidDestination(engine::Vector2 position) const;
  // Server only: puts the owner back at the server's position (death).
  void ResetMovement();
  // Server: tells every observer, the owner included, that the player jumped;
  // the server's copy stands where it landed.
  void SendWarped(engine::Vector2 position);

  void CmdMoved(engine::Vector2 position);
  void RpcWarped(engine::Vector2 position);
  void TargetResetMovement(engine::Vector2 resetPosition);

  static inline const engine::Command<&NetworkNavMeshAgentRubberbanding2D::CmdMoved> cmdMoved;
  static inline const engine::ClientRpc<&NetworkNavMeshAgentRubberbanding2D::RpcWarped> rpcWarped;
  static inline const engine::TargetRpc<&NetworkNavMeshAgentRubberbanding2D::TargetResetMovement>
      targetResetMovement;

  bool OnSerialize(engine::NetworkWriter& writer, bool initialState) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Update() override;
  player_movement::State ReadState(engine::NetworkReader& reader) override;
  void Apply(const player_movement::State& state) override;

 private:
  void MarkDirty() { SetDirtyBit(1); }
  // Server: why a reported position cannot be walked to, or the empty text;
  // `distance` is the report's from the server's copy.
  std::string ReportRefusal(engine::Vector2 position, const NavMeshAgent2D* walker, float distance) const;
  // The server's position or speed differ from what it last sent.
  bool ChangedSinceSent(engine::Vector2 position, const NavMeshAgent2D* walker) const;
  // The server's copy is there already, or on its way there.
  bool AlreadyGoing(const NavMeshAgent2D& walker, engine::Vector2 position) const;
  // A client: stops the agent and puts it at the position the server sent.
  void StopAt(const char* call, engine::Vector2 position);

  std::optional<player_movement::State> lastSent_;
};

}  // namespace kv
