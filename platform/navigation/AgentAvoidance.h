#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "navigation/DetourHandle.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

// Local avoidance: picks a velocity near an agent's desired one that keeps clear
// of the agents it gives way to (the same or a more important priority) and of
// the obstacles that do not carve (taken as circles round their boxes). The
// agent's avoidance type sets how many velocities are tried.
class AgentAvoidance {
 public:
  AgentAvoidance();

  Vector3 Steer(const NavMeshAgent& agent, const std::vector<NavMeshAgent*>& agents,
                const std::vector<NavMeshObstacle*>& obstacles);

 private:
  void AddCircle(const Vector3& here, float radius, Vector3 there, float otherRadius, const Vector3& velocity,
                 const Vector3& desired);

  DetourHandle<dtObstacleAvoidanceQuery> query_;
};

}  // namespace engine
