#pragma once

#include <deque>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;
class PathSearch;

// The agents' path searches, first come first served, under one budget of search
// iterations per frame shared by every agent of the world. A search that the
// budget cuts short goes on next frame; requests behind it wait, their agents'
// paths pending meanwhile.
class PathQueue {
 public:
  PathQueue();
  ~PathQueue();

  void Request(NavMeshAgent& agent);
  void Cancel(NavMeshAgent& agent);
  // The mesh changed under a running search: it starts again.
  void Restart();
  // Searches for up to `iterations` iterations and hands finished paths to their agents.
  void Run(NavMeshData& mesh, int iterations);

  // Longest path an agent keeps; a longer one is cut and counts as partial.
  static constexpr int kMaxPathPolygons = 1024;

 private:
  void Wait(NavMeshAgent& agent, bool first);
  bool Begin(NavMeshData& mesh);
  void Finish(NavMeshData& mesh);

  std::deque<NavMeshAgent*> waiting_;
  NavMeshAgent* active_ = nullptr;
  std::unique_ptr<PathSearch> search_;
  unsigned int activeEnd_ = 0;  // the target's polygon
  Vector3 activeStart_;
  Vector3 activeTarget_;
};

}  // namespace engine
