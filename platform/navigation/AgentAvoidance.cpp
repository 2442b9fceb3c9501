#include "navigation/AgentAvoidance.h"

#include <DetourObstacleAvoidance.h>

#include "engine/scene/Transform.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshObstacle.h"

namespace engine {
namespace {

constexpr int kMaxNeighbours = 32;
constexpr float kHorizon = 2.5f;  // seconds ahead that collisions count

dtObstacleAvoidanceParams ParamsFor(ObstacleAvoidanceType type) {
  dtObstacleAvoidanceParams params{};
  params.velBias = 0.4f;
  params.weightDesVel = 2.0f;
  params.weightCurVel = 0.75f;
  params.weightSide = 0.75f;
  params.weightToi = 2.5f;
  params.horizTime = kHorizon;
  params.gridSize = 33;
  params.adaptiveDivs = type >= ObstacleAvoidanceType::Good ? 7 : 5;
  params.adaptiveRings = type == ObstacleAvoidanceType::High ? 3 : 2;
  params.adaptiveDepth = type == ObstacleAvoidanceType::Low ? 1 : type == ObstacleAvoidanceType::Medium ? 2 : 3;
  return params;
}

}  // namespace

AgentAvoidance::AgentAvoidance() : query_(dtAllocObstacleAvoidanceQuery()) {
  query_->init(kMaxNeighbours, 1);
}

Vector3 AgentAvoidance::Steer(const NavMeshAgent& agent, const std::vector<NavMeshAgent*>& agents,
                              const std::vector<NavMeshObstacle*>& obstacles) {
  const Vector3 here = agent.transform().position();
  const float reach = agent.radius() + agent.speed() * kHorizon;
  query_->reset();
  int count = 0;
  for (const NavMeshAgent* other : agents) {
    if (count >= kMaxNeighbours) break;
    if (other == &agent || !other->isOnNavMesh() || other->avoidancePriority() > agent.avoidancePriority()) continue;
    const Vector3 there = other->transform().position();
    if (Vector3::Distance(here, there) > reach + other->radius()) continue;
    const Vector3 velocity = other->velocity(), desired = other->desiredVelocity();
    const float p[3] = {there.x, 0, there.z}, v[3] = {velocity.x, 0, velocity.z}, d[3] = {desired.x, 0, desired.z};
    query_->addCircle(p, other->radius(), v, d);
    ++count;
  }
  for (const NavMeshObstacle* obstacle : obstacles) {
    if (count >= kMaxNeighbours) break;
    const Vector3 there = obstacle->worldCenter();
    if (obstacle->carving() || Vector3::Distance(here, there) > reach + obstacle->footprintRadius()) continue;
    const Vector3 velocity = obstacle->velocity();
    const float p[3] = {there.x, 0, there.z}, v[3] = {velocity.x, 0, velocity.z};
    query_->addCircle(p, obstacle->footprintRadius(), v, v);
    ++count;
  }
  const Vector3 desired = agent.desiredVelocity();
  if (count == 0) return desired;
  const Vector3 current = agent.velocity();
  const float p[3] = {here.x, 0, here.z}, v[3] = {current.x, 0, current.z}, d[3] = {desired.x, 0, desired.z};
  float chosen[3] = {desired.x, 0, desired.z};
  const dtObstacleAvoidanceParams params = ParamsFor(agent.obstacleAvoidanceType());
  query_->sampleVelocityAdaptive(p, agent.radius(), agent.speed(), v, d, chosen, &params);
  return {chosen[0], 0, chosen[2]};
}

}  // namespace engine
