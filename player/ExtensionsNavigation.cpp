// The operations of kv::Extensions that need the navigation agent (declared in core/Extensions.h).
#include "core/support/Extensions.h"
#include "navigation/NavMesh.h"
#include "player/NavMeshAgent2D.h"
#include "player/NavMeshUtils2D.h"

namespace kv {

// Tries the destination itself, then the nearest mesh point within twice the agent's speed (7
// units at speed 3.5), and returns the last corner of the first path found, or the agent's own
// position when both fail. Without an agent the destination comes back unchanged.
engine::Vector2 Extensions::NearestValidDestination(NavMeshAgent2D* agent, engine::Vector2 destination) {
  if (!agent) return destination;
  NavMeshPath2D path;
  if (agent->CalculatePath(destination, path) && !path.corners.empty()) return path.corners.back();
  engine::NavMeshHit hit;
  if (engine::NavMesh::SamplePosition(NavMeshUtils2D::ProjectTo3D(destination), hit, agent->speed() * 2,
                                      engine::NavMesh::AllAreas) &&
      agent->CalculatePath(NavMeshUtils2D::ProjectTo2D(hit.position), path) && !path.corners.empty())
    return path.corners.back();
  return agent->transform().position();
}

void Extensions::ResetMovement(NavMeshAgent2D* agent) {
  if (!agent) return;
  agent->ResetPath();
  // Setting the velocity also wakes the walker's networked components, which ResetPath does not.
  agent->velocity(engine::Vector2::zero());
}

}  // namespace kv
