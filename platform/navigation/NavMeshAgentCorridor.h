#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <array>
#include <type_traits>

namespace engine {

// What an agent holds of Detour: the corridor of its path and the filter of its
// areas. Kept apart from NavMeshAgent.h, which the game includes, so that
// Detour's headers stay inside the navigation layer.
struct NavMeshAgentCorridor {
  // The corners of a polygon the agent asked about, seen from above: an agent asks
  // about the polygon it stands on, and the one its path enters next, every frame.
  struct Outline {
    dtPolyRef ref = 0;  // 0: none kept
    bool ground = false;
    unsigned short flags = 0;
    int count = 0;
    std::array<float, DT_VERTS_PER_POLYGON * 3> corners{};
    // Nearer than this (squared) to the middle of its corners, a point is over the
    // polygon beyond any rounding of the crossing test; negative: always test.
    float middleX = 0;
    float middleZ = 0;
    float sureInsideSquared = -1;

    void FindMiddle();
    bool Contains(float x, float z) const;
  };

  dtPathCorridor path;
  dtQueryFilter filter;
  // The last two asked about; forgotten whenever the mesh may have changed (refs
  // come back after a rebuild).
  std::array<Outline, 2> outlines;
  int older = 0;

  // The outline of the polygon (not ground for a reference the mesh does not hold).
  const Outline& OutlineOf(const dtNavMesh& mesh, dtPolyRef polygon);
  void ForgetOutlines() { outlines = {}; }
};

// The agent keeps its polygon as a plain number.
static_assert(std::is_same_v<dtPolyRef, unsigned int>);

}  // namespace engine
