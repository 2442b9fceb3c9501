/*
 * On the server, Update compares the agent with the values last written and either sets the dirty
 * bit or, for a jump, sends rpcWarped; OnSerialize writes the state and refreshes those values. On
 * a client, ReadState reads and checks the fields, Apply later steers the local agent by them, and
 * Update keeps reapplying the velocity that Apply stored. The stream carries no field tags, so
 * OnSerialize and ReadState must keep the same order and the same hasPath branch.
 */
#include "player/movement/NetworkNavMeshAgent2D.h"

#include <cmath>

#include "core/support/Extensions.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "player/NavMeshAgent2D.h"
#include "player/movement/MovementText.h"

namespace kv {

using engine::Log;
using engine::Vector2;

bool NetworkNavMeshAgent2D::HasPath() const {
  const NavMeshAgent2D* walker = agent.get();
  // A path still being computed counts, so a new destination is sent as a destination and not as a
  // velocity.
  return walker && (walker->hasPath() || walker->pathPending());
}

void NetworkNavMeshAgent2D::Update() {
  NavMeshAgent2D* walker = agent.get();
  if (!walker) return;
  if (isServer()) {
    const bool hasPath = HasPath();
    const Vector2 position = Position();
    // The first matching branch wins: velocity, jumps and the end of a path are looked at only
    // while there is no path.
    if (hasPath) {
      if (walker->destination() != lastSerializedDestination) {
        SetDirtyBit(1);
        lastSerializedDestination = walker->destination();
      }
    } else if (walker->velocity() != lastSerializedVelocity) {
      SetDirtyBit(1);
      lastSerializedVelocity = walker->velocity();
    } else if (Vector2::Distance(position, lastUpdatePosition) > walker->speed()) {
      // More than a whole second of walking in one frame: a jump.
      rpcWarped.Send(*this, position);
    } else if (hadPath) {
      // The path has just ended: the clients stop too.
      SetDirtyBit(1);
    }
    // Stored whichever branch ran, so the next distance spans a single frame.
    lastUpdatePosition = position;
    hadPath = hasPath;
    return;
  }
  if (requiredVelocity != Vector2::zero()) {
    // Again every frame, so the walker keeps the server's velocity until the next state.
    Extensions::ResetMovement(walker);
    walker->velocity(requiredVelocity);
  }
}

void NetworkNavMeshAgent2D::RpcWarped(Vector2 position) {
  if (!position.IsFinite()) {
    Log::Warning("RpcWarped of {} refused: a position that is not finite", name());
    return;
  }
  if (NavMeshAgent2D* walker = agent.get()) walker->Warp(position);
}

bool NetworkNavMeshAgent2D::OnSerialize(engine::NetworkWriter& writer, bool) {
  const NavMeshAgent2D* walker = agent.get();
  const bool hasPath = HasPath();
  writer.Write(Position());
  writer.WriteFloat(walker ? walker->speed() : 0.0f);
  writer.WriteBool(hasPath);
  // HasPath is true only with an agent, so this branch needs no null check.
  if (hasPath) {
    // Recorded at writing, so that Update does not mark the same destination dirty again.
    lastSerializedDestination = walker->destination();
    writer.Write(lastSerializedDestination);
    writer.WriteFloat(walker->stoppingDistance());
  } else {
    lastSerializedVelocity = walker ? walker->velocity() : Vector2::zero();
    writer.Write(lastSerializedVelocity);
  }
  return true;
}

walker_movement::State NetworkNavMeshAgent2D::ReadState(engine::NetworkReader& reader) {
  walker_movement::State state;
  state.position = reader.Read<Vector2>();
  state.speed = reader.ReadFloat();
  state.hasPath = reader.ReadBool();
  if (state.hasPath) {
    state.destination = reader.Read<Vector2>();
    state.stoppingDistance = reader.ReadFloat();
  } else {
    state.velocity = reader.Read<Vector2>();
  }
  // NaN compares false with everything, so `speed < 0` alone would let it pass. Throwing here
  // leaves pending_ unassigned, and Apply never sees the bad state.
  if (!state.position.IsFinite() || !std::isfinite(state.speed) || state.speed < 0 ||
      !state.destination.IsFinite() || !std::isfinite(state.stoppingDistance) || !state.velocity.IsFinite())
    throw engine::EndOfDataError("a movement state of " + name() + " that is not finite");
  return state;
}

void NetworkNavMeshAgent2D::Apply(const walker_movement::State& state) {
  NavMeshAgent2D* walker = agent.get();
  // A host's server copy is the truth already.
  if (!walker || isServer()) return;
  walker->speed(state.speed);
  if (!state.hasPath) {
    walker->ResetPath();
    requiredVelocity = state.velocity;
    // A walker that stopped on the server stops there, not where this copy lags behind.
    if (state.velocity == Vector2::zero() && walker->isOnNavMesh() &&
        Vector2::Distance(Position(), state.position) > kStopTolerance) {
      // A distance left over from an earlier path would halt the agent short of the point.
      walker->stoppingDistance(0);
      walker->destination(state.position);
    }
  } else {
    if (walker->isOnNavMesh()) {
      walker->stoppingDistance(state.stoppingDistance);
      walker->destination(state.destination);
    } else {
      Log::Warning("NetworkNavMeshAgent.OnDeserialize: agent not on NavMesh, name={} position={} destination={}",
                   name(), SpacePoint(transform().position()), PlanePoint(state.destination));
    }
    // Cleared off the mesh too, or Update would go on forcing the old velocity.
    requiredVelocity = Vector2::zero();
  }
  // Two seconds of walking: at speed 5 a copy 12 units off is warped and one 8 off keeps walking;
  // at speed 0 any gap warps.
  if (Vector2::Distance(Position(), state.position) > 2 * state.speed && walker->isOnNavMesh())
    walker->Warp(state.position);
}

void NetworkNavMeshAgent2D::Fields(engine::FieldVisitor& visitor) {
  NetworkMovement::Fields(visitor);
  visitor.Field("agent", agent);
}

}  // namespace kv
