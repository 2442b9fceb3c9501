#pragma once

#include <memory>
#include <vector>

#include "engine/scene/WorldSystem.h"
#include "navigation/AgentAvoidance.h"
#include "navigation/NavMeshSource.h"
#include "navigation/PathQueue.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class World;

// The navigation of one world (world.Get<NavigationSystem>()): its mesh, baked
// from the "navigation" section of the scene loaded last that has one (see
// NavMeshSource for its form) or from code, its agents and obstacles, and the
// path finder's budget.
//
// Each frame, at its start: obstacles follow their objects and carve, the tiles
// they changed are rebuilt, agents moved by others take their new place, the path
// finder spends its iterations, and every agent takes its step.
class NavigationSystem final : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  void SceneLoaded(const Scene& scene) override;
  void BeginFrame() override;

  // Bakes a new mesh and puts every agent on it; false (logged) when the source
  // is refused, the mesh in use then staying.
  bool Build(const NavMeshSource& source);
  const NavMeshData* mesh() const { return mesh_.get(); }
  NavMeshData* mesh() { return mesh_.get(); }

  // Search iterations the path finder spends per frame, for all agents together
  // (at least 1).
  int pathfindingIterationsPerFrame() const { return iterationsPerFrame_; }
  void pathfindingIterationsPerFrame(int value) { iterationsPerFrame_ = value < 1 ? 1 : value; }

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  void Add(NavMeshAgent& agent) { agents_.push_back(&agent); }
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshObstacle& obstacle) { obstacles_.push_back(&obstacle); }
  void Remove(NavMeshObstacle& obstacle);
  PathQueue& paths() { return paths_; }
  void PrefetchAhead(std::size_t i) const;

  World& world_;
  std::unique_ptr<NavMeshData> mesh_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  PathQueue paths_;
  AgentAvoidance avoidance_;
  std::vector<Vector3> chosen_;  // each agent's velocity for this step
  int iterationsPerFrame_ = 100;
};

}  // namespace engine
