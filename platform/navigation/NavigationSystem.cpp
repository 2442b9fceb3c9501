/*
 * Owns the navigation mesh and drives the registered agents and obstacles over it once a frame.
 * SceneLoaded or Build supplies the mesh; BeginFrame then tracks obstacles, applies carving,
 * relocates displaced agents, runs path searches within the iteration budget, and finally plans
 * and moves the agents. That order matters, because each step works on what the one before it has
 * settled.
 */
#include "navigation/NavigationSystem.h"

#include "engine/runtime/AskAhead.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavMeshData.h"
#include "navigation/NavMeshObstacle.h"

namespace engine {

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() {
  // Components can outlive the system; with the pointer null, an obstacle's OnDisable no longer
  // calls into it.
  for (NavMeshAgent* agent : agents_) agent->system_ = nullptr;
  for (NavMeshObstacle* obstacle : obstacles_) obstacle->system_ = nullptr;
}

void NavigationSystem::SceneLoaded(const Scene& scene) {
  const nlohmann::json* section = scene.Section("navigation");
  // A scene without the section, or with a malformed one, leaves the current mesh in place.
  if (!section) return;
  if (std::optional<NavMeshSource> source = NavMeshSource::Parse(*section, scene.file())) Build(*source);
}

bool NavigationSystem::Build(const NavMeshSource& source) {
  // Baked before anything is changed, so a failed bake keeps the old mesh and its paths.
  std::unique_ptr<NavMeshData> baked = NavMeshData::Bake(source);
  if (!baked) return false;
  paths_.Restart();
  mesh_ = std::move(baked);
  // The pieces refer to the replaced mesh. Emptying the lists also makes each carving obstacle cut
  // itself into the new mesh at its next Track.
  for (NavMeshObstacle* obstacle : obstacles_) obstacle->ForgetCarving();
  for (NavMeshAgent* agent : agents_) agent->Relocate();
  return true;
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
  // Cancelled first, so that no search is left for an agent no longer in the list.
  paths_.Cancel(agent);
  std::erase(agents_, &agent);
}

void NavigationSystem::Remove(NavMeshObstacle& obstacle) { std::erase(obstacles_, &obstacle); }

void NavigationSystem::PrefetchAhead(std::size_t i) const {
  // A pass reads each agent's own lines, then its transform's: the agent's are
  // asked for further ahead, so that its transform's address is known in time.
  AskAhead<8, 4>(agents_, i, [](const NavMeshAgent* agent, std::size_t place) {
    if (place == 0) agent->PrefetchHot();
    else agent->transform().PrefetchPosition();
  });
}

void NavigationSystem::BeginFrame() {
  const float deltaTime = world_.time().deltaTime;
  // Runs even without a mesh, so that obstacle positions and velocities stay current.
  for (NavMeshObstacle* obstacle : obstacles_) obstacle->Track(mesh_.get(), deltaTime);
  if (!mesh_) return;
  // Comes after every Track, so this frame's cuts are included before paths are checked.
  if (mesh_->UpdateCarving()) {
    paths_.Restart();
    for (NavMeshAgent* agent : agents_) agent->CheckPath();
  }
  bool steering = false;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    PrefetchAhead(i);
    NavMeshAgent* agent = agents_[i];
    if (!Vector3::Identical(agent->transform().position(), agent->written_)) agent->Relocate();
    // One agent with avoidance is enough to send all of them through the separate passes below.
    steering |= agent->obstacleAvoidanceType() != ObstacleAvoidanceType::None;
  }
  paths_.Run(*mesh_, iterationsPerFrame_);

  if (!steering) {
    // No agent looks at another's step: each plans and moves in one visit.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      PrefetchAhead(i);
      NavMeshAgent* agent = agents_[i];
      agent->Plan();
      agent->Move(Vector3(agent->desired_), deltaTime);
    }
    return;
  }
  // Steering looks at the other agents, so all must have planned and none may have moved before
  // the first choice is made; merging these loops would make results depend on list order.
  for (NavMeshAgent* agent : agents_) agent->Plan();
  chosen_.clear();
  for (NavMeshAgent* agent : agents_) {
    const bool avoids = agent->obstacleAvoidanceType() != ObstacleAvoidanceType::None && agent->hasPath_;
    // Pushes one entry per agent, avoiding or not, because the last loop pairs chosen_ with
    // agents_ by index.
    chosen_.push_back(avoids ? avoidance_.Steer(*agent, agents_, obstacles_) : agent->desired_);
  }
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->Move(chosen_[i], deltaTime);
}

}  // namespace engine
