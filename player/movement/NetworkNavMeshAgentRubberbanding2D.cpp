#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"

#include "core/entity/Entity.h"
#include "core/support/Extensions.h"
#include <cmath>

#include "core/support/SideCheck.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkReader.h"
#include "net/NetworkTime.h"
#include "net/NetworkWriter.h"
#include "player/NavMesh2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/movement/MovementText.h"

namespace kv {

using engine::Log;
using engine::Vector2;

void NetworkNavMeshAgentRubberbanding2D::Awake() {
  NetworkMovement::Awake();
  if (!entity) entity = GetComponent<Entity>();
}

bool NetworkNavMeshAgentRubberbanding2D::IsValidDestination(Vector2) const {
  const Entity* player = entity.get();
  if (!player || player->health() <= 0) return false;
  const EntityState state = player->stateId();
  return state == EntityState::IDLE || state == EntityState::MOVING;
}

std::string NetworkNavMeshAgentRubberbanding2D::ReportRefusal(Vector2 position, const NavMeshAgent2D* walker,
                                                             float distance) const {
  if (!position.IsFinite()) return "a position that is not finite";
  if (!walker) return "no agent";
  if (distance > walker->speed() * kMaxReportSeconds)
    return fmt::format("{} is more than {} s of walking away", PlanePoint(position), kMaxReportSeconds);
  // Most reports lie on the polygon the copy stands on or walks into: no search for those.
  NavMeshHit2D hit;
  if (!walker->IsOverItsPolygonOrTheNext(position) &&
      !NavMesh2D::SamplePosition(position, hit, kMeshTolerance, NavMesh2D::AllAreas))
    return fmt::format("{} is off the mesh", PlanePoint(position));
  return {};
}

bool NetworkNavMeshAgentRubberbanding2D::ChangedSinceSent(Vector2 position, const NavMeshAgent2D* walker) const {
  return !lastSent_ || lastSent_->position != position || (walker && lastSent_->speed != walker->speed());
}

void NetworkNavMeshAgentRubberbanding2D::Update() {
  // Another player's copy on a client has nothing to do here: its position is not
  // read. The side flags are the ones its identity gave it: no identity is asked.
  const bool server = spawnFlags().server;
  const bool local = spawnFlags().localPlayer;
  if (!server && !local) return;
  const Vector2 position = Position();
  if (server) {
    // A standing player's speed is not read: no jump to look for.
    if (position != lastServerPosition) {
      if (NavMeshAgent2D* walker = agent.get();
          walker && Vector2::Distance(position, lastServerPosition) > walker->speed())
        MarkDirty();
      lastServerPosition = position;
    }
  }
  if (!local) return;
  const double now = world().Get<engine::NetworkTime>().time();
  if (now < lastSentTime + syncInterval) return;
  // A host's own player is the server's copy: nothing to report, only to send.
  if (server) {
    if (ChangedSinceSent(position, agent.get())) MarkDirty();
  } else {
    cmdMoved.Send(*this, position);
  }
  lastSentTime = now;
}

bool NetworkNavMeshAgentRubberbanding2D::AlreadyGoing(const NavMeshAgent2D& walker, Vector2 position) const {
  // A standing owner reports the same point every interval: no new path for it.
  constexpr float kSamePoint = 0.01f;
  const bool walking = walker.hasPath() || walker.pathPending();
  return Vector2::Distance(walking ? walker.destination() : Position(), position) <= kSamePoint;
}

void NetworkNavMeshAgentRubberbanding2D::CmdMoved(Vector2 position) {
  NavMeshAgent2D* walker = agent.get();
  const Vector2 server = Position();
  const float distance = Vector2::Distance(server, position);  // not a number for a point that is not finite
  const std::string refusal = ReportRefusal(position, walker, distance);
  if (!refusal.empty()) Log::Warning("CmdMoved of {} refused: {}", name(), refusal);
  else if (!AlreadyGoing(*walker, position) && IsValidDestination(position)) {
    walker->stoppingDistance(0);
    walker->destination(position);
  }
  // Only a change costs bytes; an owner that has strayed is sent the server's
  // position so that it takes it back.
  const bool strayed = walker && (!position.IsFinite() || distance > 2 * walker->speed());
  if (strayed || ChangedSinceSent(server, walker)) MarkDirty();
}

void NetworkNavMeshAgentRubberbanding2D::ResetMovement() {
  if (!ServerOnly<&NetworkNavMeshAgentRubberbanding2D::ResetMovement>(world())) return;
  targetResetMovement.Send(*this, Position());
  MarkDirty();
}

void NetworkNavMeshAgentRubberbanding2D::SendWarped(Vector2 position) {
  // A warped agent would walk back to the destination it had before.
  Extensions::ResetMovement(agent.get());
  rpcWarped.Send(*this, position);
}

void NetworkNavMeshAgentRubberbanding2D::RpcWarped(Vector2 position) { StopAt("RpcWarped", position); }

void NetworkNavMeshAgentRubberbanding2D::TargetResetMovement(Vector2 resetPosition) {
  StopAt("TargetResetMovement", resetPosition);
}

void NetworkNavMeshAgentRubberbanding2D::StopAt(const char* call, Vector2 position) {
  if (!position.IsFinite()) {
    Log::Warning("{} of {} refused: a position that is not finite", call, name());
    return;
  }
  // Stopped first, so that the agent does not walk back to where it was going.
  NavMeshAgent2D* walker = agent.get();
  Extensions::ResetMovement(walker);
  if (walker) walker->Warp(position);
}

bool NetworkNavMeshAgentRubberbanding2D::OnSerialize(engine::NetworkWriter& writer, bool) {
  const NavMeshAgent2D* walker = agent.get();
  const player_movement::State state{Position(), walker ? walker->speed() : 0.0f};
  writer.Write(state.position);
  writer.WriteFloat(state.speed);
  lastSent_ = state;
  return true;
}

player_movement::State NetworkNavMeshAgentRubberbanding2D::ReadState(engine::NetworkReader& reader) {
  player_movement::State state;
  state.position = reader.Read<Vector2>();
  state.speed = reader.ReadFloat();
  if (!state.position.IsFinite() || !std::isfinite(state.speed) || state.speed < 0)
    throw engine::EndOfDataError("a movement state of " + name() + " that is not finite");
  return state;
}

void NetworkNavMeshAgentRubberbanding2D::Apply(const player_movement::State& state) {
  NavMeshAgent2D* walker = agent.get();
  if (!walker) return;
  if (!walker->isOnNavMesh()) {
    Log::Warning("NetworkNavMeshAgent.OnSerialize: agent not on NavMesh, name={} position={} new position={}", name(),
                 SpacePoint(transform().position()), PlanePoint(state.position));
    return;
  }
  // A host's server copy is the truth already.
  if (isServer()) return;
  if (!isLocalPlayer()) {
    walker->stoppingDistance(0);
    walker->speed(state.speed);
    walker->destination(state.position);
  }
  if (Vector2::Distance(Position(), state.position) > 2 * walker->speed()) walker->Warp(state.position);
}

void NetworkNavMeshAgentRubberbanding2D::Fields(engine::FieldVisitor& visitor) {
  NetworkMovement::Fields(visitor);
  visitor.Field("agent", agent);
  visitor.Field("entity", entity);
}

}  // namespace kv
