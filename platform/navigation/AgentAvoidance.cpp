#include "navigation/AgentAvoidance.h"

#include <DetourObstacleAvoidance.h>

#include "engine/scene/Transform.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshObstacle.h"

namespace engine {
namespace {

constexpr int kMaxNeighbours = 32;
constexpr float kHorizon = 2.5f;  // seconds ahead that collisions count
// How far apart two circles count as touching.
constexpr float kContactGap = 1e-3f;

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

void AgentAvoidance::AddCircle(const Vector3& here, float radius, Vector3 there, float otherRadius,
                               const Vector3& velocity, const Vector3& desired) {
  // A neighbour already touching or overlapping is taken as just touching: closing
  // in collides at once, keeping or opening the gap is free. Left overlapping, every
  // velocity but standing still would collide at once, and the agent would stand
  // beside it for good.
  const Vector3 apart{there.x - here.x, 0, there.z - here.z};
  const float distance = apart.magnitude();
  const float contact = radius + otherRadius + kContactGap;
  if (distance < contact) {
    // On the same spot no way is away from it.
    if (distance < kContactGap) return;
    there = here + apart * (contact / distance);
  }
  const float p[3] = {there.x, 0, there.z}, v[3] = {velocity.x, 0, velocity.z}, d[3] = {desired.x, 0, desired.z};
  query_->addCircle(p, otherRadius, v, d);
}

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
    AddCircle(here, agent.radius(), there, other->radius(), other->velocity(), other->desiredVelocity());
    ++count;
  }
  for (const NavMeshObstacle* obstacle : obstacles) {
    if (count >= kMaxNeighbours) break;
    const Vector3 there = obstacle->worldCenter();
    if (obstacle->carving() || Vector3::Distance(here, there) > reach + obstacle->footprintRadius()) continue;
    AddCircle(here, agent.radius(), there, obstacle->footprintRadius(), obstacle->velocity(), obstacle->velocity());
    ++count;
  }
  const Vector3 desired = agent.desiredVelocity();
  if (query_->getObstacleCircleCount() == 0) return desired;
  const Vector3 current = agent.velocity();
  const float p[3] = {here.x, 0, here.z}, v[3] = {current.x, 0, current.z}, d[3] = {desired.x, 0, desired.z};
  float chosen[3] = {desired.x, 0, desired.z};
  const dtObstacleAvoidanceParams params = ParamsFor(agent.obstacleAvoidanceType());
  query_->sampleVelocityAdaptive(p, agent.radius(), agent.speed(), v, d, chosen, &params);
  return {chosen[0], 0, chosen[2]};
}

}  // namespace engine
